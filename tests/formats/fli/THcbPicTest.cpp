/*
 * Builds one synthetic HCB file in memory and checks how it decodes, pixel by pixel, at full
 * length, cut short and one byte too long. The tests share a single sample whose only non-zero
 * bytes belong to one character cell and its two background entries, so each expected colour
 * traces back to one byte. The registry lookup by extension is checked separately.
 */
#include "../CharacterTestSupport.h"
#include "../FliTestSupport.h"
#include "formats/fli/THcbPic.h"

namespace velkar {
namespace {

using test::Decoded;
using test::TBytes;

class THcbPicTest : public test::TPictureTest {};

// Cell 41 (x = 8..15, y = 8..15): bits 00 01 10 11 on line 0 (y = 8) and on line 4 (y = 12).
TBytes SampleFile()
{
    // 12148 is 12098 plus 50 background bytes, one for each four of the 200 lines.
    TBytes file(12148, 0);
    file[4098 + 8 * 41 + 0] = 0b0001'1011;
    file[4098 + 8 * 41 + 4] = 0b0001'1011;
    file[2050 + 41] = 0x52;   // upper screen
    file[3074 + 41] = 0x9A;   // lower screen
    file[2 + 41] = 0x03;      // upper colour RAM
    file[1026 + 41] = 0x0D;   // lower colour RAM
    file[12098 + 2] = 0x06;   // lines 8..11
    file[12098 + 3] = 0x0E;   // lines 12..15
    return file;
}

TEST_F(THcbPicTest, ColoursChangeEveryFourLines)
{
    const auto picture = Decoded<THcbPic>(SampleFile());
    EXPECT_EQ(picture.LoadStatus(), TLoadStatus::Ok);
    ASSERT_EQ(picture.GetWidth(), 320);
    ASSERT_EQ(picture.GetHeight(), 200);
    test::ExpectPixelCases(picture, {
        {8, 8, 6, "pair 00: the background of lines 8..11"},
        {10, 8, 5, "pair 01: upper screen, high nibble"},
        {12, 8, 2, "pair 10: upper screen, low nibble"},
        {14, 8, 3, "pair 11: upper colour RAM"},
        {15, 8, 3, "pixels are two wide"},
        {8, 12, 14, "pair 00: the background of lines 12..15"},
        {10, 12, 9, "pair 01: lower screen, high nibble"},
        {12, 12, 10, "pair 10: lower screen, low nibble"},
        {14, 12, 13, "pair 11: lower colour RAM"},
        {8, 11, 6, "a clear line shows its background"},
    });
}

TEST_F(THcbPicTest, ShortFilesAreTruncatedLongerOnesUnrecognised)
{
    TBytes file = SampleFile();
    // 5000 bytes still hold both colour RAMs, both screens and this cell's bitmap bytes (4426 and
    // 4430).
    file.resize(5000);
    const auto cut = Decoded<THcbPic>(file);
    EXPECT_EQ(cut.LoadStatus(), TLoadStatus::Truncated);
    EXPECT_EQ(cut.IndexMap().Value(14, 12), 13);
    EXPECT_EQ(cut.IndexMap().Value(8, 12), 0);  // the backgrounds are past the end

    TBytes longer = SampleFile();
    // A single extra byte is enough for rejection, which leaves the width at 0.
    longer.push_back(0);
    const auto unrecognised = Decoded<THcbPic>(longer);
    EXPECT_EQ(unrecognised.LoadStatus(), TLoadStatus::Unrecognised);
    EXPECT_EQ(unrecognised.GetWidth(), 0);
}

TEST_F(THcbPicTest, SurvivesEveryTruncationAndFlippedBytes)
{
    THcbPic picture;
    test::ExpectRobustLoads(picture, SampleFile(), 320, 200);
}

TEST_F(THcbPicTest, RegisteredForHcb)
{
    TPictureRegistry registry;
    RegisterBuiltInFormats(registry);
    EXPECT_EQ(registry.Find("X.HCB")->className, "THcbPic");
    EXPECT_EQ(registry.Find("x.hcb")->description, "HCB-editor");
}

}  // namespace
}  // namespace velkar
