/*
 * Builds small character map projects in memory, decodes them as .ctm files and compares rows of
 * pixels with the patterns put in. ProjectHeader writes the header, the character patterns and
 * their colours; each test then appends the rest in file order: tiles, tile colours and map,
 * leaving out what its flags and colour method do not call for. The last test works out the same
 * offsets by hand for a real file.
 */
#include "../CharacterTestSupport.h"
#include "formats/sprites/TCharPadPic.h"

namespace velkar {
namespace {

using test::BitsAsPixels;
using test::DecodedAs;
using test::IndexRow;
using test::PairsAsPixels;
using test::PutWord;
using test::TBytes;

class TCharPadPicTest : public test::TPictureTest {};

// A version 5 project of three characters: 1 and 2 hold one pattern row each.
struct TProject {
    // 0 gives one colour to the whole project (header byte 7), 1 a colour to each tile, 2 a colour
    // to each character.
    std::uint8_t colourMethod;
    // Bit 0 says that the map is made of tiles, bit 2 that multicolour is on.
    std::uint8_t flags;
    // Read only when bit 0 of flags is set; without tiles a map cell is one character.
    std::uint8_t tileWidth = 1, tileHeight = 1;
    std::uint16_t tileCount = 1;
    std::uint16_t mapWidth, mapHeight;
};

TBytes ProjectHeader(const TProject& p)
{
    TBytes file{'C', 'T', 'M', 5, 0x06, 0x0E, 0x03, 0x01, p.colourMethod, p.flags, 2, 0, 0, 0,
                p.tileWidth, p.tileHeight, 0, 0, 0, 0};
    // Counts are stored less one: two tiles are written as 1, and the 2 at byte 10 stands for
    // three characters. A tileCount of 0 would wrap to 65535.
    PutWord(file, 12, static_cast<std::uint16_t>(p.tileCount - 1));
    PutWord(file, 16, p.mapWidth);
    PutWord(file, 18, p.mapHeight);
    TBytes characters(3 * 8, 0);
    characters[8] = 0b00'01'10'11;
    characters[16 + 7] = 0xC3;
    file.insert(file.end(), characters.begin(), characters.end());
    // With multicolour on, bit 3 of a colour picks the mode and the low three bits the colour: 13
    // is 8 + 5, while 4 stays hires. There must be one byte for each of the three characters.
    file.insert(file.end(), {0x02, 0x0D, 0x04});  // character colours: 13 is multicolour 5
    return file;
}

void Append(TBytes& file, std::initializer_list<std::uint16_t> words)
{
    for (std::uint16_t word : words) file.insert(file.end(), {std::uint8_t(word), std::uint8_t(word >> 8)});
}

TEST_F(TCharPadPicTest, TiledMapWithAColourPerTile)
{
    // Two 2 x 1 tiles: tile 0 = characters 1, 2; tile 1 = 2, 1. Map 2 x 1: tile 1, tile 0.
    TBytes file = ProjectHeader({1, 0x01 | 0x04, 2, 1, 2, 2, 1});
    Append(file, {1, 2, 2, 1});
    file.insert(file.end(), {0x0B, 0x07});  // tile 0 multicolour in colour 3, tile 1 hires yellow
    Append(file, {1, 0});
    const auto picture = DecodedAs<TCharPadPic>(file, ".ctm");
    ASSERT_EQ(picture.LoadStatus(), TLoadStatus::Ok);
    EXPECT_EQ(picture.GetWidth(), 2 * 2 * 8);
    EXPECT_EQ(picture.GetHeight(), 8);
    // Character 2 has only its row 7 set and character 1 only its row 0, so those are the rows
    // compared.
    EXPECT_EQ(IndexRow(picture, 7, 0), BitsAsPixels(0xC3, 7, 6));                     // tile 1: character 2
    EXPECT_EQ(IndexRow(picture, 0, 8), BitsAsPixels(0b00'01'10'11, 7, 6));            // then character 1
    EXPECT_EQ(IndexRow(picture, 0, 16), PairsAsPixels(0b00'01'10'11, {6, 14, 3, 3})); // tile 0, multicolour
    EXPECT_EQ(IndexRow(picture, 7, 24), PairsAsPixels(0xC3, {6, 14, 3, 3}));
    // The names follow the characters in the cells, not the tiles: the first cell on screen
    // belongs to tile 1, which begins with character 2.
    EXPECT_EQ(picture.Items().NameAt(3, 3), "Char $02");
    EXPECT_EQ(picture.Items().NameAt(17, 3), "Char $01");
}

TEST_F(TCharPadPicTest, CharacterMapWithAColourPerCharacter)
{
    // No tiles: the map holds character codes; 5 is no character of the project and shows blank.
    TBytes file = ProjectHeader({2, 0x04, 9, 9, 1, 2, 2});
    Append(file, {1, 2, 5, 1});
    const auto picture = DecodedAs<TCharPadPic>(file, ".ctm");
    ASSERT_EQ(picture.LoadStatus(), TLoadStatus::Ok);
    // Two cells of 8 pixels: the 9 x 9 tile size in the header has no effect.
    EXPECT_EQ(picture.GetWidth(), 16);
    EXPECT_EQ(picture.GetHeight(), 16);
    EXPECT_EQ(IndexRow(picture, 0, 0), PairsAsPixels(0b00'01'10'11, {6, 14, 3, 5}));  // colour 13: multicolour
    EXPECT_EQ(IndexRow(picture, 7, 8), BitsAsPixels(0xC3, 4, 6));                      // colour 4: hires
    EXPECT_EQ(IndexRow(picture, 8, 0), TBytes(8, 6));
    EXPECT_EQ(IndexRow(picture, 8, 8), PairsAsPixels(0b00'01'10'11, {6, 14, 3, 5}));
}

TEST_F(TCharPadPicTest, OneColourForEveryCharacterWithoutMulticolour)
{
    // Method 0 leaves the colour bytes of the characters unused, so character 1 is drawn in 1 and
    // not in 13.
    TBytes file = ProjectHeader({0, 0x00, 1, 1, 1, 1, 1});
    Append(file, {1});
    const auto picture = DecodedAs<TCharPadPic>(file, ".ctm");
    EXPECT_EQ(IndexRow(picture, 0), BitsAsPixels(0b00'01'10'11, 1, 6));  // byte 7's colour, hires
}

TEST_F(TCharPadPicTest, OtherVersionsAndDamagedFiles)
{
    TBytes file = ProjectHeader({0, 0x00, 1, 1, 1, 1, 1});
    Append(file, {1});
    for (std::uint8_t version : {1, 4, 6, 7, 8}) {
        TBytes other = file;
        other[3] = version;
        EXPECT_EQ(test::DecodeError<TCharPadPic>(other, ".ctm"), "unsupported CharPad version " + std::to_string(version));
    }
    TBytes longer = file;
    longer.push_back(0);
    TBytes huge = file;
    // 65535 * 65535 cells of two bytes come to 8589672450 bytes, more than 32 bits hold, and the
    // file must still be refused.
    PutWord(huge, 16, 0xFFFF);
    PutWord(huge, 18, 0xFFFF);
    // The length has to match the header exactly: one byte too many is refused just like one too
    // few.
    for (const TBytes& bad : {longer, TBytes(file.begin(), file.end() - 1), huge, TBytes{'C', 'T', 'M'}}) {
        const auto picture = DecodedAs<TCharPadPic>(bad, ".ctm");
        EXPECT_EQ(picture.LoadStatus(), TLoadStatus::Unrecognised) << bad.size();
    }
    test::ExpectSurvivesDamage<TCharPadPic>(file);
}

// The real project: its 10 x 5 map of 8 x 8 tiles, each cell drawn from the tile's character.
TEST_F(TCharPadPicTest, RealSamples)
{
    if (test::Sample("ctm/rt__big_dypp_font_14_chars_56px.ctm").empty()) GTEST_SKIP() << "no samples";
    const TBytes file = ReadWholeFile(test::Sample("ctm/rt__big_dypp_font_14_chars_56px.ctm"));
    const auto picture = test::LoadSample("ctm/rt__big_dypp_font_14_chars_56px.ctm");
    EXPECT_EQ(picture->ClassName(), std::string("TCharPadPic"));
    EXPECT_EQ(picture->GetWidth(), 640);
    EXPECT_EQ(picture->GetHeight(), 320);
    // Header, 14 patterns of 8 bytes and 14 colours put the tiles at 146; 64 tiles of 64 words put
    // the map at 8338.
    const std::size_t tiles = 20 + 14 * 8 + 14, map = tiles + 64 * 64 * 2;
    int lit = 0;
    for (int y = 0; y < 320; ++y) {
        for (int column = 0; column < 80; ++column) {
            // For y = 70 and column = 9 this is 1 * 10 + 1 = 11, and the cell inside that tile is
            // 0 * 8 + 1 = 1.
            const std::size_t mapCell = std::size_t(y / 64 * 10 + column / 8);
            // The low byte of each word is enough here, with 64 tiles and 14 characters.
            const std::size_t tile = file[map + 2 * mapCell];
            const std::size_t code = file[tiles + 2 * (tile * 64 + std::size_t(y / 8 % 8 * 8 + column % 8))];
            const std::uint8_t pattern = file[20 + code * 8 + std::size_t(y % 8)];
            lit += pattern != 0;
            ASSERT_EQ(IndexRow(*picture, y, column * 8), BitsAsPixels(pattern, 1, 0)) << y << " " << column;
        }
    }
    EXPECT_GT(lit, 1000);
    EXPECT_EQ(test::SampleError("ctm/rt__gradient.ctm"), "unsupported CharPad version 7");
}

}  // namespace
}  // namespace velkar
