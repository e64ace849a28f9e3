/*
 * Tests TFuckpaintPic, which mixes two multicolour frames and hands files that carry a Funpainter
 * signature to that format's decoding. CellFile builds the plain form with one known cell line,
 * from which the pixel, Move1, length and damage tests start. The Funpainter tests compare the
 * result with what TIfliPic makes of the same bytes, so they need no expected pixels of their own.
 */
#include "formats/interlace/TFuckpaintPic.h"

#include "../FliTestSupport.h"
#include "../InterlaceTestSupport.h"
#include "formats/interlace/TIfliPic.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace velkar {
namespace {

using test::MixOfColours;
using test::TBytes;
using TFuckpaintPicTest = test::TInterlaceTest;

// Cell 41, line 3 (y = 11): frame 1 bits 00 01 10 11, frame 2 bits 11 10 01 00.
TBytes CellFile()
{
    // The file ends with the 8000 bytes of the second bitmap: 11266 + 8000 = 19266.
    TBytes file(19266, 0);
    file[2 + 41] = 0x0E;          // colour RAM
    // Each frame has a single screen for all eight lines of a cell, without banks. Pair 01 takes
    // the high nibble and pair 10 the low one, so the second pair of the line, 01 over 10, mixes 2
    // with 5. Pair 11 takes the colour RAM, 14, and pair 00 the background, 6, in both frames.
    file[1026 + 41] = 0x27;       // frame 1 screen
    file[2050 + 41] = 0x35;       // frame 2 screen
    file[11074] = 0x06;           // background
    file[3074 + 8 * 41 + 3] = 0b0001'1011;
    file[11266 + 8 * 41 + 3] = 0b1110'0100;
    return file;
}

TEST_F(TFuckpaintPicTest, MixesItsTwoMulticolourFrames)
{
    const auto picture = test::LoadNamed<TFuckpaintPic>("a.fp", CellFile());
    EXPECT_EQ(picture.LoadStatus(), TLoadStatus::Ok);
    EXPECT_FALSE(picture.ReadAsFunpainter());
    const std::uint8_t expected[] = {MixOfColours(6, 14), MixOfColours(2, 5), MixOfColours(7, 3), MixOfColours(14, 6)};
    for (int pair = 0; pair < 4; ++pair) {
        EXPECT_EQ(picture.IndexMap().Value(8 + 2 * pair, 11), expected[pair]) << pair;
        EXPECT_EQ(picture.IndexMap().Value(9 + 2 * pair, 11), expected[pair]) << pair;
    }
    EXPECT_EQ(picture.IndexMap().Value(8, 12), MixOfColours(6, 6));  // all bits clear: background
    test::ExpectDrawnThroughMixTable(picture);
}

TEST_F(TFuckpaintPicTest, Move1ShiftsTheSecondFrame)
{
    const auto shown = test::LoadNamed<TFuckpaintPic>("a.fp", CellFile());
    UseOptions(true, 0);
    const auto moved = test::LoadNamed<TFuckpaintPic>("a.fp", CellFile());
    test::ExpectSecondFrameOneRight(shown.IndexMap(), moved.IndexMap());
}

TEST_F(TFuckpaintPicTest, ShortFilesAreTruncatedLongerOnesUnrecognised)
{
    TBytes file = CellFile();
    // At 11000 bytes the screens and the first bitmap are whole, but the background at 11074 and
    // the second bitmap are missing. Frame 2 then reads as pair 00 with background 0.
    file.resize(11000);
    const auto cut = test::LoadNamed<TFuckpaintPic>("a.fp", file);
    EXPECT_EQ(cut.LoadStatus(), TLoadStatus::Truncated);
    EXPECT_EQ(cut.IndexMap().Value(10, 11), MixOfColours(2, 0));  // frame 2 and the background are cut off

    TBytes longer = CellFile();
    // A single byte too many is enough for the file to be refused and shown black, while a short
    // file is still decoded as far as it goes.
    longer.push_back(0);
    const auto unrecognised = test::LoadNamed<TFuckpaintPic>("a.fp", longer);
    EXPECT_EQ(unrecognised.LoadStatus(), TLoadStatus::Unrecognised);
    EXPECT_TRUE(test::AllZero(unrecognised.IndexMap()));
}

TEST_F(TFuckpaintPicTest, SurvivesDamage)
{
    test::ExpectRobust<TFuckpaintPic>("a.fp", CellFile());
}

// The .fp files found in the wild are packed Funpainter 2 files: they are read by their content and
// show what the Funpainter 2 reader shows of them.
TEST_F(TFuckpaintPicTest, FunpainterFilesNamedFpAreReadAsFunpainter)
{
    const auto folder = test::SampleFile("fp", "");
    if (!std::filesystem::exists(folder)) GTEST_SKIP() << "samples not present";
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const TBytes bytes = test::ReadBytes(entry.path());
        const auto picture = test::LoadNamed<TFuckpaintPic>(entry.path().filename().string(), bytes);
        EXPECT_TRUE(picture.ReadAsFunpainter()) << entry.path();
        EXPECT_EQ(picture.LoadStatus(), TLoadStatus::Ok) << entry.path();
        // The extension fp2 leads TIfliPic to its Funpainter 2 reader, which serves as the
        // reference here.
        const auto funpainter = test::LoadNamed<TIfliPic>("a.fp2", bytes);
        EXPECT_EQ(picture.IndexMap(), funpainter.IndexMap()) << entry.path();
        EXPECT_FALSE(test::AllZero(picture.IndexMap()));
        test::ExpectDrawnThroughMixTable(picture);
        ++files;
    }
    // A folder that exists but holds no file must fail, or the loop would pass without having
    // checked anything.
    EXPECT_GT(files, 0);
}

TEST_F(TFuckpaintPicTest, ACutFunpainterFileStaysFunpainter)
{
    TBytes file(200, 0);
    // Only the load address $3FF0 and the 14 characters after it mark the file as Funpainter. The
    // remaining bytes are zeros and far too few for a picture.
    file[0] = 0xF0;
    file[1] = 0x3F;
    const std::string signature = "FUNPAINT (MT) ";
    std::copy(signature.begin(), signature.end(), file.begin() + 2);
    const auto picture = test::LoadNamed<TFuckpaintPic>("a.fp", file);
    EXPECT_TRUE(picture.ReadAsFunpainter());
    // The status is compared with that of the other reader instead of a fixed value, so the two
    // must agree on how they judge a cut file.
    EXPECT_EQ(picture.LoadStatus(), test::LoadNamed<TIfliPic>("a.fp2", file).LoadStatus());
}

TEST_F(TFuckpaintPicTest, RegisteredForFp)
{
    TPictureRegistry registry;
    RegisterBuiltInFormats(registry);
    // The upper-case name shows that the lookup ignores the case of the extension.
    EXPECT_EQ(registry.Find("X.FP")->className, "TFuckpaintPic");
    EXPECT_EQ(registry.Find("x.fp")->description, "Fuckpaint");
}

}  // namespace
}  // namespace velkar
