/*
 * Checks a one-bit picture whose layout depends on the length of the file: long files give 88 x
 * 52, shorter ones 48 x 45. Both layouts start at offset 2 and have no gap between lines. Missing
 * data show white and are reported, and a file under 1000 bytes is saved padded with zeros.
 */
#include "../FormatTestSupport.h"
#include "formats/print/TPShopPic.h"

namespace velkar {
namespace {

using test::Decoded;
using test::IndexRow;
using test::TBytes;

class TPShopPicTest : public test::TPictureTest {};

TEST_F(TPShopPicTest, SizeChosenByTheFileSize)
{
    struct TCase {
        std::size_t fileSize;
        int width, height;
    };
    // 574 is 2 + 52 * 11, the least that holds the large picture; 272 is 2 + 45 * 6, the least for
    // the small one. At 573 the small size is taken although the file is far longer than it needs.
    for (const TCase& c : {TCase{573, 48, 45}, TCase{574, 88, 52}, TCase{272, 48, 45}, TCase{1500, 88, 52}}) {
        SCOPED_TRACE(c.fileSize);
        const auto picture = Decoded<TPShopPic>(TBytes(c.fileSize, 0));
        EXPECT_EQ(picture.GetWidth(), c.width);
        EXPECT_EQ(picture.GetHeight(), c.height);
        EXPECT_EQ(picture.LoadStatus(), TLoadStatus::Ok);
    }
}

TEST_F(TPShopPicTest, LinesFollowOneAnotherFromOffsetTwo)
{
    TBytes large(574, 0);
    large[2] = 0x80;
    large[13] = 0x03;   // line 1, first byte
    large[573] = 0x01;  // line 51, last byte
    const auto big = Decoded<TPShopPic>(large);
    EXPECT_EQ(IndexRow(big, 0), (TBytes{0, 1, 1, 1, 1, 1, 1, 1}));  // a set bit is black
    EXPECT_EQ(IndexRow(big, 1), (TBytes{1, 1, 1, 1, 1, 1, 0, 0}));
    EXPECT_EQ(IndexRow(big, 51, 80), (TBytes{1, 1, 1, 1, 1, 1, 1, 0}));

    TBytes small(573, 0);
    small[8] = 0xF0;  // line 1 of the 6-byte lines
    const auto little = Decoded<TPShopPic>(small);
    EXPECT_EQ(IndexRow(little, 1), (TBytes{0, 0, 0, 0, 1, 1, 1, 1}));
    EXPECT_EQ(IndexRow(little, 0), TBytes(8, 1));
}

TEST_F(TPShopPicTest, ShortFileShowsWhiteWhereLinesAreMissing)
{
    TBytes file(100, 0xFF);
    const auto picture = Decoded<TPShopPic>(file);
    EXPECT_EQ(picture.LoadStatus(), TLoadStatus::Truncated);
    EXPECT_EQ(IndexRow(picture, 16, 8), TBytes(8, 0));   // byte 2 + 16 * 6 + 1 = 99 is there
    EXPECT_EQ(IndexRow(picture, 16, 16), TBytes(8, 1));  // byte 100 is not
}

TEST_F(TPShopPicTest, SavesTheFirstThousandRawBytes)
{
    TBytes file(574, 0x5A);
    TBytes saved;
    Decoded<TPShopPic>(file).SaveToStream(saved);
    ASSERT_EQ(saved.size(), 1000u);
    EXPECT_EQ(saved[573], 0x5A);
    EXPECT_EQ(saved[574], 0x00);
}

TEST_F(TPShopPicTest, SurvivesDamage)
{
    TBytes file(574, 0);
    for (std::size_t i = 0; i < file.size(); ++i) file[i] = static_cast<std::uint8_t>(i * 7);
    test::ExpectSurvivesDamage<TPShopPic>(file, 3);
}

}  // namespace
}  // namespace velkar
