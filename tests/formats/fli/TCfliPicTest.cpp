/*
 * Tests TCfliPic, whose files hold a load address and eight screen banks but no bitmap, so that
 * even columns show a byte's high nibble and odd columns its low nibble.
 */
#include "formats/fli/TCfliPic.h"

#include "../FliTestSupport.h"

#include <gtest/gtest.h>

namespace velkar {
namespace {

using test::TBytes;

class TCfliPicTest : public test::TFliFormatTest {};

// Cell 41 (column 1, row 1): line 3 from bank 3, line 7 from the short last bank.
TBytes CfliFile()
{
    // 2 + 7 * 1024 + 1000 = 8170: the last bank stops after its 1000 cells.
    TBytes file(8170, 0);
    file[2 + 3 * 1024 + 41] = 0x2E;
    file[2 + 7 * 1024 + 41] = 0x53;
    return file;
}

TEST_F(TCfliPicTest, EachCellLineAlternatesItsTwoNibbles)
{
    TCfliPic picture;
    picture.LoadNamedStream("a.cfli", CfliFile());
    EXPECT_EQ(picture.LoadStatus(), TLoadStatus::Ok);
    ASSERT_EQ(picture.GetWidth(), 320);
    ASSERT_EQ(picture.GetHeight(), 200);
    for (int x = 0; x < 8; ++x) {
        EXPECT_EQ(picture.IndexMap().Value(8 + x, 11), x % 2 ? 14 : 2) << x;
        EXPECT_EQ(picture.IndexMap().Value(8 + x, 15), x % 2 ? 3 : 5) << x;
    }
    EXPECT_EQ(picture.IndexMap().Value(16, 11), 0);
    EXPECT_EQ(picture.Picture().Pixel(9, 11), ColourOfIndex(LoadDefaultPaletteTable(), 14));
}

TEST_F(TCfliPicTest, ShortFilesShowWhatIsThereAndDamageNeverCrashes)
{
    TBytes file = CfliFile();
    // Bank 3's byte at offset 3115 survives the cut, while bank 7's at 7211 is lost and shows 0.
    file.resize(4000);
    TCfliPic picture;
    picture.LoadNamedStream("a.cfli", file);
    EXPECT_EQ(picture.LoadStatus(), TLoadStatus::Truncated);
    EXPECT_EQ(picture.IndexMap().Value(8, 11), 2);
    EXPECT_EQ(picture.IndexMap().Value(8, 15), 0);
    test::ExpectRobustLoads(picture, CfliFile(), 320, 200);
}

}  // namespace
}  // namespace velkar
