#pragma once

#include "core/C64Colours.h"
#include "core/EVelkarError.h"

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

namespace velkar {

// The emulator's palette text file (.vpl): lines starting with '#' are comments, then one line per
// C64 colour in VIC-II order holding red, green and blue as hexadecimal bytes and a fourth
// hexadecimal value (the emulator's dither hint, which the program does not use).
using TC64Colours = std::array<TColour32, 16>;  // by C64 colour index

// A malformed palette file; the message names the line.
class EPaletteFileError : public EVelkarError {
public:
    explicit EPaletteFileError(const std::string& message) : EVelkarError(message) {}
};

// Raises EPaletteFileError naming the first line that is not a comment, a blank line or four
// hexadecimal numbers (colour bytes at most FF), and for fewer or more than 16 colour lines.
TC64Colours ParseVicePalette(std::string_view text);
std::string FormatVicePalette(const TC64Colours& colours);

// The files themselves; the reader raises EFileError or EPaletteFileError, each naming the file.
TC64Colours ReadVicePaletteFile(const std::filesystem::path& path);
void WriteVicePaletteFile(const std::filesystem::path& path, const TC64Colours& colours);

// A palette as the settings file holds it ("$00BBGGRR" by C64 index) and back.
TPaletteStrings ColoursToPaletteStrings(const TC64Colours& colours);
TC64Colours PaletteTableToColours(const TPaletteTable& rankPalette);

// Appends the palette as section Palette<Num + 1> with that name and raises Palettes/Num; returns
// the new palette's number. The caller writes the file.
int AppendPalette(TIniFile& ini, const std::string& name, const TC64Colours& colours);

// The palette box's import: the palette file becomes a new palette of the settings file, named
// after the file; returns its number. Nothing is written when the palette file is bad.
int ImportVicePalette(const std::filesystem::path& paletteFile, const std::filesystem::path& settingsFile);
// The palette box's export: palette number paletteNumber of the settings file, as a palette file.
// Raises EConvertError for a palette whose strings cannot be decoded.
void ExportVicePalette(const std::filesystem::path& settingsFile, int paletteNumber,
                       const std::filesystem::path& paletteFile);

}  // namespace velkar
