/*
 * Tests the Newsroom reader with files built by NewsFile: the picture size from the edge bytes,
 * the start of the bitmap from bytes 8 and 9, the load status, and the raw bytes written on
 * saving. NewsFile does not derive dataStart, so a test has to pass the value that suits records
 * and marker, or the bitmap lies elsewhere than the reader looks.
 */
#include "../FormatTestSupport.h"
#include "formats/print/TNewsPic.h"

namespace velkar {
namespace {

using test::Decoded;
using test::IndexRow;
using test::TBytes;

class TNewsPicTest : public test::TPictureTest {};

// A Newsroom file: load address $A000, top/bottom, left/right, N, the marker, then zeros up to
// dataStart and the data.
TBytes NewsFile(std::uint8_t top, std::uint8_t bottom, std::uint8_t left, std::uint8_t right, std::uint8_t records,
                std::uint8_t marker, std::size_t dataStart, const TBytes& data)
{
    TBytes file{0x00, 0xA0, 0, 0, top, bottom, left, right, records, marker};
    // This pads the gap after the 10 header bytes; a dataStart below 10 would cut the header.
    file.resize(dataStart, 0);
    file.insert(file.end(), data.begin(), data.end());
    return file;
}

TEST_F(TNewsPicTest, WidthAndHeightRoundedUpToEight)
{
    // 13 - 10 = 3 rows round up to 8, and 100 columns to 104, or 13 bytes a row. The data covers
    // the rounded size, so the status is Ok.
    const auto picture = Decoded<TNewsPic>(NewsFile(10, 13, 0, 100, 0, 0xFF, 10, TBytes(13 * 8, 0)));
    EXPECT_EQ(picture.GetWidth(), 104);
    EXPECT_EQ(picture.GetHeight(), 8);
    EXPECT_EQ(picture.LoadStatus(), TLoadStatus::Ok);
}

TEST_F(TNewsPicTest, DataStartChosenByByteEightAndNine)
{
    struct TCase {
        std::uint8_t records, marker;
        std::size_t dataStart;
    };
    // N > 0: 26 + 13N; N = 0: 10 after a $FF marker, 26 after a 0 and after any other marker.
    for (const TCase& c : {TCase{0, 0xFF, 10}, TCase{0, 0x00, 26}, TCase{0, 0x7E, 26}, TCase{1, 0xFF, 39},
                           TCase{3, 0x00, 65}}) {
        SCOPED_TRACE(c.dataStart);
        // At two bytes per row, 0x80, 0x01 lights the outermost pixels of row 0, so a start that
        // is off by one byte shows up.
        TBytes file = NewsFile(0, 2, 0, 16, c.records, c.marker, c.dataStart, {0x80, 0x01, 0xFF, 0x00});
        const auto picture = Decoded<TNewsPic>(file);
        ASSERT_EQ(picture.GetWidth(), 16);
        ASSERT_EQ(picture.GetHeight(), 8);
        EXPECT_EQ(IndexRow(picture, 0), (TBytes{1, 0, 0, 0, 0, 0, 0, 0}));  // a set bit is white
        EXPECT_EQ(IndexRow(picture, 0, 8), (TBytes{0, 0, 0, 0, 0, 0, 0, 1}));
        EXPECT_EQ(IndexRow(picture, 1), TBytes(8, 1));
        EXPECT_EQ(IndexRow(picture, 1, 8), TBytes(8, 0));
        EXPECT_EQ(picture.LoadStatus(), TLoadStatus::Truncated);  // rows 2..7 are missing
    }
}

TEST_F(TNewsPicTest, WithoutTheLoadAddressNoPicture)
{
    TBytes file = NewsFile(0, 8, 0, 8, 0, 0xFF, 10, TBytes(8, 0xFF));
    // This is the high byte of the load address, which now reads $6000.
    file[1] = 0x60;
    const auto picture = Decoded<TNewsPic>(file);
    EXPECT_EQ(picture.GetWidth(), 0);
    EXPECT_EQ(picture.GetHeight(), 0);
    EXPECT_EQ(picture.LoadStatus(), TLoadStatus::Unrecognised);
}

TEST_F(TNewsPicTest, ReversedEdgesGiveAnEmptyPicture)
{
    // The height would be 10 - 50, below zero; it becomes 0 while the width is kept.
    const auto picture = Decoded<TNewsPic>(NewsFile(50, 10, 0, 8, 0, 0xFF, 10, TBytes(8, 0xFF)));
    EXPECT_EQ(picture.GetWidth(), 8);
    EXPECT_EQ(picture.GetHeight(), 0);
}

TEST_F(TNewsPicTest, LargestPictureStaysInsideTheRawBuffer)
{
    // 256 x 256 from offset 26 + 13 * 255 needs 3341 + 8192 bytes, within the 20068 read.
    const auto picture = Decoded<TNewsPic>(NewsFile(0, 255, 0, 255, 255, 0, 3341, TBytes(32 * 256, 0xFF)));
    EXPECT_EQ(picture.GetWidth(), 256);
    EXPECT_EQ(picture.GetHeight(), 256);
    // These eight pixels come from the very last byte of the bitmap.
    EXPECT_EQ(IndexRow(picture, 255, 248), TBytes(8, 1));
    EXPECT_EQ(picture.LoadStatus(), TLoadStatus::Ok);
}

TEST_F(TNewsPicTest, SavesTheFirst20001RawBytes)
{
    const TBytes file = NewsFile(0, 8, 0, 8, 0, 0xFF, 10, TBytes(8, 0x42));
    TBytes saved;
    Decoded<TNewsPic>(file).SaveToStream(saved);
    ASSERT_EQ(saved.size(), 20001u);
    // Saving gives back the bytes as read, not a re-encoded picture: the 18 bytes of the file,
    // then zeros.
    EXPECT_EQ(TBytes(saved.begin(), saved.begin() + static_cast<std::ptrdiff_t>(file.size())), file);
    EXPECT_EQ(saved[file.size()], 0);
}

TEST_F(TNewsPicTest, SurvivesDamage)
{
    test::ExpectSurvivesDamage<TNewsPic>(NewsFile(0, 16, 0, 24, 1, 0, 39, TBytes(3 * 16, 0xA5)));
}

}  // namespace
}  // namespace velkar
