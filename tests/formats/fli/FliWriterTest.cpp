#include "formats/fli/FliWriter.h"

#include "../FliTestSupport.h"
#include "formats/fli/TFliPic.h"

#include <gtest/gtest.h>

namespace velkar {
namespace {

using test::TBytes;

class TFliWriterTest : public test::TFliFormatTest {
protected:
    TPaletteTable m_palette = LoadDefaultPaletteTable();
    TFliDistances m_distances{m_palette};
};

// Sets the four pixel pairs of one cell line (both columns of each pair).
void SetLine(TByteMap& map, int column, int y, const TFliLine& line)
{
    for (int pair = 0; pair < 4; ++pair) {
        map.SetValue(8 * column + 2 * pair, y, line[static_cast<std::size_t>(pair)]);
        map.SetValue(8 * column + 2 * pair + 1, y, line[static_cast<std::size_t>(pair)]);
    }
}

std::uint8_t ColourRamByte(const TBytes& file, std::size_t cell) { return file[kFliDesignerColourRamOffset + cell]; }
std::uint8_t ScreenByte(const TBytes& file, std::size_t cell, int line)
{
    return file[kFliDesignerBanksOffset + 1024 * static_cast<std::size_t>(line) + cell];
}
std::uint8_t BitmapByte(const TBytes& file, std::size_t cell, int line)
{
    return file[kFliDesignerBitmapOffset + 8 * cell + static_cast<std::size_t>(line)];
}

TEST_F(TFliWriterTest, ChooseLineColours)
{
    struct TCase {
        TFliLine line;
        std::uint8_t colourRam;
        std::uint8_t high;
        std::uint8_t low;
        TFliLine shown;
    };
    const TCase cases[] = {
        {{0, 0, 0, 0}, 15, 0, 0, {0, 0, 0, 0}},  // nothing to show
        {{3, 0, 6, 1}, 1, 3, 6, {3, 0, 6, 1}},   // (P0, P2): black and colour RAM cost nothing
        {{6, 3, 3, 1}, 1, 6, 3, {6, 3, 3, 1}},
        {{3, 6, 6, 3}, 15, 3, 6, {3, 6, 6, 3}},  // (P0, P1) and the later (P1, P3) cost 0: the first wins
        {{0, 3, 6, 1}, 1, 3, 6, {0, 3, 6, 1}},   // (P1, P2): black and colour RAM cost nothing
        {{4, 4, 4, 4}, 15, 4, 4, {4, 4, 4, 4}},
        {{6, 2, 6, 2}, 15, 6, 2, {6, 2, 6, 2}},
        // Four colours: 9 stays through the colour RAM; of 2, 5 and 7 the 2 is replaced (by 9,
        // at distance 90.19), cheaper than 7 by 5 (178.05) or 5 by 7 (203.85).
        {{2, 5, 7, 9}, 9, 5, 7, {9, 5, 7, 9}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.line));
        const TFliLineColours colours = ChooseFliLineColours(c.line, 0, c.colourRam, m_distances);
        EXPECT_EQ(colours.high, c.high);
        EXPECT_EQ(colours.low, c.low);
        EXPECT_EQ(colours.shown, c.shown);
    }
}

TEST_F(TFliWriterTest, EqualDistancesTakeTheLaterCandidate)
{
    // Pair (P0, P1) = (5, 5): candidates 5, 5, black, colour RAM 5 are all at distance 0 from the
    // 5s; the colour RAM candidate, last, is chosen, which shows the same colour.
    const TFliLineColours colours = ChooseFliLineColours({5, 5, 5, 0}, 0, 5, m_distances);
    EXPECT_EQ(colours.shown, (TFliLine{5, 5, 5, 0}));
    // A grey equally far from black and from the colour RAM colour would take the colour RAM one;
    // with distinct palette colours such exact ties cannot be set up by hand, so the rule is
    // checked through a palette with two equal colours.
    TPaletteTable twins = m_palette;
    twins[C64ToLuma[11]] = twins[C64ToLuma[12]];
    const TFliDistances twinDistances(twins);
    const TFliLineColours tied = ChooseFliLineColours({1, 2, 12, 0}, 0, 11, twinDistances);
    EXPECT_EQ(tied.shown, (TFliLine{1, 2, 11, 0}));
}

TEST_F(TFliWriterTest, ColourRamVote)
{
    TByteMap map(320, 200);
    // Cell 0: only two colours per line: no line votes, colour RAM 15.
    SetLine(map, 0, 0, {2, 0, 7, 2});
    // Cell 1: lines (1, 2, 3, 0) and (2, 3, 4, 0) vote: 2 and 3 count twice each, the higher wins.
    SetLine(map, 1, 0, {1, 2, 3, 0});
    SetLine(map, 1, 1, {2, 3, 4, 0});
    // Cell 2: a colour that occurs twice in a voting line counts twice.
    SetLine(map, 2, 0, {6, 8, 6, 9});
    // Cell 41: black is never one of the three colours: (0, 5, 6, 0) does not vote.
    SetLine(map, 1, 8, {0, 5, 6, 0});
    const TBytes file = EncodeFliDesigner(map, m_palette);
    EXPECT_EQ(ColourRamByte(file, 0), 15);
    EXPECT_EQ(ColourRamByte(file, 1), 3);
    EXPECT_EQ(ColourRamByte(file, 2), 6);
    EXPECT_EQ(ColourRamByte(file, 41), 15);
    EXPECT_EQ(ColourRamByte(file, 999), 15);
}

TEST_F(TFliWriterTest, ScreenAndBitmapBytes)
{
    TByteMap map(320, 200);
    SetLine(map, 0, 0, {2, 5, 7, 9});  // the one voting line: colour RAM 9
    SetLine(map, 0, 1, {0, 0, 0, 0});
    SetLine(map, 0, 2, {9, 4, 0, 4});  // 9 from the colour RAM; (P0, P1) = (9, 4) costs 0
    const TBytes file = EncodeFliDesigner(map, m_palette);
    ASSERT_EQ(ColourRamByte(file, 0), 9);
    EXPECT_EQ(ScreenByte(file, 0, 0), 0x57);
    EXPECT_EQ(BitmapByte(file, 0, 0), 0b11'01'10'11);
    EXPECT_EQ(ScreenByte(file, 0, 1), 0x00);
    EXPECT_EQ(BitmapByte(file, 0, 1), 0x00);
    // Colour RAM is tested before low and high: the 9 of the pair (9, 4) gives 11.
    EXPECT_EQ(ScreenByte(file, 0, 2), 0x94);
    EXPECT_EQ(BitmapByte(file, 0, 2), 0b11'10'00'10);
    // The map is left as the file shows it.
    EXPECT_EQ(map.Value(0, 0), 9);
    EXPECT_EQ(map.Value(1, 0), 9);
    EXPECT_EQ(map.Value(2, 0), 5);
}

TEST_F(TFliWriterTest, FileLayout)
{
    TByteMap map(320, 200);
    SetLine(map, 39, 199, {1, 2, 3, 4});
    const TBytes file = EncodeFliDesigner(map, m_palette);
    ASSERT_EQ(file.size(), 17409u);
    EXPECT_EQ(file[0], 0x00);
    EXPECT_EQ(file[1], 0x3C);
    // The unused gaps stay zero, the last cell's data sit at the ends of their blocks.
    for (std::size_t i = 1002; i < 1026; ++i) EXPECT_EQ(file[i], 0) << i;
    for (std::size_t i = 17218; i < file.size(); ++i) EXPECT_EQ(file[i], 0) << i;
    EXPECT_NE(ScreenByte(file, 999, 7), 0);
    EXPECT_NE(BitmapByte(file, 999, 7), 0);
    EXPECT_EQ(ColourRamByte(file, 999), 4);
}

TEST_F(TFliWriterTest, ConvertedWidthSitsRightOfTheFliBug)
{
    // A 296-column map goes to columns 24..319; the first three cell columns stay black.
    TByteMap map(296, 200);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 296; ++x) map.SetValue(x, y, 7);
    const TBytes file = EncodeFliDesigner(map, m_palette);
    ASSERT_EQ(map.Width(), 320);
    ASSERT_EQ(map.Height(), 200);
    EXPECT_EQ(map.Value(23, 100), 0);
    EXPECT_EQ(map.Value(24, 100), 7);
    EXPECT_EQ(map.Value(319, 199), 7);
    for (int column = 0; column < 3; ++column) EXPECT_EQ(BitmapByte(file, static_cast<std::size_t>(column), 0), 0);
    EXPECT_NE(BitmapByte(file, 3, 0), 0);

    // A smaller map of another size keeps its place at the top left.
    TByteMap small(100, 50);
    small.SetValue(0, 0, 3);
    small.SetValue(1, 0, 3);
    (void)EncodeFliDesigner(small, m_palette);
    EXPECT_EQ(small.Value(0, 0), 3);
    EXPECT_EQ(small.Value(0, 50), 0);
}

TEST_F(TFliWriterTest, WrittenFileReadsBackAsTheWriterLeftTheMap)
{
    // A map full of unrepresentable lines: four different colours per line everywhere.
    TByteMap map(320, 200);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; x += 2) {
            const auto value = static_cast<std::uint8_t>((x / 2 * 7 + y * 3 + x * y / 64) % 16);
            map.SetValue(x, y, value);
            map.SetValue(x + 1, y, value);
        }
    TFliPic writer;
    writer.IndexMap() = map;
    TBytes file;
    writer.SaveToStream(file);
    ASSERT_EQ(file.size(), 17409u);
    EXPECT_EQ(writer.IndexMap(), map);  // saving leaves the picture's own map alone

    TByteMap shown = map;
    EXPECT_EQ(EncodeFliDesigner(shown, m_palette), file);
    EXPECT_NE(shown, map);

    TFliPic reader;
    reader.LoadFromStream(file);
    EXPECT_EQ(reader.LoadStatus(), TLoadStatus::Ok);
    EXPECT_EQ(reader.IndexMap(), shown);
}

}  // namespace
}  // namespace velkar
