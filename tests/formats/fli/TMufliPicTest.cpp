#include "../FliTestSupport.h"
#include "../SpriteFliTestSupport.h"
#include "formats/fli/TMufliPic.h"

#include <random>

namespace velkar {
namespace {

using test::Decoded;
using test::TBytes;

class TMufliPicTest : public test::TPictureTest {};

constexpr std::size_t kFileSize = 21826;

// A plain .muf file; offsets are file offsets. Upper screens n at 7938 + 1024 n (line 0 shows
// screen 7, line 2 screen 6, line 123 screen 2), lower ones at 1024 n - 254. Upper sprite s names
// block 134 + 16 s (at 8578 + 1024 s, screen s's unshown cells), lower sprite s block s (at 2 + 64 s).
TBytes SampleFile()
{
    TBytes file(kFileSize, 0);
    for (std::size_t screen = 0; screen < 8; ++screen)
        for (std::size_t s = 0; s < 6; ++s) file[7938 + 1024 * screen + 1017 + s] = std::uint8_t(10 + 16 * s);
    for (std::size_t screen = 0; screen < 4; ++screen)
        for (std::size_t s = 0; s < 6; ++s) file[1024 * screen + 1017 + s - 254] = std::uint8_t(132 + s);
    // Line 0 (row 0 of the colour tables, sprite row byte 5): screen 7 at 15106, bitmap at 16130.
    file[15109] = 0x52;          // column 0's colours
    file[16154] = 0x80;          // its first pixel set
    file[8583] = 0b0100'0000;    // sprite 0, hires: x = 2, 3
    file[770] = 0x0E;            // sprite 0's colour on line 0
    file[9607] = 0x80;           // sprite 1 (block 150): x = 48, 49
    file[9608] = 0x01;           // its second byte, in columns 8 and 9: x = 78, 79
    file[898] = 0x03;            // sprite 1's colour
    file[15145] = 0x4A;          // the last column, no sprite under it
    file[16442] = 0x40;
    // Lines 1 and 2: colour row 1, sprite row byte 8, multicolour for sprite 0.
    file[4611] = 0x02;
    file[8586] = 0b0110'1100;
    file[771] = 0x09;
    file[7923] = 0x07;           // bit pair 01
    file[7922] = 0x08;           // bit pair 11
    file[14085] = 0x61;          // line 2: screen 6, columns 0 and 1
    file[14086] = 0x61;
    // Line 123: the row counter skips to byte 0 (not 63), colour row 62.
    file[8578] = 0x80;
    file[770 + 62] = 0x06;
    // Line 128: lower screen 0 (cell 643 at 389), the lower bitmap at 8 * 643 - 254 = 4890, sprite 0's
    // block 0 from byte 6, colour row 64.
    file[389] = 0x4A;
    file[4890] = 0x20;
    file[8] = 0x80;
    file[770 + 64] = 0x0C;
    // Line 165: the row counter skips again, to byte 0 of block 0; colour row 83.
    file[2] = 0x80;
    file[770 + 83] = 0x05;
    // Line 168 takes lower screen 1 (cell 843 at 1613), where the plain order gives screen 0 (589).
    file[1613] = 0x3B;
    file[589] = 0x90;
    file[6490] = 0x80;
    return file;
}

TEST_F(TMufliPicTest, ReadsEachRuleOfThePlainLayout)
{
    const auto picture = Decoded<TMufliPic>(SampleFile());
    EXPECT_EQ(picture.LoadStatus(), TLoadStatus::Ok);
    ASSERT_EQ(picture.GetWidth(), 296);
    ASSERT_EQ(picture.GetHeight(), 200);
    test::ExpectPixelCases(picture, {
        {0, 0, 5, "set bit: high nibble, over the sprite"},
        {1, 0, 2, "clear bit, no sprite pixel: low nibble"},
        {2, 0, 14, "a sprite pixel behind a clear bit"},
        {3, 0, 14, "sprite pixels are two wide"},
        {4, 0, 2, "past it the low nibble again"},
        {48, 0, 3, "sprite 1 in its own colour"},
        {50, 0, 0, "sprite 1 clear"},
        {78, 0, 3, "a sprite byte stretched over two cell columns"},
        {288, 0, 10, "the last cell column has no sprite"},
        {289, 0, 4, "and its set bits"},
        {0, 1, 7, "an odd line takes the next colour row: multicolour, pair 01"},
        {4, 1, 9, "pair 10: the line's sprite colour"},
        {8, 1, 8, "pair 11"},
        {12, 1, 0, "pair 00: line 1's low nibble"},
        {12, 2, 1, "the same sprite row on line 2 over screen 6"},
        {0, 123, 6, "the row counter skips a byte at line 123"},
        {0, 128, 12, "the lower part's sprite block"},
        {2, 128, 4, "the lower bitmap part"},
        {3, 128, 10, "lower low nibble"},
        {0, 165, 5, "the row counter skips again at line 165"},
        {0, 168, 3, "from line 168 the lower screens step on by one"},
    });
    test::ExpectColours(picture, *test::MufliReference(SampleFile()), 296, 200);
}

// Random files with their sprite pointers inside the blocks decode as the rule says, plain and packed.
TEST_F(TMufliPicTest, RandomFilesFollowTheRulePlainAndPacked)
{
    std::mt19937 random(64);
    for (int round = 0; round < 3; ++round) {
        const TBytes file = test::RandomMufliFrame(random, kFileSize);
        const auto expected = test::MufliReference(file);
        ASSERT_TRUE(expected.has_value());
        test::ExpectColours(Decoded<TMufliPic>(file), *expected, 296, 200);

        TBytes packed{file[0], file[1], 0xC3};
        const TBytes runs = test::BackwardURleRuns(TBytes(file.begin() + 2, file.begin() + 21762), 0xC3);
        packed.insert(packed.end(), runs.begin(), runs.end());
        const auto unpacked = Decoded<TMufliPic>(packed);
        EXPECT_EQ(unpacked.LoadStatus(), TLoadStatus::Ok);
        test::ExpectColours(unpacked, *expected, 296, 200);
    }
}

// A shown sprite whose block lies outside the 340 makes the file unreadable.
TEST_F(TMufliPicTest, SpriteBlocksOutsideTheFileAreUnreadable)
{
    struct TCase {
        std::size_t pointer;
        std::uint8_t value;
        bool readable;
    };
    const TCase cases[] = {
        {15106 + 1018, 215, true},  // upper screen 7, sprite 1: block 339, the last
        {15106 + 1018, 216, false},
        {763 + 3, 132, true},  // lower screen 0, sprite 3: block 0
        {763 + 3, 131, false},
    };
    for (const TCase& c : cases) {
        TBytes file = SampleFile();
        file[c.pointer] = c.value;
        const auto picture = Decoded<TMufliPic>(file);
        EXPECT_EQ(picture.LoadStatus(), c.readable ? TLoadStatus::Ok : TLoadStatus::Unrecognised) << c.pointer;
        EXPECT_EQ(picture.GetWidth(), c.readable ? 296 : 0);
    }
}

TEST_F(TMufliPicTest, ShortPackedFilesShowWhatTheyHold)
{
    EXPECT_EQ(Decoded<TMufliPic>(TBytes(5, 0)).LoadStatus(), TLoadStatus::Unrecognised);
    // Packed data that end early: the last bytes are there, the start (the lower screens and their
    // pointers) is not; its sprites show nothing.
    const TBytes file = SampleFile();
    TBytes packed{0x00, 0x20, 0xC3};
    const TBytes runs = test::BackwardURleRuns(TBytes(file.begin() + 2000, file.begin() + 21762), 0xC3);
    packed.insert(packed.end(), runs.begin(), runs.end());
    const auto cut = Decoded<TMufliPic>(packed);
    EXPECT_EQ(cut.LoadStatus(), TLoadStatus::Truncated);
    ASSERT_EQ(cut.GetWidth(), 296);
    EXPECT_EQ(cut.IndexMap().Value(0, 0), 5);
    EXPECT_EQ(cut.IndexMap().Value(2, 0), 0);  // sprite 0's colour lay in the lost part

    test::ExpectSurvivesDamage<TMufliPic>(packed, 97);
    test::ExpectSurvivesDamage<TMufliPic>(file, 97);
}

TEST_F(TMufliPicTest, RegisteredForMufAndMup)
{
    TPictureRegistry registry;
    RegisterBuiltInFormats(registry);
    EXPECT_EQ(registry.Find("x.muf")->className, "TMufliPic");
    EXPECT_EQ(registry.Find("X.MUP")->className, "TMufliPic");
    EXPECT_EQ(registry.Find("x.mup")->description, "MUFLI Editor (packed)");
}

}  // namespace
}  // namespace velkar
