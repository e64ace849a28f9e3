#include "formats/interlace/TUifliPic.h"

#include "../FliTestSupport.h"
#include "../InterlaceTestSupport.h"

#include <gtest/gtest.h>

namespace velkar {
namespace {

using test::MixOfColours;
using test::TBytes;
using TUifliPicTest = test::TInterlaceTest;

// The unpacked memory image. Picture column 0 is screen column 3. Frame 1 on line 0: bitmap $80,
// bank 0 colours $52, sprite 0's second pixel set (x = 2, 3). Frame 2 on line 0: bitmap $40, bank 0
// colours $31; its sprite 11 (row 1, column 5) has its first pixel set (x = 240, y = 21). All sprites
// take colour 14.
TBytes Image()
{
    TBytes image(32576, 0);
    image[8192 + 8 * 3] = 0x80;
    image[3] = 0x52;
    image[4096] = 0x40;
    image[4080] = 0x0E;
    image[16384 + 8192 + 8 * 3] = 0x40;
    image[16384 + 3] = 0x31;
    image[16384 + 4096 + 64 * 11] = 0x80;
    return image;
}

constexpr std::uint8_t kEscape = 0x77;
constexpr std::size_t kSecondFrame = 16384;

// Backward U-RLE of image[from..to): the bytes in order, each run stored as value, count, escape so
// that reading from the end meets the escape first.
TBytes Runs(const TBytes& image, std::size_t from, std::size_t to)
{
    TBytes runs;
    for (std::size_t i = from; i < to;) {
        std::size_t end = i;
        while (end < to && image[end] == image[i] && end - i < 256) ++end;
        runs.insert(runs.end(), {image[i], static_cast<std::uint8_t>(end - i), kEscape});
        i = end;
    }
    return runs;
}

// A load address, the escape byte, then the runs of frame 1 and of frame 2 (or frame 2 alone).
TBytes PackedFile(const TBytes& image, bool withFirstFrame = true)
{
    TBytes file{0x00, 0x40, kEscape};
    if (withFirstFrame) {
        const TBytes first = Runs(image, 0, kSecondFrame);
        file.insert(file.end(), first.begin(), first.end());
    }
    const TBytes second = Runs(image, kSecondFrame, image.size());
    file.insert(file.end(), second.begin(), second.end());
    return file;
}

TEST_F(TUifliPicTest, MixesTwoUfliFramesWithTheirSprites)
{
    const auto picture = test::LoadNamed<TUifliPic>("a.uif", PackedFile(Image()));
    EXPECT_EQ(picture.LoadStatus(), TLoadStatus::Ok);
    EXPECT_EQ(picture.GetWidth(), 288);
    EXPECT_EQ(picture.GetHeight(), 200);
    struct TPixel {
        int x, y;
        std::uint8_t first, second;
        const char* why;
    };
    for (const TPixel& p : {TPixel{0, 0, 5, 1, "frame 1's set bit, frame 2's clear one"},
                            TPixel{1, 0, 2, 3, "frame 2's set bit"}, TPixel{2, 0, 14, 1, "frame 1's sprite"},
                            TPixel{3, 0, 14, 1, "its sprite pixels are two wide"},
                            TPixel{4, 0, 2, 1, "the low nibbles"}, TPixel{240, 21, 0, 14, "frame 2's sprite 11"}})
        EXPECT_EQ(picture.IndexMap().Value(p.x, p.y), MixOfColours(p.first, p.second)) << p.why;
    test::ExpectDrawnThroughMixTable(picture);
}

TEST_F(TUifliPicTest, ShortAndDamagedFiles)
{
    // The data are read from the end, so a file missing frame 1's runs still shows frame 2.
    const auto cut = test::LoadNamed<TUifliPic>("a.uif", PackedFile(Image(), false));
    EXPECT_EQ(cut.LoadStatus(), TLoadStatus::Truncated);
    EXPECT_EQ(cut.IndexMap().Value(0, 0), MixOfColours(0, 1));
    EXPECT_EQ(cut.IndexMap().Value(1, 0), MixOfColours(0, 3));
    EXPECT_EQ(cut.IndexMap().Value(240, 21), MixOfColours(0, 0));  // the sprite colour was in frame 1's part

    TUifliPic picture;
    picture.SetFileExtension(".uif");
    test::ExpectRobustLoads(picture, PackedFile(Image()), 288, 200);
}

}  // namespace
}  // namespace velkar
