/*
 * Tests the two formats of TFliInterlacePic, Flash FLI and Pixel Perfect, which it tells apart by
 * file name. Each has a builder that sets one line of cell 41 so that every bit pair occurs, and
 * the expected mixes follow from those bytes. PixelPerfectPacked turns the raw Pixel Perfect file
 * into its packed form, so that raw, packed and damaged files can be checked against the same
 * pixels.
 */
#include "formats/interlace/TFliInterlacePic.h"

#include "../InterlaceTestSupport.h"

#include <gtest/gtest.h>

namespace velkar {
namespace {

using test::MixOfColours;
using test::TBytes;
using TFliInterlacePicTest = test::TInterlaceTest;

constexpr std::size_t kFlashFliSize = 26115;
constexpr std::size_t kPixelPerfectSize = 33602;

// Flash FLI: one bitmap, two sets of banks and line backgrounds. Cell 41, line 3 (y = 11) shows
// the pairs 00 01 10 11.
TBytes FlashFliFile()
{
    TBytes file(kFlashFliSize, 0);
    file[2] = 'f';
    file[3 + 11] = 6;       // frame 1 background of line 11
    file[25859 + 11] = 4;   // frame 2 background of line 11
    file[259 + 41] = 7;     // shared colour RAM
    // Pair 01 takes the high nibble and pair 10 the low one: 2 and 14 in frame 1, 5 and 3 in frame
    // 2. Pair 00 shows the frame's own background for the line, 6 or 4, and pair 11 the shared
    // colour 7.
    file[1283 + 3 * 1024 + 41] = 0x2E;
    file[17667 + 3 * 1024 + 41] = 0x53;
    file[9475 + 8 * 41 + 3] = 0b0001'1011;
    return file;
}

TEST_F(TFliInterlacePicTest, FlashFliMixesTheColoursOfOneBitmap)
{
    const auto picture = test::LoadNamed<TFliInterlacePic>("a.ffli", FlashFliFile());
    EXPECT_EQ(picture.LoadStatus(), TLoadStatus::Ok);
    const std::uint8_t expected[] = {MixOfColours(6, 4), MixOfColours(2, 5), MixOfColours(14, 3), MixOfColours(7, 7)};
    // A bit pair covers two pixels, hence x / 2.
    for (int x = 0; x < 8; ++x) EXPECT_EQ(picture.IndexMap().Value(8 + x, 11), expected[x / 2]) << x;
    EXPECT_EQ(picture.IndexMap().Value(8, 12), 0);
    test::ExpectDrawnThroughMixTable(picture);
    // Move1 never shifts Flash FLI: both frames share one bitmap.
    UseOptions(true, 0);
    EXPECT_EQ(test::LoadNamed<TFliInterlacePic>("a.ffl", FlashFliFile()).IndexMap(), picture.IndexMap());
}

TEST_F(TFliInterlacePicTest, FlashFliNeedsItsSignatureAndFlagsAShortFile)
{
    TBytes file = FlashFliFile();
    file[2] = 'g';
    EXPECT_EQ(test::LoadNamed<TFliInterlacePic>("a.ffli", file).LoadStatus(), TLoadStatus::Unrecognised);
    file = FlashFliFile();
    // The cut at 10000 leaves the bitmap byte at 9475 + 8 * 41 + 3 = 9806 in place but removes the
    // banks of frame 2 from 17667 on. Pixel 10 has pair 01, so it keeps colour 2 from frame 1 and
    // gets 0 from frame 2.
    file.resize(10000);
    const auto picture = test::LoadNamed<TFliInterlacePic>("a.ffli", file);
    EXPECT_EQ(picture.LoadStatus(), TLoadStatus::Truncated);
    EXPECT_EQ(picture.IndexMap().Value(10, 11), MixOfColours(2, 0));  // frame 2's banks are gone
}

TEST_F(TFliInterlacePicTest, ParrotSampleShowsItsPixels)
{
    test::ExpectGoldenSample<TFliInterlacePic>("ffli", "dlph__parrot_3aff.ffli",
                                               {{100, 50, 12, 8},
                                                {200, 100, 9, 2},
                                                {160, 0, 11, 11},
                                                {300, 199, 0, 9},
                                                {40, 120, 12, 12},
                                                {250, 30, 12, 11},
                                                {64, 64, 15, 10}});
}

// Pixel Perfect: cell 41, line 3 in both frames.
TBytes PixelPerfectMemory()
{
    TBytes file(kPixelPerfectSize, 0);
    // Both frames share the background and the colour RAM but have their own banks and bitmaps.
    // Frame 2 holds the pairs in reverse order, so x = 8 mixes pair 00 of frame 1 with pair 11 of
    // frame 2: colours 6 and 7.
    file[17281] = 6;  // background
    file[2 + 41] = 7;
    file[1026 + 3 * 1024 + 41] = 0x2E;
    file[9218 + 8 * 41 + 3] = 0b0001'1011;
    file[17410 + 3 * 1024 + 41] = 0x53;
    file[25602 + 8 * 41 + 3] = 0b1110'0100;
    return file;
}

// Pixel Perfect's packer: $10 $10 $10, the escape, then every byte as a literal or (the escape
// and runs of zeros) as escape, count - 1, value.
TBytes PixelPerfectPacked(const TBytes& file, std::uint8_t escape)
{
    TBytes packed{file[0], file[1], 0x10, 0x10, 0x10, escape};
    for (std::size_t i = 2; i < file.size();) {
        // A run stops at 256 because its count is stored less one and must fit a byte: 256 becomes
        // 255.
        std::size_t run = 1;
        while (i + run < file.size() && file[i + run] == file[i] && run < 256) ++run;
        // The code takes three bytes, so it pays only from four equal bytes on. The escape byte
        // must be coded even when it stands alone, as escape, 0, escape, or the reader would take
        // it for the start of a run.
        if (run > 3 || file[i] == escape) {
            packed.insert(packed.end(), {escape, static_cast<std::uint8_t>(run - 1), file[i]});
            i += run;
        } else {
            packed.push_back(file[i++]);
        }
    }
    return packed;
}

const std::uint8_t kPixelPerfectLine[] = {MixOfColours(6, 7), MixOfColours(2, 3), MixOfColours(14, 5), MixOfColours(7, 6)};

TEST_F(TFliInterlacePicTest, PixelPerfectRawAndPackedShowTheSameFrames)
{
    const TBytes raw = PixelPerfectMemory();
    const auto plain = test::LoadNamed<TFliInterlacePic>("a.pp", raw);
    EXPECT_EQ(plain.LoadStatus(), TLoadStatus::Ok);
    for (int x = 0; x < 8; ++x) EXPECT_EQ(plain.IndexMap().Value(8 + x, 11), kPixelPerfectLine[x / 2]) << x;

    // 0xE1 does not occur in the raw data, so here it only ever introduces runs.
    const auto packed = test::LoadNamed<TFliInterlacePic>("a.ppp", PixelPerfectPacked(raw, 0xE1));
    EXPECT_EQ(packed.LoadStatus(), TLoadStatus::Ok);
    EXPECT_EQ(packed.IndexMap(), plain.IndexMap());
}

TEST_F(TFliInterlacePicTest, PixelPerfectPackedMustEndWithThePicture)
{
    TBytes packed = PixelPerfectPacked(PixelPerfectMemory(), 0xE1);
    packed.push_back(0x42);
    EXPECT_EQ(test::LoadNamed<TFliInterlacePic>("a.pp", packed).LoadStatus(), TLoadStatus::Truncated);
    // Half of the 418 bytes is 209: the data then ends among the zeros that follow frame 1's
    // bitmap byte, before the background and all of frame 2.
    packed.resize(packed.size() / 2);
    const auto cut = test::LoadNamed<TFliInterlacePic>("a.pp", packed);
    EXPECT_EQ(cut.LoadStatus(), TLoadStatus::Truncated);
    // The mask keeps the high nibble, frame 1's colour 2. Pair 01 does not need the lost
    // background.
    EXPECT_EQ(cut.IndexMap().Value(10, 11), kPixelPerfectLine[1] & 0xF0);  // frame 2 lost
}

TEST_F(TFliInterlacePicTest, PixelPerfectMove1ShiftsTheSecondFrame)
{
    const TBytes raw = PixelPerfectMemory();
    const TByteMap shown = test::LoadNamed<TFliInterlacePic>("a.pp", raw).IndexMap();
    UseOptions(true, 0);
    test::ExpectSecondFrameOneRight(shown, test::LoadNamed<TFliInterlacePic>("a.pp", raw).IndexMap());
}

TEST_F(TFliInterlacePicTest, UnknownNamesAreUnrecognisedAndDamageNeverCrashes)
{
    // The content is a valid Flash FLI file. Only the extension is unknown, and that alone makes
    // the load fail.
    EXPECT_EQ(test::LoadNamed<TFliInterlacePic>("a.bin", FlashFliFile()).LoadStatus(), TLoadStatus::Unrecognised);
    test::ExpectRobust<TFliInterlacePic>("a.ffli", FlashFliFile());
    test::ExpectRobust<TFliInterlacePic>("a.ppp", PixelPerfectPacked(PixelPerfectMemory(), 0xE1));
}

}  // namespace
}  // namespace velkar
