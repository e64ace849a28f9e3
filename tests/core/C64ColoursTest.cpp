/*
 * Checks the colour tables and palette settings, which use two numberings of the sixteen colours:
 * the C64 index and the rank by luminance. C64ToLuma and LumaToC64 convert between them. The mix
 * and palette tables are indexed by rank, so a test that starts from a C64 index converts it first
 * or goes through ColourOfIndex. Palette strings read from a settings file become a table through
 * BuildPaletteTable, and the tests of the default palette put a scoped settings file in place
 * before they load.
 */
#include "TestSupport.h"
#include "core/C64Colours.h"
#include "core/EVelkarError.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace velkar {
namespace {

TEST(C64Colours, LumaTablesAreInversePermutations)
{
    std::set<int> seen;
    for (int c = 0; c < 16; ++c) {
        EXPECT_EQ(LumaToC64[C64ToLuma[c]], c);
        seen.insert(C64ToLuma[c]);
    }
    EXPECT_EQ(seen.size(), 16u);
    EXPECT_EQ(C64ToLuma[1], 15);  // white is the brightest
    EXPECT_EQ(LumaToC64[1], 6);   // blue is the darkest colour after black
}

TEST(C64Colours, MixTableIsSymmetricWithFixedDiagonal)
{
    const TMixTable mix = BuildMixTable();
    for (int a = 0; a < 16; ++a)
        for (int b = 0; b < 16; ++b) EXPECT_EQ(mix[16 * a + b], mix[16 * b + a]) << a << "," << b;
    // Listed in rank order, so entry 1 is blue and entry 4 is red. The values carry no alpha,
    // which is why the comparison below adds 0xFF000000.
    const std::array<TColour32, 16> diagonal{0x000000, 0x0000AA, 0x664400, 0x333333, 0x880000, 0xCC44CC,
                                             0xDD8855, 0x777777, 0x0088FF, 0xFF7777, 0x00CC55, 0xBBBBBB,
                                             0xAAFFEE, 0xEEEE77, 0xAAFF66, 0xFFFFFF};
    // A rank mixed with itself sits at 16 * a + a = 17 * a, so rank 4 is found at 68.
    for (int a = 0; a < 16; ++a) EXPECT_EQ(mix[17 * a], 0xFF000000u | diagonal[a]) << a;
}

TEST(C64Colours, MixTableHas129ValuesAndSevenSharedPairs)
{
    const TMixTable mix = BuildMixTable();
    std::map<TColour32, std::vector<std::pair<int, int>>> pairsByColour;
    // Starting b at a takes each unordered pair once, 16 * 17 / 2 = 136 in all. Seven colours made
    // by two pairs each leave 136 - 7 = 129 distinct values.
    for (int a = 0; a < 16; ++a)
        for (int b = a; b < 16; ++b) pairsByColour[mix[16 * a + b]].emplace_back(a, b);
    EXPECT_EQ(pairsByColour.size(), 129u);

    std::map<TColour32, std::vector<std::pair<int, int>>> shared;
    for (const auto& [colour, pairs] : pairsByColour)
        if (pairs.size() > 1) shared[colour & 0xFFFFFF] = pairs;
    // The pairs of each colour must stand in the order the loops found them, lower a first,
    // because vectors compare by position.
    const std::map<TColour32, std::vector<std::pair<int, int>>> expected{
        {0x333333, {{0, 7}, {3, 3}}},   {0x555555, {{0, 11}, {3, 7}}},  {0x995555, {{3, 9}, {4, 11}}},
        {0x777777, {{3, 11}, {7, 7}}},  {0x999999, {{3, 15}, {7, 11}}}, {0xDD9999, {{5, 13}, {9, 11}}},
        {0xBBBBBB, {{7, 15}, {11, 11}}}};
    EXPECT_EQ(shared, expected);
}

TEST(C64Colours, RedWithYellowMixesByRank)
{
    const TMixTable mix = BuildMixTable();
    // Red has rank 4 and yellow rank 13, so the index is 16 * 4 + 13 = 77 and its mirror is 16 *
    // 13 + 4 = 212. Using the C64 indices 2 and 7 directly would reach another entry.
    const int index = 16 * C64ToLuma[2] + C64ToLuma[7];
    EXPECT_EQ(index, 77);
    EXPECT_EQ(mix[77], 0xFFBB7733u);
    EXPECT_EQ(mix[212], mix[77]);
}

TEST(C64Colours, PaletteStringsAreBlueFirstMixStringsRedFirst)
{
    // The last two digits are the red field in a palette string but the blue field in a mix
    // string, so the two kinds of text need different conversions.
    EXPECT_EQ(PaletteStringToColour("$000000FF"), Colour32(255, 0, 0));
    EXPECT_EQ(PaletteStringToColour("$00FF0000"), Colour32(0, 0, 255));
    const TMixTable mix = BuildMixTable();
    EXPECT_EQ(std::string(kMixTableStrings[17]), "$000000AA");
    EXPECT_EQ(mix[17], Colour32(0, 0, 0xAA));  // blue, whatever a palette says
}

TEST(C64Colours, MalformedPaletteStringsRaise)
{
    for (const char* text : {"", "$00FF", "$0000FF", "$00GG0000", "$00000G00"}) {
        EXPECT_THROW(PaletteStringToColour(text), EConvertError) << text;
    }
    // Eight characters leave a one-digit red field, which still converts.
    EXPECT_EQ(PaletteStringToColour("$00FFFFF"), Colour32(0xF, 0xFF, 0xFF));
}

TEST(C64Colours, PaletteTableIsByLuminanceRank)
{
    TPaletteStrings strings;
    // The red field holds the C64 index itself, so strings[10] is "$0000000A" and each colour in
    // the table tells which string it came from.
    for (int c = 0; c < 16; ++c) strings[c] = "$0000000" + std::string(1, "0123456789ABCDEF"[c]);
    const TPaletteTable table = BuildPaletteTable(strings);
    for (int c = 0; c < 16; ++c) EXPECT_EQ(ColourOfIndex(table, static_cast<std::uint8_t>(c)), Colour32(c, 0, 0));
    EXPECT_EQ(table[1], Colour32(6, 0, 0));  // rank 1 is blue, C64 index 6
}

TEST(C64Colours, NoPaletteFailsAtCreation)
{
    // The second text does have a Palette1 section, but Num=0 means it is not used, so both texts
    // end in the same conversion error.
    for (const char* text : {"", "[Palettes]\nNum=0\n[Palette1]\nc0=$00FFFFFF\n"}) {
        test::TScopedSettingsFile settings(text);
        try {
            LoadDefaultPaletteTable();
            FAIL() << text;
        } catch (const EConvertError& error) {
            EXPECT_STREQ(error.what(), "'$' is not a valid integer value");
        }
    }
}

TEST(C64Colours, MissingPaletteSectionIsAllBlack)
{
    // DefaultNum points at a section that does not exist. Unlike having no palette at all, this
    // raises nothing, and the white c1 of Palette1 must not leak in.
    test::TScopedSettingsFile settings("[Palettes]\nNum=1\nDefaultNum=4\n[Palette1]\nc1=$00FFFFFF\n");
    const TPaletteTable table = LoadDefaultPaletteTable();
    for (TColour32 colour : table) EXPECT_EQ(colour, kOpaqueBlack);
}

TEST(C64Colours, ShippedPalettes)
{
    const TIniFile ini(test::ShippedSettingsFile());
    const std::vector<std::string> names = ReadPaletteNames(ini);
    ASSERT_EQ(names.size(), 10u);
    EXPECT_EQ(names[0], "Pepto PAL");
    EXPECT_EQ(names[9], "Classic");
    EXPECT_EQ(ReadDefaultPaletteNumber(ini), 1);
    const TPaletteTable pepto = BuildPaletteTable(ReadDefaultPaletteStrings(ini));
    EXPECT_EQ(ColourOfIndex(pepto, 2), Colour32(0x68, 0x37, 0x2B));
    EXPECT_EQ(ColourOfIndex(pepto, 14), Colour32(0x6C, 0x5E, 0xB5));
    const TPaletteTable ccs64 = BuildPaletteTable(ReadPaletteStrings(ini, 7));
    EXPECT_EQ(ColourOfIndex(ccs64, 0), Colour32(0x10, 0x10, 0x10));
}

TEST(C64Colours, ColourListHoldsThePaletteThenBlack)
{
    const TIniFile ini(test::ShippedSettingsFile());
    const TPaletteTable pepto = BuildPaletteTable(ReadDefaultPaletteStrings(ini));
    const TColourList list = C64ColourList(pepto);
    // White at position 1 shows that the list goes by C64 index, since rank 1 would be blue.
    EXPECT_EQ(list[1], Colour32(255, 255, 255));
    EXPECT_EQ(list[16], kOpaqueBlack);
    EXPECT_EQ(list[255], kOpaqueBlack);
}

}  // namespace
}  // namespace velkar
