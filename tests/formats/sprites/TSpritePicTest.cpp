#include "../CharacterTestSupport.h"
#include "formats/sprites/TSpritePic.h"

namespace velkar {
namespace {

using test::BitsAsPixels;
using test::DecodedAs;
using test::IndexRow;
using test::PairsAsPixels;
using test::TBytes;

class TSpritePicTest : public test::TPictureTest {};

// Sprite n of a set starting at first: row 0 holds a hires or multicolour pattern, byte 63 its info.
void PutSprite(TBytes& file, std::size_t first, int number, std::uint8_t info)
{
    const std::size_t at = first + 64 * std::size_t(number);
    file[at] = 0b00'01'10'11;
    file[at + 2] = 0x81;
    file[at + 20 * 3 + 1] = 0xF0;  // the last row
    file[at + 63] = info;
}

TBytes SpritePadFile(int count)
{
    TBytes file{'S', 'P', 'D', 1, static_cast<std::uint8_t>(count - 1), 0, 0x06, 0x0E, 0x03};
    file.resize(9 + 64 * std::size_t(count) + 5, 0);  // animation data follow the sprites
    for (int n = 0; n < count; ++n) PutSprite(file, 9, n, n % 2 == 0 ? 0x87 : 0x05);
    return file;
}

TEST_F(TSpritePicTest, SpritePadSheetOf16SpritesToARow)
{
    const auto picture = DecodedAs<TSpritePic>(SpritePadFile(18), ".spd");
    EXPECT_EQ(picture.LoadStatus(), TLoadStatus::Ok);
    EXPECT_EQ(picture.GetWidth(), 16 * 26 - 2);
    EXPECT_EQ(picture.GetHeight(), 2 * 23 - 2);
    // Sprite 0: multicolour (bit 7), own colour 7; pairs 00 bg 6, 01 mc 1 (14), 10 own, 11 mc 2 (3).
    EXPECT_EQ(IndexRow(picture, 0, 0), PairsAsPixels(0b00'01'10'11, {6, 14, 7, 3}));
    EXPECT_EQ(IndexRow(picture, 0, 16), PairsAsPixels(0x81, {6, 14, 7, 3}));
    EXPECT_EQ(IndexRow(picture, 20, 8), PairsAsPixels(0xF0, {6, 14, 7, 3}));
    // Sprite 1, hires in colour 5, starts after the 2-pixel gap (black).
    EXPECT_EQ(IndexRow(picture, 0, 24, 2), (TBytes{0, 0}));
    EXPECT_EQ(IndexRow(picture, 0, 26), BitsAsPixels(0b00'01'10'11, 5, 6));
    // Sprite 17 on the second row.
    EXPECT_EQ(IndexRow(picture, 23, 26), BitsAsPixels(0b00'01'10'11, 5, 6));
    EXPECT_EQ(picture.Items().NameAt(26 + 3, 23 + 2), "Sprite 17");
    EXPECT_EQ(picture.Items().NameAt(25, 0), "");  // a gap
    EXPECT_EQ(picture.Items().NameAt(2 * 26 + 1, 24), "");  // no sprite 18
}

TEST_F(TSpritePicTest, HeaderlessSpritePadFiles)
{
    TBytes file{0x00, 0x01, 0x02};
    file.resize(3 + 64 * 3, 0);
    for (int n = 0; n < 3; ++n) PutSprite(file, 3, n, 0x8F);
    const auto picture = DecodedAs<TSpritePic>(file, ".spd");
    EXPECT_EQ(picture.LoadStatus(), TLoadStatus::Ok);
    EXPECT_EQ(picture.GetWidth(), 3 * 26 - 2);
    EXPECT_EQ(picture.GetHeight(), 21);
    EXPECT_EQ(IndexRow(picture, 0, 52), PairsAsPixels(0b00'01'10'11, {0, 1, 15, 2}));
    EXPECT_EQ(IndexRow(picture, 0, 50, 2), (TBytes{11, 11}));  // dark grey gaps on a black background

    file[2] = 16;  // a colour above 15: not a SpritePad file
    EXPECT_EQ(DecodedAs<TSpritePic>(file, ".spd").LoadStatus(), TLoadStatus::Unrecognised);
    file[2] = 2;
    file.push_back(0);  // the length no longer 3 more than a multiple of 64
    EXPECT_EQ(DecodedAs<TSpritePic>(file, ".spd").LoadStatus(), TLoadStatus::Unrecognised);
}

TEST_F(TSpritePicTest, OtherSpritePadVersionsAreNamed)
{
    for (std::uint8_t version : {0, 2, 3, 5}) {
        TBytes file = SpritePadFile(2);
        file[3] = version;
        EXPECT_EQ(test::DecodeError<TSpritePic>(file, ".spd"), "unsupported SpritePad version " + std::to_string(version));
    }
}

TEST_F(TSpritePicTest, ShortSpritePadFileKeepsWhatItHas)
{
    TBytes file = SpritePadFile(4);
    file.resize(9 + 64 + 10);
    const auto picture = DecodedAs<TSpritePic>(file, ".spd");
    EXPECT_EQ(picture.LoadStatus(), TLoadStatus::Truncated);
    EXPECT_EQ(picture.GetWidth(), 4 * 26 - 2);
    EXPECT_EQ(IndexRow(picture, 0, 0), PairsAsPixels(0b00'01'10'11, {6, 14, 7, 3}));
    EXPECT_EQ(IndexRow(picture, 0, 26), BitsAsPixels(0b00'01'10'11, 0, 6));  // its info byte is missing
}

TEST_F(TSpritePicTest, SeuckSpritesAreMulticolourInFixedColours)
{
    TBytes file(8130, 0);
    file[0] = 0x42;
    for (int n = 0; n < 127; ++n) PutSprite(file, 2, n, static_cast<std::uint8_t>(0x40 | (n % 16)));
    const auto picture = DecodedAs<TSpritePic>(file, ".a");
    EXPECT_EQ(picture.LoadStatus(), TLoadStatus::Ok);
    EXPECT_EQ(picture.GetWidth(), 414);
    EXPECT_EQ(picture.GetHeight(), 182);
    // Pairs: 00 dark grey, 01 black, 10 the sprite's colour (low nibble of byte 63), 11 white.
    EXPECT_EQ(IndexRow(picture, 0, 0), PairsAsPixels(0b00'01'10'11, {11, 0, 0, 1}));
    EXPECT_EQ(IndexRow(picture, 7 * 23, 14 * 26), PairsAsPixels(0b00'01'10'11, {11, 0, 126 % 16, 1}));
    EXPECT_EQ(picture.Items().NameAt(14 * 26, 7 * 23 + 20), "Sprite 126");

    file[1] = 0x01;
    EXPECT_EQ(DecodedAs<TSpritePic>(file, ".a").LoadStatus(), TLoadStatus::Unrecognised);
    EXPECT_EQ(DecodedAs<TSpritePic>(TBytes(8131, 0x42), ".a").LoadStatus(), TLoadStatus::Unrecognised);
}

TEST_F(TSpritePicTest, SurvivesDamage) { test::ExpectSurvivesDamage<TSpritePic>(SpritePadFile(3), 3); }

// The real file: every sprite where the sheet puts it, in the colours its own bytes give.
TEST_F(TSpritePicTest, RealSamples)
{
    if (test::Sample("spd/smate__Antiriad.spd").empty()) GTEST_SKIP() << "no samples";
    const TBytes file = ReadWholeFile(test::Sample("spd/smate__Antiriad.spd"));
    const auto picture = test::LoadSample("spd/smate__Antiriad.spd");
    EXPECT_EQ(picture->ClassName(), std::string("TSpritePic"));
    EXPECT_EQ(picture->LoadStatus(), TLoadStatus::Ok);
    const int count = file[4] + 1;
    EXPECT_EQ(picture->GetWidth(), 16 * 26 - 2);
    EXPECT_EQ(picture->GetHeight(), (count + 15) / 16 * 23 - 2);
    for (int n = 0; n < count; ++n) {
        const std::size_t at = 9 + 64 * std::size_t(n);
        const std::uint8_t info = file[at + 63];
        for (int row = 0; row < 21; ++row) {
            for (int part = 0; part < 3; ++part) {
                const std::uint8_t byte = file[at + std::size_t(row * 3 + part)];
                const TBytes expected = info & 0x80 ? PairsAsPixels(byte, {file[6], file[7], std::uint8_t(info & 15), file[8]})
                                                    : BitsAsPixels(byte, info & 15, file[6]);
                ASSERT_EQ(IndexRow(*picture, n / 16 * 23 + row, n % 16 * 26 + part * 8), expected) << "sprite " << n;
            }
        }
    }
    EXPECT_EQ(test::SampleError("spd/rt__RobertTroughton__sprites.spd"), "unsupported SpritePad version 5");
}

}  // namespace
}  // namespace velkar
