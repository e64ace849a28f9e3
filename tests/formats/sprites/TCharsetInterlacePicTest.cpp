/*
 * Checks pictures made of two multicolour character sets shown as alternating frames, where each
 * pixel of the index map is the mix of one colour from each frame. The second frame's set comes
 * first in the file, at offset 2, and the first frame's at 2050. The extension decides the rest:
 * .ile shows six rows in colours from the file, .mle seven rows in fixed colours.
 */
#include "formats/sprites/TCharsetInterlacePic.h"

#include "../FliTestSupport.h"
#include "../InterlaceTestSupport.h"

#include <gtest/gtest.h>

namespace velkar {
namespace {

using test::MixOfColours;
using test::TBytes;
using TCharsetInterlacePicTest = test::TInterlaceTest;

// Character 41 (column 1, row 1), line 2 (y = 10): frame 1 bit pairs 01 10, frame 2 11 00.
TBytes LogoFile()
{
    TBytes file(4098, 0);
    file[2050 + 8 * 41 + 2] = 0b0110'0000;
    file[2 + 8 * 41 + 2] = 0b1100'0000;
    return file;
}

TEST_F(TCharsetInterlacePicTest, InterlacedLogoTakesItsFourColoursFromTheFile)
{
    TBytes file = LogoFile();
    file[4094] = 0x06;  // background
    file[4095] = 0x02;
    file[4096] = 0x07;
    file[4097] = 0x0D;  // colour RAM: 13 in multicolour mode is 5
    const auto picture = test::LoadNamed<TCharsetInterlacePic>("a.ile", file);
    EXPECT_EQ(picture.LoadStatus(), TLoadStatus::Ok);
    EXPECT_EQ(picture.GetWidth(), 320);
    EXPECT_EQ(picture.GetHeight(), 48);
    // A bit pair is two pixels wide. Frame 1 gives 2 2 7 7 and frame 2 gives 5 5 6 6; from the
    // fifth pixel both show the background.
    const std::uint8_t expected[] = {MixOfColours(2, 5), MixOfColours(2, 5), MixOfColours(7, 6), MixOfColours(7, 6),
                                     MixOfColours(6, 6)};
    for (int x = 0; x < 5; ++x) EXPECT_EQ(picture.IndexMap().Value(8 + x, 10), expected[x]) << x;
    test::ExpectDrawnThroughMixTable(picture);
}

TEST_F(TCharsetInterlacePicTest, MultiLaceShowsAllCharactersInFixedColours)
{
    TBytes file = LogoFile();
    file[2050 + 8 * 255 + 7] = 0b1111'1111;  // the last character, row 6, column 15
    const auto picture = test::LoadNamed<TCharsetInterlacePic>("a.mle", file);
    // Seven rows have 280 cells for 256 characters, so the last row is filled only up to column
    // 15.
    EXPECT_EQ(picture.GetHeight(), 56);
    EXPECT_EQ(picture.IndexMap().Value(8, 10), MixOfColours(9, 5));
    EXPECT_EQ(picture.IndexMap().Value(10, 10), MixOfColours(8, 0));
    EXPECT_EQ(picture.IndexMap().Value(15 * 8, 55), MixOfColours(5, 0));
    EXPECT_EQ(picture.IndexMap().Value(16 * 8, 55), MixOfColours(0, 0));  // past the character set
}

TEST_F(TCharsetInterlacePicTest, MoveOneShiftsTheSecondFrame)
{
    // Loaded before the option is set, to have an unshifted picture to compare with.
    const auto shown = test::LoadNamed<TCharsetInterlacePic>("a.mle", LogoFile());
    UseOptions(true, 0);
    const auto moved = test::LoadNamed<TCharsetInterlacePic>("a.mle", LogoFile());
    test::ExpectSecondFrameOneRight(shown.IndexMap(), moved.IndexMap());
}

TEST_F(TCharsetInterlacePicTest, ShortLongAndUnnamedFiles)
{
    TBytes file = LogoFile();
    // The byte of character 41 in frame 1 is at 2380 and survives the cut, so its pixels must
    // still be right.
    file.resize(3000);  // frame 1 is cut short
    const auto cut = test::LoadNamed<TCharsetInterlacePic>("a.mle", file);
    EXPECT_EQ(cut.LoadStatus(), TLoadStatus::Truncated);
    EXPECT_EQ(cut.IndexMap().Value(8, 10), MixOfColours(9, 5));
    TBytes longer = LogoFile();
    longer.push_back(0);
    EXPECT_EQ(test::LoadNamed<TCharsetInterlacePic>("a.ile", longer).LoadStatus(), TLoadStatus::Unrecognised);
    EXPECT_EQ(test::LoadNamed<TCharsetInterlacePic>("a.bin", LogoFile()).LoadStatus(), TLoadStatus::Unrecognised);
    TCharsetInterlacePic picture;
    // The layout depends on the extension, so it is set before the loads.
    picture.SetFileExtension(".ile");
    test::ExpectRobustLoads(picture, LogoFile(), 320, 48);
}

}  // namespace
}  // namespace velkar
