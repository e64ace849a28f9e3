/*
 * Builds raw picture files byte by byte, decodes them and checks size, pixels, load status and the
 * saved copy. The picture has one bit a pixel, 88 x 52, with a skipped byte between lines. A file
 * that stops before the end of the last line is refused whole.
 */
#include "../FormatTestSupport.h"
#include "formats/print/TPMasterPic.h"

namespace velkar {
namespace {

using test::Decoded;
using test::IndexRow;
using test::TBytes;

class TPMasterPicTest : public test::TPictureTest {};

// A file of size bytes, all $00 (white), with the given bytes set.
TBytes FileWith(std::size_t size, std::initializer_list<std::pair<std::size_t, std::uint8_t>> bytes)
{
    TBytes file(size, 0);
    // The offsets are not checked here, so each must be below size.
    for (const auto& [offset, value] : bytes) file[offset] = value;
    return file;
}

TEST_F(TPMasterPicTest, LinesOfElevenBytesTwelveApart)
{
    // Line 0 starts at 8; line 51 ends at 630; the byte before line 1 (offset 19) is skipped.
    const auto picture = Decoded<TPMasterPic>(FileWith(631, {{8, 0x80}, {18, 0x01}, {19, 0xFF}, {20, 0xC0}, {630, 0x0F}}));
    EXPECT_EQ(picture.GetWidth(), 88);
    EXPECT_EQ(picture.GetHeight(), 52);
    EXPECT_EQ(IndexRow(picture, 0), (TBytes{0, 1, 1, 1, 1, 1, 1, 1}));  // a set bit is black
    EXPECT_EQ(IndexRow(picture, 0, 80), (TBytes{1, 1, 1, 1, 1, 1, 1, 0}));
    EXPECT_EQ(IndexRow(picture, 1), (TBytes{0, 0, 1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(IndexRow(picture, 51, 80), (TBytes{1, 1, 1, 1, 0, 0, 0, 0}));
    EXPECT_EQ(picture.Picture().Pixel(0, 0), kOpaqueBlack);
    EXPECT_EQ(picture.LoadStatus(), TLoadStatus::Ok);
}

TEST_F(TPMasterPicTest, FilesShorterThanTheLastLineAreNotShown)
{
    const auto picture = Decoded<TPMasterPic>(TBytes(630, 0xFF));
    EXPECT_EQ(picture.GetWidth(), 0);
    EXPECT_EQ(picture.GetHeight(), 0);
    EXPECT_EQ(picture.LoadStatus(), TLoadStatus::Unrecognised);
}

TEST_F(TPMasterPicTest, SavesTheFirstThousandRawBytes)
{
    const TBytes file = FileWith(1200, {{0, 0x11}, {999, 0x22}, {1000, 0x33}});
    TBytes saved;
    Decoded<TPMasterPic>(file).SaveToStream(saved);
    EXPECT_EQ(saved, TBytes(file.begin(), file.begin() + 1000));
    // saved still holds the first result, so the size of 1000 also shows that old content is
    // replaced.
    Decoded<TPMasterPic>(FileWith(640, {{639, 0x44}})).SaveToStream(saved);
    EXPECT_EQ(saved.size(), 1000u);
    EXPECT_EQ(saved[639], 0x44);
    EXPECT_EQ(saved[640], 0x00);
}

TEST_F(TPMasterPicTest, SurvivesDamage)
{
    test::ExpectSurvivesDamage<TPMasterPic>(FileWith(700, {{8, 0xAA}, {630, 0x55}}), 7);
}

}  // namespace
}  // namespace velkar
