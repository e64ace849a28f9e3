/*
 * Checks that TVicPic chooses its reader from the file length and passes on what that reader
 * produced. The first test feeds nearly empty files of chosen lengths and compares the outer
 * picture with the one ReadAs gives. The second loads a real sample and compares it with TIfliPic
 * reading the same bytes.
 */
#include "../FormatTestSupport.h"
#include "formats/interlace/TIfliPic.h"
#include "formats/bitmap/TIniPic.h"
#include "formats/bitmap/TVicPic.h"

namespace velkar {
namespace {

using test::Decoded;
using test::TBytes;

class TVicPicTest : public test::TPictureTest {};

TEST_F(TVicPicTest, TheLengthPicksTheFormat)
{
    const std::pair<std::size_t, std::string> cases[] = {
        {9002, "TIniPic"},  {10018, "TIniPic"}, {10242, "TIniPic"}, {17409, "TFliPic"},
        {17666, "TFliPic"}, {18242, "TMciPic"}, {33603, "TIfliPic"}, {33694, "TIfliPic"},
    };
    for (const auto& [length, className] : cases) {
        TBytes file(length, 0);
        file[1] = 0x40;
        const auto picture = Decoded<TVicPic>(file);
        ASSERT_NE(picture.ReadAs(), nullptr) << length;
        EXPECT_EQ(picture.ReadAs()->ClassName(), className) << length;
        EXPECT_EQ(picture.IndexMap(), picture.ReadAs()->IndexMap());
        // The status is compared with the inner reader's, not with Ok, so the test does not depend
        // on what that reader makes of an almost empty file.
        EXPECT_EQ(picture.LoadStatus(), picture.ReadAs()->LoadStatus());
    }
    // 9001, 17410 and 33695 lie one byte beside accepted lengths, so a length must match exactly.
    for (std::size_t length : {0, 9001, 10000, 17410, 33695}) {
        const auto picture = Decoded<TVicPic>(TBytes(length, 0));
        EXPECT_EQ(picture.LoadStatus(), TLoadStatus::Unrecognised) << length;
        EXPECT_EQ(picture.ReadAs(), nullptr);
        EXPECT_EQ(picture.GetWidth(), 0);
    }
}

TEST_F(TVicPicTest, RealSampleIsAFunpaintPicture)
{
    const auto path = test::Sample("vic/onyx__Propaganda15.vic");
    if (path.empty()) GTEST_SKIP() << "no samples";
    const auto picture = test::LoadSample("vic/onyx__Propaganda15.vic");
    EXPECT_EQ(picture->ClassName(), std::string("TVicPic"));
    TIfliPic funpaint;
    funpaint.SetFileExtension(".fun");
    funpaint.LoadFromStream(ReadWholeFile(path));
    EXPECT_EQ(picture->LoadStatus(), TLoadStatus::Ok);
    EXPECT_EQ(picture->IndexMap(), funpaint.IndexMap());
    EXPECT_EQ(picture->Picture(), funpaint.Picture());
    EXPECT_EQ(picture->GetWidth(), funpaint.GetWidth());
}

}  // namespace
}  // namespace velkar
