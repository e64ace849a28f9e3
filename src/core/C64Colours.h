#pragma once

#include "core/TIniFile.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace velkar {

// A 32-bit colour 0xAARRGGBB; opaque colours have alpha 255.
using TColour32 = std::uint32_t;

constexpr TColour32 kOpaqueBlack = 0xFF000000u;

constexpr TColour32 Colour32(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha = 255)
{
    return (TColour32{alpha} << 24) | (TColour32{red} << 16) | (TColour32{green} << 8) | TColour32{blue};
}
constexpr std::uint8_t RedOf(TColour32 c) { return static_cast<std::uint8_t>(c >> 16); }
constexpr std::uint8_t GreenOf(TColour32 c) { return static_cast<std::uint8_t>(c >> 8); }
constexpr std::uint8_t BlueOf(TColour32 c) { return static_cast<std::uint8_t>(c); }
constexpr std::uint8_t AlphaOf(TColour32 c) { return static_cast<std::uint8_t>(c >> 24); }

// The colour values of the windowing world are 0x00BBGGRR (red in the low byte); converting swaps
// red and blue and makes the colour opaque.
constexpr TColour32 WinColorToColour32(std::uint32_t bgr)
{
    return Colour32(static_cast<std::uint8_t>(bgr), static_cast<std::uint8_t>(bgr >> 8),
                    static_cast<std::uint8_t>(bgr >> 16));
}
constexpr std::uint32_t Colour32ToWinColor(TColour32 c)
{
    return (std::uint32_t{BlueOf(c)} << 16) | (std::uint32_t{GreenOf(c)} << 8) | RedOf(c);
}

// C64 colour index 0..15 in VIC-II order (0 black, 1 white, 2 red, 3 cyan, 4 purple, 5 green, 6 blue,
// 7 yellow, 8 orange, 9 brown, 10 light red, 11 dark grey, 12 grey, 13 light green, 14 light blue,
// 15 light grey) and luminance rank 0..15, the colours from dark to bright. GoDot numbers its colours
// by rank, and interlaced pictures mix colours by rank.
constexpr std::array<std::uint8_t, 16> C64ToLuma{0, 15, 4, 12, 5, 10, 1, 13, 6, 2, 9, 3, 7, 14, 8, 11};
constexpr std::array<std::uint8_t, 16> LumaToC64{0, 6, 9, 11, 2, 4, 8, 12, 14, 10, 5, 15, 3, 7, 13, 1};

// The colour seen when luminance ranks a (first frame) and b (second frame) alternate on an
// interlaced display, at mixed-colour index 16 * a + b, as "$00RRGGBB" (red first, unlike the
// palette strings). The table is fixed: it does not follow the chosen palette.
extern const std::array<const char*, 256> kMixTableStrings;

// Palette colour strings "$00BBGGRR" (blue first) by C64 colour index, keys c0..c15 of Palette<n>.
using TPaletteStrings = std::array<std::string, 16>;
// The palette by luminance rank: entry r is the colour of C64 index LumaToC64[r].
using TPaletteTable = std::array<TColour32, 16>;
// 256 colours that an index map is written through; the mixed-colour table is one.
using TColourList = std::array<TColour32, 256>;
using TMixTable = TColourList;

TPaletteStrings ReadPaletteStrings(const TIniFile& ini, int paletteNumber);
// The palette that new pictures use: Palette<DefaultNum>, or 16 empty strings when Palettes/Num is
// absent or 0 (building the table from those fails, as it must: a picture needs a palette).
TPaletteStrings ReadDefaultPaletteStrings(const TIniFile& ini);
// Palettes/DefaultNum (default 1), kept in one byte.
std::uint8_t ReadDefaultPaletteNumber(const TIniFile& ini);
// Palette1/Name .. Palette<Num>/Name, "empty" for a missing name.
std::vector<std::string> ReadPaletteNames(const TIniFile& ini);

// Parses "$00BBGGRR". Raises EConvertError for a string shorter than eight characters or with
// non-hexadecimal digits.
TColour32 PaletteStringToColour(const std::string& text);
TPaletteTable BuildPaletteTable(const TPaletteStrings& strings);
TMixTable BuildMixTable();

// Reads the settings file and builds the default palette table: what every picture object does
// when it is created. Raises EConvertError when the file holds no palette.
TPaletteTable LoadDefaultPaletteTable();

constexpr TColour32 ColourOfIndex(const TPaletteTable& palette, std::uint8_t c64Index)
{
    return palette[C64ToLuma[c64Index & 15]];
}

// Entries 0..15: the palette's colours by C64 index; the rest opaque black.
TColourList C64ColourList(const TPaletteTable& palette);

}  // namespace velkar
