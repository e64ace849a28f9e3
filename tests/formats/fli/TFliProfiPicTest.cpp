#include "../CharacterTestSupport.h"
#include "../FliTestSupport.h"
#include "formats/fli/TFliProfiPic.h"

namespace velkar {
namespace {

using test::Decoded;
using test::TBytes;

class TFliProfiPicTest : public test::TPictureTest {};

// Line 0 takes sprite 0, line 2 sprite 5 (the other set), line 42 sprite 1; cell 3 (x = 24..31)
// is ordinary multicolour FLI.
TBytes SampleFile()
{
    TBytes file(18370, 0);
    file[2 + 0] = 0b0110'1100;            // sprite 0, row 0: pairs 01 10 11 00
    file[2 + 64 * 5 + 3] = 0b1000'0000;   // sprite 5, row 1 (lines 2, 3): pair 10 at x = 0, 1
    file[2 + 64 * 1 + 3] = 0b0100'0000;   // sprite 1, row 1 (line 44)
    file[642 + 0] = 0x0A;                 // sprite colour of line 0
    file[642 + 2] = 0x0B;
    file[1098] = 0x07;
    file[1099] = 0x08;
    file[10370 + 0] = 0b0000'0111;        // bug area line 0: pairs 00 00 01 11, the last one under a clear sprite pair
    file[10370 + 8] = 0b0100'0000;        // and pair 01 at x = 8, 9
    file[898 + 0] = 0xD0;                 // bit pair 11 there: colour 13
    file[10370 + 8 * 3] = 0b0110'1100;    // cell 3, line 0
    file[2178 + 3] = 0x52;                // bank 0
    file[1154 + 3] = 0x0C;                // colour RAM
    return file;
}

TEST_F(TFliProfiPicTest, SpritesCoverTheFliBugTheRestIsMulticolourFli)
{
    const auto picture = Decoded<TFliProfiPic>(SampleFile());
    EXPECT_EQ(picture.LoadStatus(), TLoadStatus::Ok);
    ASSERT_EQ(picture.GetWidth(), 320);
    ASSERT_EQ(picture.GetHeight(), 200);
    test::ExpectPixelCases(picture, {
        {0, 0, 7, "sprite pair 01: multicolour 1"},
        {1, 0, 7, "sprite pixels are two wide"},
        {2, 0, 10, "sprite pair 10: the line's colour"},
        {4, 0, 8, "sprite pair 11: multicolour 2"},
        {6, 0, 13, "clear sprite, bitmap pair 11: the line's colour"},
        {8, 0, 15, "clear sprite, bitmap pair 01: grey"},
        {10, 0, 0, "clear sprite, bitmap pair 00: black"},
        {0, 1, 7, "a sprite row lasts two lines"},
        {0, 2, 11, "line 2 takes the other set"},
        {0, 44, 7, "line 44 takes the set's next sprite"},
        {24, 0, 5, "FLI: pair 01 high nibble"},
        {26, 0, 2, "FLI: pair 10 low nibble"},
        {28, 0, 12, "FLI: pair 11 colour RAM"},
        {30, 0, 0, "FLI: pair 00 black"},
    });
}

TEST_F(TFliProfiPicTest, ShortFilesAreTruncatedLongerOnesUnrecognised)
{
    TBytes file = SampleFile();
    file.resize(1000);
    const auto cut = Decoded<TFliProfiPic>(file);
    EXPECT_EQ(cut.LoadStatus(), TLoadStatus::Truncated);
    EXPECT_EQ(cut.IndexMap().Value(0, 0), 0);  // multicolour 1 is past the end
    EXPECT_EQ(cut.IndexMap().Value(2, 0), 10);

    TBytes longer = SampleFile();
    longer.push_back(0);
    const auto unrecognised = Decoded<TFliProfiPic>(longer);
    EXPECT_EQ(unrecognised.LoadStatus(), TLoadStatus::Unrecognised);
    EXPECT_EQ(unrecognised.GetWidth(), 0);
}

TEST_F(TFliProfiPicTest, SurvivesEveryTruncationAndFlippedBytes)
{
    TFliProfiPic picture;
    test::ExpectRobustLoads(picture, SampleFile(), 320, 200);
}

TEST_F(TFliProfiPicTest, RegisteredForFpr)
{
    TPictureRegistry registry;
    RegisterBuiltInFormats(registry);
    EXPECT_EQ(registry.Find("X.FPR")->className, "TFliProfiPic");
    EXPECT_EQ(registry.Find("x.fpr")->description, "FLI Profi");
}

}  // namespace
}  // namespace velkar
