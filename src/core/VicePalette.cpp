/*
 * Converts 16-colour palettes between the emulator's text file, an array in C64 colour order and
 * the string form kept in the settings file. Import parses the text into the array and appends it
 * to the settings as strings; export reads the strings, builds a table, turns that into the array
 * and formats it as text. Both directions finish converting before they write their target, so bad
 * input leaves it as it was.
 */
#include "core/VicePalette.h"

#include "core/FileIo.h"

#include <charconv>
#include <cstdio>
#include <optional>
#include <vector>

namespace velkar {
namespace {

constexpr int kColourLines = 16;

// The palette file is a few hundred bytes; anything near this size is not one.
constexpr std::size_t kMaxPaletteFileSize = 64u * 1024u;

// Counting '\r' as blank lets an empty line of a CRLF file pass, since the parser splits at '\n'
// alone.
bool IsBlank(std::string_view line)
{
    return line.find_first_not_of(" \t\r") == std::string_view::npos;
}

bool IsComment(std::string_view line)
{
    const std::size_t first = line.find_first_not_of(" \t");
    return first != std::string_view::npos && line[first] == '#';
}

// The whitespace-separated words of a line.
std::vector<std::string_view> SplitWords(std::string_view line)
{
    std::vector<std::string_view> words;
    std::size_t start = line.find_first_not_of(" \t\r");
    while (start != std::string_view::npos) {
        // At the last word find_first_of gives npos, which min turns into the line's length; the
        // next search then starts at the end and stops the loop.
        const std::size_t end = std::min(line.find_first_of(" \t\r", start), line.size());
        words.push_back(line.substr(start, end - start));
        start = line.find_first_not_of(" \t\r", end);
    }
    return words;
}

// One or two hexadecimal digits, nothing else.
std::optional<std::uint8_t> HexByte(std::string_view word)
{
    if (word.empty() || word.size() > 2) return std::nullopt;
    unsigned value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value, 16);
    // from_chars stops at the first character that is no digit and still reports success, so "1G"
    // would read as 1 without the test of end.
    if (error != std::errc{} || end != word.data() + word.size()) return std::nullopt;
    return static_cast<std::uint8_t>(value);
}

std::optional<TColour32> ParseColourLine(std::string_view line)
{
    const auto words = SplitWords(line);
    if (words.size() != 4) return std::nullopt;
    const auto red = HexByte(words[0]);
    const auto green = HexByte(words[1]);
    const auto blue = HexByte(words[2]);
    // The fourth value must be a valid byte too, though it is then dropped.
    if (!red || !green || !blue || !HexByte(words[3])) return std::nullopt;
    return Colour32(*red, *green, *blue);
}

EPaletteFileError LineError(int lineNumber, const std::string& what)
{
    return EPaletteFileError("line " + std::to_string(lineNumber) + ": " + what);
}

std::string HexPair(unsigned value)
{
    // Room for two digits and the terminator; the mask below keeps the value from needing more.
    char text[3];
    std::snprintf(text, sizeof text, "%02X", value & 0xFFu);
    return text;
}

}  // namespace

TC64Colours ParseVicePalette(std::string_view text)
{
    TC64Colours colours{};
    int colourLines = 0;
    int lineNumber = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        // A last line without '\n' ends at the text's size, and start then moves past it, which
        // ends the loop.
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        if (IsBlank(line) || IsComment(line)) continue;
        // Tested before the store, so a 17th colour line can't write past the array. Comments and
        // blank lines after the 16th are still accepted.
        if (colourLines == kColourLines) throw LineError(lineNumber, "more than 16 colours");
        const auto colour = ParseColourLine(line);
        if (!colour) throw LineError(lineNumber, "expected red, green, blue and a fourth value in hexadecimal");
        colours[colourLines++] = *colour;
    }
    if (colourLines < kColourLines)
        throw LineError(lineNumber + 1, "the file ends after " + std::to_string(colourLines) + " of 16 colours");
    return colours;
}

std::string FormatVicePalette(const TC64Colours& colours)
{
    std::string text = "# C64 palette: red, green, blue and a dither value (the colour's luminance rank)\n";
    for (std::size_t c = 0; c < colours.size(); ++c) {
        // The rank is written as one digit by dropping the first of the pair: 10 becomes "0A",
        // then "A".
        text += HexPair(RedOf(colours[c])) + ' ' + HexPair(GreenOf(colours[c])) + ' ' + HexPair(BlueOf(colours[c])) +
                ' ' + HexPair(C64ToLuma[c]).substr(1) + '\n';
    }
    return text;
}

TC64Colours ReadVicePaletteFile(const std::filesystem::path& path)
{
    const auto bytes = ReadWholeFile(path, kMaxPaletteFileSize);
    try {
        return ParseVicePalette(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    } catch (const EPaletteFileError& error) {
        // The parser knows just the line, so the path is put in front here.
        throw EPaletteFileError(path.string() + ": " + error.what());
    }
}

void WriteVicePaletteFile(const std::filesystem::path& path, const TC64Colours& colours)
{
    const std::string text = FormatVicePalette(colours);
    WriteFileAtomically(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

TPaletteStrings ColoursToPaletteStrings(const TC64Colours& colours)
{
    TPaletteStrings strings;
    for (std::size_t c = 0; c < colours.size(); ++c)
        strings[c] = "$00" + HexPair(BlueOf(colours[c])) + HexPair(GreenOf(colours[c])) + HexPair(RedOf(colours[c]));
    return strings;
}

TC64Colours PaletteTableToColours(const TPaletteTable& rankPalette)
{
    TC64Colours colours{};
    for (std::size_t c = 0; c < colours.size(); ++c) colours[c] = ColourOfIndex(rankPalette, static_cast<std::uint8_t>(c));
    return colours;
}

int AppendPalette(TIniFile& ini, const std::string& name, const TC64Colours& colours)
{
    // With Num at 2 the new section is Palette3; a missing or negative Num counts as 0 and gives
    // Palette1.
    const int number = std::max(0, ini.ReadInteger("Palettes", "Num", 0)) + 1;
    const std::string section = "Palette" + std::to_string(number);
    ini.WriteString(section, "Name", name);
    const TPaletteStrings strings = ColoursToPaletteStrings(colours);
    for (std::size_t c = 0; c < strings.size(); ++c) ini.WriteString(section, "c" + std::to_string(c), strings[c]);
    ini.WriteInteger("Palettes", "Num", number);
    return number;
}

int ImportVicePalette(const std::filesystem::path& paletteFile, const std::filesystem::path& settingsFile)
{
    const TC64Colours colours = ReadVicePaletteFile(paletteFile);
    TIniFile ini(settingsFile);
    const int number = AppendPalette(ini, paletteFile.stem().string(), colours);
    // Writing here rather than leaving it to the destructor lets a failed write raise before a
    // number is returned.
    ini.UpdateFile();
    return number;
}

void ExportVicePalette(const std::filesystem::path& settingsFile, int paletteNumber,
                       const std::filesystem::path& paletteFile)
{
    const TIniFile ini(settingsFile);
    // Undecodable strings raise here, before the palette file is touched.
    const TPaletteTable table = BuildPaletteTable(ReadPaletteStrings(ini, paletteNumber));
    WriteVicePaletteFile(paletteFile, PaletteTableToColours(table));
}

}  // namespace velkar
