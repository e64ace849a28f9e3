/*
 * Builds hires interlace files in memory, loads them under a chosen name and checks the mixed
 * colour of single pixels. A layout gives CellFile the offsets at which it plants one screen byte
 * and one bitmap byte per frame, and the tests compare four neighbouring pixels with the colour
 * pairs those bits select. The name matters as well as the bytes: data accepted as a.hlf is
 * unrecognised as a.bin. Other tests cover packed data, a form without screens, a cut file and a
 * sample from disk.
 */
#include "formats/interlace/THiresInterlacePic.h"

#include "../InterlaceTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace velkar {
namespace {

using test::MixOfColours;
using test::TBytes;
using THiresInterlacePicTest = test::TInterlaceTest;

// Offsets count from the start of the file, including the two bytes ahead of the first bitmap. A
// screen holds one byte per cell, a bitmap eight.
struct TLayout {
    const char* name;
    std::size_t size;
    std::size_t firstBitmap, firstScreen, secondBitmap, secondScreen;
};
constexpr TLayout kHireslace{"a.hle", 32770, 2, 8194, 24578, 16386};
constexpr TLayout kFeniks{"a.hlf", 24578, 2, 10242, 16386, 9218};
constexpr TLayout kFeniksIe{"a.hie", 24578, 2, 10242, 16386, 9218};
// Both frames use the screen at 16386; three more bytes follow its 1000 cells (16386 + 1000 + 3 =
// 17389).
constexpr TLayout kVertical{"a.vhi", 17389, 2, 16386, 8194, 16386};

// Cell 41, line 3 (y = 11): frame 1 bits 1010 0000, frame 2 bits 0110 0000.
TBytes CellFile(const TLayout& layout, std::uint8_t firstScreen, std::uint8_t secondScreen)
{
    TBytes file(layout.size, 0);
    file[layout.firstScreen + 41] = firstScreen;
    // With kVertical this overwrites the byte set just above, so callers must pass equal values
    // there.
    file[layout.secondScreen + 41] = secondScreen;
    file[layout.firstBitmap + 8 * 41 + 3] = 0b1010'0000;
    file[layout.secondBitmap + 8 * 41 + 3] = 0b0110'0000;
    return file;
}

TEST_F(THiresInterlacePicTest, LayoutsMixTheirTwoHiresFrames)
{
    for (const TLayout& layout : {kHireslace, kFeniks, kFeniksIe}) {
        SCOPED_TRACE(layout.name);
        const auto picture = test::LoadNamed<THiresInterlacePic>(layout.name, CellFile(layout, 0x27, 0x35));
        EXPECT_EQ(picture.LoadStatus(), TLoadStatus::Ok);
        // A set bit takes the screen's high nibble, a clear bit the low one: 1010 with 0x27 gives
        // 2 7 2 7, 0110 with 0x35 gives 5 3 3 5.
        const std::uint8_t expected[] = {MixOfColours(2, 5), MixOfColours(7, 3), MixOfColours(2, 3), MixOfColours(7, 5)};
        for (int x = 0; x < 4; ++x) EXPECT_EQ(picture.IndexMap().Value(8 + x, 11), expected[x]) << x;
        EXPECT_EQ(picture.IndexMap().Value(8, 12), MixOfColours(7, 5));  // same screen, all bits clear
        test::ExpectDrawnThroughMixTable(picture);
    }
}

TEST_F(THiresInterlacePicTest, VerticalHiresSharesOneScreenRawOrPacked)
{
    TBytes raw = CellFile(kVertical, 0x27, 0x27);
    const auto plain = test::LoadNamed<THiresInterlacePic>("a.vhi", raw);
    EXPECT_EQ(plain.LoadStatus(), TLoadStatus::Ok);
    const std::uint8_t expected[] = {MixOfColours(2, 7), MixOfColours(7, 2), MixOfColours(2, 2), MixOfColours(7, 7)};
    for (int x = 0; x < 4; ++x) EXPECT_EQ(plain.IndexMap().Value(8 + x, 11), expected[x]) << x;

    // The packer's form: literal blocks of up to 256 bytes (0 n ...), runs of zeros (1 n 0).
    TBytes packed{raw[0], raw[1]};
    // The three bytes after the screen are left out of the packed data.
    for (std::size_t i = 2; i < raw.size() - 3;) {
        const std::size_t count = std::min<std::size_t>(256, raw.size() - 3 - i);
        if (std::all_of(raw.begin() + static_cast<std::ptrdiff_t>(i), raw.begin() + static_cast<std::ptrdiff_t>(i + count),
                        [](std::uint8_t b) { return b == 0; })) {
            // A full block of 256 is stored as count 0, since the cast keeps only the low eight
            // bits; the final block of 232 keeps its own count.
            packed.insert(packed.end(), {1, static_cast<std::uint8_t>(count), 0});
        } else {
            packed.insert(packed.end(), {0, static_cast<std::uint8_t>(count)});
            packed.insert(packed.end(), raw.begin() + static_cast<std::ptrdiff_t>(i), raw.begin() + static_cast<std::ptrdiff_t>(i + count));
        }
        i += count;
    }
    const auto unpacked = test::LoadNamed<THiresInterlacePic>("a.vhi", packed);
    EXPECT_EQ(unpacked.LoadStatus(), TLoadStatus::Ok);
    EXPECT_EQ(unpacked.IndexMap(), plain.IndexMap());

    packed[packed.size() / 2] = 7;  // wherever it lands, a command or a value: never a crash
    test::ExpectRobust<THiresInterlacePic>("a.vhi", packed);
}

TEST_F(THiresInterlacePicTest, InterlaceHiresEditorShowsThreeShades)
{
    TBytes file(16194, 0);
    file[2 + 8 * 41 + 3] = 0b1100'0000;
    file[8194 + 8 * 41 + 3] = 0b1010'0000;
    const auto picture = test::LoadNamed<THiresInterlacePic>("a.ihe", file);
    EXPECT_EQ(picture.LoadStatus(), TLoadStatus::Ok);
    // No screen is stored here: a set bit shows colour 0, a clear bit colour 12.
    const std::uint8_t expected[] = {MixOfColours(0, 0), MixOfColours(0, 12), MixOfColours(12, 0), MixOfColours(12, 12)};
    for (int x = 0; x < 4; ++x) EXPECT_EQ(picture.IndexMap().Value(8 + x, 11), expected[x]) << x;
}

TEST_F(THiresInterlacePicTest, ShortFilesAreFlaggedAndShownAsFarAsTheyGo)
{
    TBytes file = CellFile(kFeniks, 0x27, 0x35);
    // Both screens survive, the later one ending at 11242. Frame 2's missing bits read as clear,
    // so it shows 5 in both pixels below while frame 1 still gives 2, then 7.
    file.resize(12000);  // frame 2's bitmap is gone
    const auto picture = test::LoadNamed<THiresInterlacePic>("a.hlf", file);
    EXPECT_EQ(picture.LoadStatus(), TLoadStatus::Truncated);
    EXPECT_EQ(picture.IndexMap().Value(8, 11), MixOfColours(2, 5));
    EXPECT_EQ(picture.IndexMap().Value(9, 11), MixOfColours(7, 5));
    EXPECT_EQ(test::LoadNamed<THiresInterlacePic>("a.bin", file).LoadStatus(), TLoadStatus::Unrecognised);
    test::ExpectRobust<THiresInterlacePic>("a.hle", CellFile(kHireslace, 0x27, 0x35));
}

// The Feniks logo: frame 1's bitmap is empty (black on black), frame 2 draws the red word.
TEST_F(THiresInterlacePicTest, FeniksSampleShowsItsPixels)
{
    const auto path = test::SampleFile("hlf", "dlph__logofeniks.hlf");
    if (!std::filesystem::exists(path)) GTEST_SKIP() << "samples not present";
    THiresInterlacePic picture;
    picture.LoadFromFile(path);
    EXPECT_EQ(picture.LoadStatus(), TLoadStatus::Ok);
    struct TPixel {
        int x, y;
        std::uint8_t first, second;
    };
    for (const TPixel& p : {TPixel{9, 2, 0, 2}, TPixel{8, 0, 0, 2}, TPixel{20, 5, 0, 0}, TPixel{3, 3, 0, 2},
                            TPixel{40, 10, 0, 0}, TPixel{200, 100, 0, 0}})
        EXPECT_EQ(picture.IndexMap().Value(p.x, p.y), MixOfColours(p.first, p.second)) << p.x << "," << p.y;
    test::ExpectDrawnThroughMixTable(picture);
}

}  // namespace
}  // namespace velkar
