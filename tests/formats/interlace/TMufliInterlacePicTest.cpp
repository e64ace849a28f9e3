#include "formats/interlace/TMufliInterlacePic.h"

#include "../InterlaceTestSupport.h"
#include "../SpriteFliTestSupport.h"

#include <gtest/gtest.h>

#include <random>

namespace velkar {
namespace {

using test::TBytes;
using TMufliInterlacePicTest = test::TInterlaceTest;

constexpr std::size_t kFileSize = 44034;
constexpr std::size_t kFrameSize = 21762;

// A file of two frames: the first at its start, the second's offsets 2..11265 at 32770 and its
// offsets 11266..21761 at 22018.
TBytes FileOf(const TBytes& first, const TBytes& second)
{
    TBytes file(kFileSize, 0);
    std::copy(first.begin(), first.end(), file.begin());
    std::copy_n(second.begin() + 2, 11264, file.begin() + 32770);
    std::copy_n(second.begin() + 11266, 10496, file.begin() + 22018);
    return file;
}

// Each pixel the mix of what the two frames show there.
TBytes MixedReference(const TBytes& first, const TBytes& second)
{
    const TBytes a = *test::MufliReference(first);
    const TBytes b = *test::MufliReference(second);
    TBytes mixed(a.size());
    for (std::size_t i = 0; i < a.size(); ++i) mixed[i] = test::MixOfColours(a[i], b[i]);
    return mixed;
}

TEST_F(TMufliInterlacePicTest, MixesTwoMufliFramesFromTheirPlaces)
{
    std::mt19937 random(44);
    const TBytes first = test::RandomMufliFrame(random, kFrameSize);
    const TBytes second = test::RandomMufliFrame(random, kFrameSize);
    const auto picture = test::LoadNamed<TMufliInterlacePic>("a.mui", FileOf(first, second));
    EXPECT_EQ(picture.LoadStatus(), TLoadStatus::Ok);
    test::ExpectColours(picture, MixedReference(first, second), 296, 200);
    test::ExpectDrawnThroughMixTable(picture);
}

TEST_F(TMufliInterlacePicTest, ShortLongAndUnreadableFiles)
{
    std::mt19937 random(45);
    const TBytes first = test::RandomMufliFrame(random, kFrameSize);
    const TBytes second = test::RandomMufliFrame(random, kFrameSize);
    TBytes file = FileOf(first, second);

    TBytes longer = file;
    longer.push_back(0);
    EXPECT_EQ(test::LoadNamed<TMufliInterlacePic>("a.mui", longer).LoadStatus(), TLoadStatus::Unrecognised);

    // A pointer of the second frame (upper screen 7, sprite 0, at its offset 16123: the file's
    // 16123 - 11266 + 22018) naming block 340.
    TBytes unreadable = file;
    unreadable[16123 - 11266 + 22018] = 216;
    const auto black = test::LoadNamed<TMufliInterlacePic>("a.mui", unreadable);
    EXPECT_EQ(black.LoadStatus(), TLoadStatus::Unrecognised);
    EXPECT_EQ(black.IndexMap().Value(0, 0), 0);

    // Cut within the second frame's first part: frame 1 whole, frame 2 short of its start.
    file.resize(40000);
    const auto cut = test::LoadNamed<TMufliInterlacePic>("a.mui", file);
    EXPECT_EQ(cut.LoadStatus(), TLoadStatus::Truncated);
    EXPECT_EQ(cut.GetWidth(), 296);
    test::ExpectSurvivesDamage<TMufliInterlacePic>(FileOf(first, second), 331);
}

}  // namespace
}  // namespace velkar
