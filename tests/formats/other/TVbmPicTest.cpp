/*
 * Builds VBM files byte by byte and checks how TVbmPic decodes their three versions. VdcHeader
 * writes the eight bytes the versions share, and Version3File adds the packing flag, the five
 * packing codes and the offset of the data. Width and height are rounded up to multiples of 8, and
 * rows are stored one after another rather than in 8 x 8 cells. Further tests set sizes against
 * the two buffer limits, one for the raw file and one for the unpacked picture.
 */
#include "../FormatTestSupport.h"
#include "formats/other/TVbmPic.h"

namespace velkar {
namespace {

using test::Decoded;
using test::IndexRow;
using test::TBytes;

class TVbmPicTest : public test::TPictureTest {};

TBytes VdcHeader(std::uint8_t version, std::uint16_t width, std::uint16_t height)
{
    // Width and height are stored high byte first: 640 is $02 $80.
    return {'B', 'M', 0xCB, version, static_cast<std::uint8_t>(width >> 8), static_cast<std::uint8_t>(width),
            static_cast<std::uint8_t>(height >> 8), static_cast<std::uint8_t>(height)};
}

// A version 3 file: byte 8 (packed), the five codes, and the data at 18 + offset.
TBytes Version3File(std::uint16_t width, std::uint16_t height, std::uint8_t packed, std::uint16_t offset,
                    const TBytes& data)
{
    TBytes file = VdcHeader(3, width, height);
    file.insert(file.end(), {packed, 0xF1, 0xF2, 0xF3, 0xF4, 0xF5, 0x00, 0x00,
                             static_cast<std::uint8_t>(offset >> 8), static_cast<std::uint8_t>(offset)});
    // The header is 18 bytes long here, so this adds offset bytes of filler. Their value $99 would
    // show up as pixels if reading began too early.
    file.resize(18 + offset, 0x99);
    file.insert(file.end(), data.begin(), data.end());
    return file;
}

TEST_F(TVbmPicTest, WidthRoundedUpAndRowsFollowOneAnother)
{
    TBytes file = VdcHeader(1, 100, 2);
    // 100 pixels round up to 104, which is 13 bytes a row, and 2 rows round up to 8.
    TBytes rows(13 * 8, 0);
    rows[0] = 0x80;
    rows[13] = 0x01;  // row 1 begins after 13 bytes
    file.insert(file.end(), rows.begin(), rows.end());
    const auto picture = Decoded<TVbmPic>(file);
    EXPECT_EQ(picture.GetWidth(), 104);
    EXPECT_EQ(picture.GetHeight(), 8);
    EXPECT_EQ(picture.LoadStatus(), TLoadStatus::Ok);
    EXPECT_EQ(IndexRow(picture, 0), (TBytes{1, 0, 0, 0, 0, 0, 0, 0}));  // set bits white
    EXPECT_EQ(IndexRow(picture, 1), (TBytes{0, 0, 0, 0, 0, 0, 0, 1}));
}

TEST_F(TVbmPicTest, VersionTwoPrintsSetBitsBlack)
{
    TBytes file = VdcHeader(2, 8, 8);
    file.insert(file.end(), {0xF0, 0, 0, 0, 0, 0, 0, 0});
    const auto picture = Decoded<TVbmPic>(file);
    // The polarity is the reverse of version 1: the four set bits give index 0, and the empty rows
    // below are all 1.
    EXPECT_EQ(IndexRow(picture, 0), (TBytes{0, 0, 0, 0, 1, 1, 1, 1}));
    EXPECT_EQ(IndexRow(picture, 1), TBytes(8, 1));
}

TEST_F(TVbmPicTest, VersionThreeUnpackedReadsFromTheOffsetInBytes16And17)
{
    // The data starts at 18 + 258 = 276. With the two offset bytes swapped it would be sought at
    // 18 + 513, beyond the end of the file. The height of 1 becomes 8, so the data is 16 bytes,
    // the last of them the right half of row 7.
    const auto picture = Decoded<TVbmPic>(Version3File(16, 1, 0, 0x0102, {0xC0, 0x03, 0, 0, 0, 0, 0, 0,
                                                                           0, 0, 0, 0, 0, 0, 0, 0xFF}));
    EXPECT_EQ(picture.LoadStatus(), TLoadStatus::Ok);
    EXPECT_EQ(IndexRow(picture, 0), (TBytes{1, 1, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(IndexRow(picture, 0, 8), (TBytes{0, 0, 0, 0, 0, 0, 1, 1}));
    EXPECT_EQ(IndexRow(picture, 7, 8), TBytes(8, 1));
}

TEST_F(TVbmPicTest, VersionThreePackingCodes)
{
    // A $81 5: five $81; B 3: three $00; C 2: two $FF; D: two $00; E: two $FF; then $18 itself.
    const auto picture = Decoded<TVbmPic>(
        Version3File(8, 16, 1, 4, {0xF1, 0x81, 0x05, 0xF2, 0x03, 0xF3, 0x02, 0xF4, 0xF5, 0x18}));
    // The missing last row reads as zeros, just like an unpacked $00, so only the status tells
    // that the data ended early.
    EXPECT_EQ(picture.LoadStatus(), TLoadStatus::Truncated);  // 15 of 16 rows
    const TBytes expected[] = {{1, 0, 0, 0, 0, 0, 0, 1}, {1, 0, 0, 0, 0, 0, 0, 1}, {1, 0, 0, 0, 0, 0, 0, 1},
                               {1, 0, 0, 0, 0, 0, 0, 1}, {1, 0, 0, 0, 0, 0, 0, 1}, TBytes(8, 0),
                               TBytes(8, 0),             TBytes(8, 0),             TBytes(8, 1),
                               TBytes(8, 1),             TBytes(8, 0),             TBytes(8, 0),
                               TBytes(8, 1),             TBytes(8, 1),             {0, 0, 0, 1, 1, 0, 0, 0},
                               TBytes(8, 0)};
    for (int y = 0; y < 16; ++y) EXPECT_EQ(IndexRow(picture, y), expected[y]) << "row " << y;
}

TEST_F(TVbmPicTest, WithoutTheSignatureNoPicture)
{
    TBytes file = VdcHeader(1, 8, 8);
    file[2] = 0xCA;
    // Header and data are complete for 8 x 8 pixels, which leaves the changed third byte as the
    // reason for the refusal.
    file.resize(16, 0xFF);
    const auto picture = Decoded<TVbmPic>(file);
    EXPECT_EQ(picture.GetWidth(), 0);
    EXPECT_EQ(picture.GetHeight(), 0);
    EXPECT_EQ(picture.LoadStatus(), TLoadStatus::Unrecognised);
}

TEST_F(TVbmPicTest, HeaderAskingMoreThanTheBufferGivesNoPicture)
{
    // 640 x 5000 need 400000 bytes, within 400067; 640 x 5008 need 400640.
    const auto fits = Decoded<TVbmPic>(Version3File(640, 5000, 1, 0, {0xF1, 0xFF, 0xFF}));
    EXPECT_EQ(fits.GetWidth(), 640);
    EXPECT_EQ(fits.GetHeight(), 5000);
    // 65535 rounds up to 65536 each way, which needs 8192 x 65536 = 536870912 bytes. The pixel
    // count is 2 to the power 32, which becomes 0 in 32-bit arithmetic.
    for (const TBytes& file : {VdcHeader(3, 640, 5008), VdcHeader(1, 0xFFFF, 0xFFFF)}) {
        const auto rejected = Decoded<TVbmPic>(file);
        EXPECT_EQ(rejected.GetWidth(), 0);
        EXPECT_EQ(rejected.LoadStatus(), TLoadStatus::Unrecognised);
    }
}

TEST_F(TVbmPicTest, FileBeyondTheRawBufferIgnored)
{
    // 640 x 2504 plain rows need 200320 bytes after the header: the last rows lie beyond 200001.
    TBytes file = VdcHeader(1, 640, 2504);
    // The file is 200328 bytes long and holds every row, so the truncation comes from the raw
    // buffer and not from the file.
    file.resize(8 + 80 * 2504, 0xFF);
    const auto picture = Decoded<TVbmPic>(file);
    EXPECT_EQ(picture.LoadStatus(), TLoadStatus::Truncated);
    EXPECT_EQ(IndexRow(picture, 2499, 0), TBytes(8, 1));    // row 2499 starts at 199928, within
    EXPECT_EQ(IndexRow(picture, 2499, 632), TBytes(8, 0));  // and ends at 200007, beyond
    EXPECT_EQ(IndexRow(picture, 2498, 632), TBytes(8, 1));
    EXPECT_EQ(IndexRow(picture, 2500, 0), TBytes(8, 0));
}

TEST_F(TVbmPicTest, Saves200001RawBytes)
{
    const TBytes file = VdcHeader(1, 8, 1);
    TBytes saved;
    Decoded<TVbmPic>(file).SaveToStream(saved);
    ASSERT_EQ(saved.size(), 200001u);
    EXPECT_EQ(TBytes(saved.begin(), saved.begin() + 8), file);
}

TEST_F(TVbmPicTest, SurvivesDamage)
{
    // The data ends in a bare $F1, so its value and count are absent even before any damage is
    // done.
    test::ExpectSurvivesDamage<TVbmPic>(
        Version3File(24, 8, 1, 2, {0xF1, 0x81, 0x05, 0xF2, 0x03, 0xF3, 0xFF, 0xF4, 0xF5, 0x18, 0xF1}));
    TBytes plain = VdcHeader(2, 17, 9);
    // 17 x 9 rounds up to 24 x 16, which is three bytes a row for 16 rows.
    plain.resize(8 + 3 * 16, 0x5A);
    test::ExpectSurvivesDamage<TVbmPic>(plain);
}

}  // namespace
}  // namespace velkar
