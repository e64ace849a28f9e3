#include "../FliTestSupport.h"
#include "../SpriteFliTestSupport.h"
#include "formats/fli/TXfliPic.h"

#include <random>

namespace velkar {
namespace {

using test::Decoded;
using test::TBytes;

class TXfliPicTest : public test::TPictureTest {};

constexpr std::size_t kImageSize = 16192;
constexpr std::uint8_t kEscape = 0xE7;

// The file: a load address, the escape byte, the image in backward runs.
TBytes PackedFile(const TBytes& image)
{
    TBytes file{0x00, 0x40, kEscape};
    const TBytes runs = test::BackwardURleRuns(image, kEscape);
    file.insert(file.end(), runs.begin(), runs.end());
    return file;
}

// The unpacked image; offsets into it.
TBytes SampleImage()
{
    TBytes image(kImageSize, 0);
    image[8174] = 0x07;  // register 1: bit pair 01
    image[8175] = 0x08;  // register 2: bit pair 11
    image[8176] = 0x09;  // register 3: sprite 0
    image[8177] = 0x0E;  // register 4: sprite 1
    // Line 0: screen 7, cell 16; bitmap line 1 of cell 16; sprites 228 and 229, row 0.
    image[7184] = 0x52;
    image[8321] = 0x80;
    image[64 * 228] = 0b0110'1100;
    image[64 * 229] = 0x80;
    // Line 1: screen 0; sprite 239 row 0 is clear.
    image[16] = 0x31;
    image[8322] = 0x40;
    // Line 2 (sprite 30, row 1) and line 3 (sprite 129, row 1): sprite 1's pair 10 at x = 26, 27.
    image[64 * 30 + 3] = 0x20;
    image[64 * 129 + 3] = 0x20;
    image[988] = 0x04;  // before line 3: register 4 ...
    image[960] = 0x03;  // ... takes colour 3
    // Line 7 shows cell row 1 from screen 6.
    image[6200] = 0x4A;
    image[8640] = 0x80;
    // Lines 57 and 59: sprite 0's pair 01; before line 59 the second table (t = 1024) sets register 1.
    image[64 * 239 + 21] = 0x40;
    image[64 * 128 + 24] = 0x40;
    image[988 + 1024] = 0x01;
    image[960 + 1024] = 0x0D;
    return image;
}

// The rule pixel by pixel over the image's offsets.
TBytes ReferencePicture(const TBytes& u)
{
    static const int sprites[8][8] = {
        {228, 229, 233, 234, 235, 236, 237, 238}, {239, 240, 241, 242, 243, 246, 247, 248},
        {14, 30, 46, 62, 78, 94, 110, 126},       {128, 129, 133, 134, 138, 139, 143, 144},
        {148, 149, 153, 154, 158, 159, 163, 164}, {168, 169, 173, 174, 178, 179, 183, 184},
        {188, 189, 193, 194, 198, 199, 203, 204}, {208, 209, 213, 214, 218, 219, 223, 224}};
    std::array<int, 16> r{};
    for (int i = 1; i <= 10; ++i) r[std::size_t(i)] = u[std::size_t(8173 + i)];
    TBytes picture;
    for (int y = 0; y < 167; ++y) {
        if (y >= 3 && y % 2 == 1) {
            const int k = (y - 3) / 2;
            const int t = 1024 * (k / 28) + k % 28;
            r[u[std::size_t(988 + t)] & 15] = u[std::size_t(960 + t)];
        }
        for (int x = 0; x < 192; ++x) {
            const int o = ((y + 1) / 8) * 40 + 16 + x / 8;
            const int c = u[std::size_t(1024 * ((y - 1) & 7) + o)];
            int colour = c & 15;
            if ((u[std::size_t(8192 + 8 * o + (y + 1) % 8)] >> (7 - x % 8)) & 1) {
                colour = c >> 4;
            } else {
                const int s = (x / 8) / 3;
                const int n = sprites[y % 8][s];
                const int pair = (u[std::size_t(64 * n + 3 * ((y / 2) % 21) + (x / 8) % 3)] >> (6 - (x & 6))) & 3;
                colour = pair == 1 ? r[1] : pair == 2 ? r[std::size_t(3 + s)] : pair == 3 ? r[2] : colour;
            }
            picture.push_back(std::uint8_t(colour & 15));
        }
    }
    return picture;
}

TEST_F(TXfliPicTest, ReadsEachRule)
{
    const auto picture = Decoded<TXfliPic>(PackedFile(SampleImage()));
    EXPECT_EQ(picture.LoadStatus(), TLoadStatus::Ok);
    ASSERT_EQ(picture.GetWidth(), 192);
    ASSERT_EQ(picture.GetHeight(), 167);
    test::ExpectPixelCases(picture, {
        {0, 0, 5, "set bit: high nibble of screen 7"},
        {1, 0, 7, "a multicolour sprite line: pair 01 behind a clear bit"},
        {2, 0, 9, "pair 10: sprite 0's register"},
        {4, 0, 8, "pair 11"},
        {6, 0, 2, "pair 00: the low nibble"},
        {24, 0, 14, "sprite 1's register"},
        {1, 1, 3, "line 1 takes screen 0 and the next bitmap line"},
        {0, 1, 1, "its sprite row is clear"},
        {26, 2, 14, "sprite 1 before the register changes"},
        {26, 3, 3, "an odd line changes a colour register"},
        {0, 7, 4, "line 7 shows the next cell row"},
        {1, 7, 10, "its low nibble"},
        {0, 57, 7, "register 1 before line 59"},
        {0, 59, 13, "the second table changes it"},
    });
    test::ExpectColours(picture, ReferencePicture(SampleImage()), 192, 167);
}

TEST_F(TXfliPicTest, RandomFilesFollowTheRule)
{
    std::mt19937 random(167);
    for (int round = 0; round < 3; ++round) {
        TBytes image(kImageSize);
        for (std::uint8_t& byte : image) byte = std::uint8_t(random());
        test::ExpectColours(Decoded<TXfliPic>(PackedFile(image)), ReferencePicture(image), 192, 167);
    }
}

TEST_F(TXfliPicTest, ShortAndDamagedFiles)
{
    // The runs are read from the end: without the first ones the image's start stays black.
    TBytes image = SampleImage();
    TBytes packed = PackedFile(image);
    packed.erase(packed.begin() + 3, packed.begin() + 3 + 3 * 12);
    const auto cut = Decoded<TXfliPic>(packed);
    EXPECT_EQ(cut.LoadStatus(), TLoadStatus::Truncated);
    ASSERT_EQ(cut.GetWidth(), 192);
    EXPECT_EQ(cut.IndexMap().Value(0, 0), 5);  // screen 7 and the bitmap are there
    EXPECT_EQ(cut.IndexMap().Value(1, 1), 0);  // screen 0 is not

    TXfliPic picture;
    test::ExpectRobustLoads(picture, PackedFile(image), 192, 167);
}

TEST_F(TXfliPicTest, RegisteredForXfl)
{
    TPictureRegistry registry;
    RegisterBuiltInFormats(registry);
    EXPECT_EQ(registry.Find("x.XFL")->className, "TXfliPic");
    EXPECT_EQ(registry.Find("x.xfl")->description, "X-FLI Editor");
}

}  // namespace
}  // namespace velkar
