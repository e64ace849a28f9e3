#include "../FormatTestSupport.h"
#include "formats/other/TFGMPic.h"

namespace velkar {
namespace {

using test::Decoded;
using test::IndexRow;
using test::TBytes;

class TFGMPicTest : public test::TPictureTest {};

TBytes FunGraphicsFile(std::uint8_t cellColumns, std::uint16_t height, const TBytes& packed)
{
    TBytes file{cellColumns, 0, static_cast<std::uint8_t>(height), static_cast<std::uint8_t>(height >> 8), 0, 0, 0};
    file.insert(file.end(), packed.begin(), packed.end());
    return file;
}

TEST_F(TFGMPicTest, ControlBytesRepeatOrCopy)
{
    // $85 $AA: five $AA; $03: the next three bytes as they are; $80 $77: nothing; $87 $00: seven $00.
    const auto picture = Decoded<TFGMPic>(FunGraphicsFile(2, 8, {0x85, 0xAA, 0x03, 0x0F, 0x80, 0xF0, 0x80, 0x77,
                                                                 0x87, 0x00, 0x01, 0xFF}));
    EXPECT_EQ(picture.LoadStatus(), TLoadStatus::Ok);
    EXPECT_EQ(picture.IndexMap().Width(), 16);
    EXPECT_EQ(picture.IndexMap().Height(), 8);
    EXPECT_EQ(IndexRow(picture, 4), (TBytes{0, 1, 0, 1, 0, 1, 0, 1}));  // set bits black
    EXPECT_EQ(IndexRow(picture, 5), (TBytes{1, 1, 1, 1, 0, 0, 0, 0}));
    EXPECT_EQ(IndexRow(picture, 6), (TBytes{0, 1, 1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(IndexRow(picture, 7), (TBytes{0, 0, 0, 0, 1, 1, 1, 1}));
    EXPECT_EQ(IndexRow(picture, 6, 8), TBytes(8, 1));  // the second cell: seven $00
    EXPECT_EQ(IndexRow(picture, 7, 8), TBytes(8, 0));  // and the $FF copied last
}

TEST_F(TFGMPicTest, ReportedAsTheScreenWhateverItsSize)
{
    const auto picture = Decoded<TFGMPic>(FunGraphicsFile(3, 20, {0xA8, 0xFF}));
    EXPECT_EQ(picture.GetWidth(), 320);
    EXPECT_EQ(picture.GetHeight(), 200);
    EXPECT_EQ(picture.Picture().Width(), 24);
    EXPECT_EQ(picture.Picture().Height(), 20);
    EXPECT_EQ(picture.LoadStatus(), TLoadStatus::Truncated);  // 40 of 2 cell rows of 24 bytes
    EXPECT_EQ(IndexRow(picture, 7, 16), TBytes(8, 0));  // byte 23: cell 2 of the first cell row
    EXPECT_EQ(IndexRow(picture, 15, 8), TBytes(8, 0));  // byte 39
    EXPECT_EQ(IndexRow(picture, 8, 16), TBytes(8, 1));  // byte 40 is missing
    EXPECT_EQ(IndexRow(picture, 16), TBytes(8, 1));     // lines 16..19: no third cell row
}

TEST_F(TFGMPicTest, DataBeyondThePictureIgnored)
{
    const auto picture = Decoded<TFGMPic>(FunGraphicsFile(1, 8, {0x90, 0xFF, 0x7F, 0x01}));
    EXPECT_EQ(picture.LoadStatus(), TLoadStatus::Ok);
    EXPECT_EQ(IndexRow(picture, 7), TBytes(8, 0));
}

TEST_F(TFGMPicTest, HeaderAskingMoreThanTheBufferGivesNoPicture)
{
    // 59 cells x 51 cell rows = 24072 bytes, beyond 24066; 59 x 50 = 23600 fit.
    const auto tooLarge = Decoded<TFGMPic>(FunGraphicsFile(59, 408, {0xFF, 0xFF}));
    EXPECT_EQ(tooLarge.LoadStatus(), TLoadStatus::Unrecognised);
    EXPECT_EQ(tooLarge.Picture().Width(), 0);
    EXPECT_EQ(tooLarge.GetWidth(), 320);
    const auto fits = Decoded<TFGMPic>(FunGraphicsFile(59, 400, {0xFF, 0xFF}));
    EXPECT_EQ(fits.Picture().Width(), 472);
    EXPECT_EQ(fits.Picture().Height(), 400);
}

TEST_F(TFGMPicTest, FileBeyondTheRawBufferIgnored)
{
    // Empty repeats up to offset 24002, then a run that would make the first cell black.
    TBytes packed;
    while (7 + packed.size() < 24002) packed.insert(packed.end(), {0x80, 0x00});
    packed.insert(packed.end(), {0x88, 0xFF});
    const auto picture = Decoded<TFGMPic>(FunGraphicsFile(1, 8, packed));
    EXPECT_EQ(picture.LoadStatus(), TLoadStatus::Truncated);
    EXPECT_EQ(IndexRow(picture, 0), TBytes(8, 1));
}

TEST_F(TFGMPicTest, Saves24001RawBytes)
{
    const TBytes file = FunGraphicsFile(1, 8, {0x88, 0x3C});
    TBytes saved;
    Decoded<TFGMPic>(file).SaveToStream(saved);
    ASSERT_EQ(saved.size(), 24001u);
    EXPECT_EQ(TBytes(saved.begin(), saved.begin() + static_cast<std::ptrdiff_t>(file.size())), file);
}

TEST_F(TFGMPicTest, SurvivesDamage)
{
    test::ExpectSurvivesDamage<TFGMPic>(FunGraphicsFile(4, 16, {0x85, 0xAA, 0x7F, 0x01, 0x02, 0xFF, 0x00, 0x03, 1, 2, 3}));
}

}  // namespace
}  // namespace velkar
