/*
 * Turns the colour strings of the settings file and the fixed mix table into 32-bit colour tables.
 * Palette strings are read by C64 index, and BuildPaletteTable reorders them by luminance rank,
 * the order ColourOfIndex expects. Both kinds of string go through the same two-digit field parser
 * and differ in which end holds red and which holds blue. The palette readers return their strings
 * unparsed, so a malformed colour raises EConvertError only when a table is built from it.
 */
#include "core/C64Colours.h"

#include "core/NumberText.h"
#include "core/SettingsLocation.h"

namespace velkar {

// A block of 16 belongs to one first-frame rank, and the position within the block is the
// second-frame rank. Blue (1) followed by brown (2) is entry 16 * 1 + 2 = 18, "$00332255"; brown
// followed by blue is entry 33 and holds the same colour.
const std::array<const char*, 256> kMixTableStrings{
    // 0 black
    "$00000000", "$00000022", "$00221100", "$00111111", "$00220000", "$00662266", "$00664422", "$00333333",
    "$00004477", "$00883333", "$00004422", "$00555555", "$00558877", "$00777733", "$00558833", "$00888888",
    // 1 blue
    "$00000022", "$000000AA", "$00332255", "$00222266", "$00440055", "$006622BB", "$00664477", "$00333399",
    "$004444CC", "$00883399", "$00006677", "$005555BB", "$005588CC", "$00777799", "$00558888", "$008888CC",
    // 2 brown
    "$00221100", "$00332255", "$00664400", "$00443322", "$00772200", "$00994466", "$00996633", "$00665533",
    "$00336688", "$00BB5533", "$00338822", "$00887755", "$0088AA77", "$00999933", "$0088AA33", "$00BBAA88",
    // 3 dark grey
    "$00111111", "$00222266", "$00443322", "$00333333", "$00551111", "$00773377", "$00885544", "$00555555",
    "$00115599", "$00995555", "$00117744", "$00777777", "$00669988", "$00888855", "$00669955", "$00999999",
    // 4 red
    "$00220000", "$00440055", "$00772200", "$00551111", "$00880000", "$00AA2266", "$00BB4422", "$00773333",
    "$00444488", "$00CC4444", "$00446622", "$00995555", "$00998877", "$00BB7733", "$00998833", "$00CC8888",
    // 5 purple
    "$00662266", "$006622BB", "$00994466", "$00773377", "$00AA2266", "$00CC44CC", "$00DD6688", "$00AA66AA",
    "$006666EE", "$00EE66AA", "$00668888", "$00BB77BB", "$00BBAADD", "$00DD9999", "$00BBAA99", "$00EEAAEE",
    // 6 orange
    "$00664422", "$00664477", "$00996633", "$00885544", "$00BB4422", "$00DD6688", "$00DD8855", "$00AA8866",
    "$006688AA", "$00EE8866", "$00779955", "$00CC9988", "$00BBCC99", "$00DDBB66", "$00BBCC55", "$00EECCAA",
    // 7 grey
    "$00333333", "$00333399", "$00665533", "$00555555", "$00773333", "$00AA66AA", "$00AA8866", "$00777777",
    "$003377BB", "$00BB7777", "$0044AA66", "$00999999", "$0088CCAA", "$00AAAA77", "$0088BB66", "$00BBBBBB",
    // 8 light blue
    "$00004477", "$004444CC", "$00336688", "$00115599", "$00444488", "$006666EE", "$006688AA", "$003377BB",
    "$000088FF", "$008877BB", "$0044AAAA", "$005599DD", "$0055CCEE", "$0077BBBB", "$0099CCBB", "$0088CCFF",
    // 9 light red
    "$00883333", "$00883399", "$00BB5533", "$00995555", "$00CC4444", "$00EE66AA", "$00EE8866", "$00BB7777",
    "$008877BB", "$00FF7777", "$0088AA66", "$00DD9999", "$00DDBBAA", "$00FFBB77", "$0088BB77", "$00FFBBBB",
    // 10 green
    "$00004422", "$00006677", "$00338822", "$00117744", "$00446622", "$00668888", "$00779955", "$0044AA66",
    "$0044AAAA", "$0088AA66", "$0000CC55", "$0066CC88", "$0055EEAA", "$0077DD66", "$0055CC44", "$0088EEAA",
    // 11 light grey
    "$00555555", "$005555BB", "$00887755", "$00777777", "$00995555", "$00BB77BB", "$00CC9988", "$00999999",
    "$005599DD", "$00DD9999", "$0066CC88", "$00BBBBBB", "$00AADDCC", "$00CCCC99", "$00AADD88", "$00DDDDDD",
    // 12 cyan
    "$00558877", "$005588CC", "$0088AA77", "$00669988", "$00998877", "$00BBAADD", "$00BBCC99", "$0088CCAA",
    "$0055CCEE", "$00DDBBAA", "$0055EEAA", "$00AADDCC", "$00AAFFEE", "$00CCEEAA", "$00AAFFAA", "$00DDFFEE",
    // 13 yellow
    "$00777733", "$00777799", "$00999933", "$00888855", "$00BB7733", "$00DD9999", "$00DDBB66", "$00AAAA77",
    "$0077BBBB", "$00FFBB77", "$0077DD66", "$00CCCC99", "$00CCEEAA", "$00EEEE77", "$00CCDD66", "$00EEEEBB",
    // 14 light green
    "$00558833", "$00558888", "$0088AA33", "$00669955", "$00998833", "$00BBAA99", "$00BBCC55", "$0088BB66",
    "$0099CCBB", "$0088BB77", "$0055CC44", "$00AADD88", "$00AAFFAA", "$00CCDD66", "$00AAFF66", "$00DDFFBB",
    // 15 white
    "$00888888", "$008888CC", "$00BBAA88", "$00999999", "$00CC8888", "$00EEAAEE", "$00EECCAA", "$00BBBBBB",
    "$0088CCFF", "$00FFBBBB", "$0088EEAA", "$00DDDDDD", "$00DDFFEE", "$00EEEEBB", "$00DDFFBB", "$00FFFFFF",
};

namespace {

// A two-digit field of a colour string, 1-based like the positions of the format's definition;
// a field cut short by the end of the string converts what is left ("$" alone fails).
std::uint8_t ConvertField(const std::string& text, std::size_t firstCharacter)
{
    // In "$00BBGGRR" character 4 is index 3, which gives the field "BB". The size test comes
    // before substr because substr throws std::out_of_range for a start beyond the end; an empty
    // field makes StrToInt raise EConvertError instead.
    const std::size_t start = firstCharacter - 1;
    const std::string field = start < text.size() ? text.substr(start, 2) : std::string();
    // Two hexadecimal digits give at most 255, so the cast to a byte loses nothing.
    return static_cast<std::uint8_t>(StrToInt("$" + field));
}

}  // namespace

TPaletteStrings ReadPaletteStrings(const TIniFile& ini, int paletteNumber)
{
    TPaletteStrings strings;
    const std::string section = "Palette" + std::to_string(paletteNumber);
    // A missing key counts as black, so a section with gaps still yields sixteen strings that can
    // be parsed.
    for (int c = 0; c < 16; ++c) strings[c] = ini.ReadString(section, "c" + std::to_string(c), "$00000000");
    return strings;
}

std::uint8_t ReadDefaultPaletteNumber(const TIniFile& ini)
{
    // Values outside 0..255 wrap in the cast: 257 selects palette 1.
    return static_cast<std::uint8_t>(ini.ReadInteger("Palettes", "DefaultNum", 1));
}

TPaletteStrings ReadDefaultPaletteStrings(const TIniFile& ini)
{
    if (ini.ReadInteger("Palettes", "Num", 0) <= 0) return TPaletteStrings{};
    return ReadPaletteStrings(ini, ReadDefaultPaletteNumber(ini));
}

std::vector<std::string> ReadPaletteNames(const TIniFile& ini)
{
    std::vector<std::string> names;
    const int count = ini.ReadInteger("Palettes", "Num", 0);
    // Sections are numbered from 1 and the list from 0, so the name of Palette3 lands at index 2.
    // A zero or negative Num gives an empty list.
    for (int n = 1; n <= count; ++n) names.push_back(ini.ReadString("Palette" + std::to_string(n), "Name", "empty"));
    return names;
}

TColour32 PaletteStringToColour(const std::string& text)
{
    // Blue comes first: "$00CC4488" gives blue 0xCC, green 0x44 and red 0x88, packed as
    // 0xFF8844CC. The two digits after the "$" are not read.
    const std::uint8_t blue = ConvertField(text, 4);
    const std::uint8_t green = ConvertField(text, 6);
    const std::uint8_t red = ConvertField(text, 8);
    return Colour32(red, green, blue);
}

TPaletteTable BuildPaletteTable(const TPaletteStrings& strings)
{
    TPaletteTable table{};
    // Rank 1 takes the string of C64 index 6, since LumaToC64[1] is 6. ColourOfIndex finds it
    // again through C64ToLuma[6], which is 1, so the two arrays must stay inverses of each other.
    for (int rank = 0; rank < 16; ++rank) table[rank] = PaletteStringToColour(strings[LumaToC64[rank]]);
    return table;
}

TMixTable BuildMixTable()
{
    TMixTable table{};
    for (std::size_t e = 0; e < table.size(); ++e) {
        const std::string text = kMixTableStrings[e];
        // Red is at position 4 here, where palette strings have blue. Using PaletteStringToColour
        // instead would swap the two: entry 17, "$000000AA", would turn from blue to red.
        table[e] = Colour32(ConvertField(text, 4), ConvertField(text, 6), ConvertField(text, 8));
    }
    return table;
}

TPaletteTable LoadDefaultPaletteTable()
{
    const TIniFile ini(SettingsFilePath());
    return BuildPaletteTable(ReadDefaultPaletteStrings(ini));
}

TColourList C64ColourList(const TPaletteTable& palette)
{
    TColourList list;
    // The array starts uninitialised and the loop writes only the first 16 entries, so this fill
    // is what gives entries 16 to 255 a value.
    list.fill(kOpaqueBlack);
    // Goes from rank order back to C64 order: entry 2 is read from palette[4].
    for (std::uint8_t c = 0; c < 16; ++c) list[c] = ColourOfIndex(palette, c);
    return list;
}

}  // namespace velkar
