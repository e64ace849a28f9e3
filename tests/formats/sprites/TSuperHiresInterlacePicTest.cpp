#include "formats/sprites/TSuperHiresInterlacePic.h"

#include "../FliTestSupport.h"
#include "../InterlaceTestSupport.h"
#include "formats/bitmap/TImageSystemPic.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace velkar {
namespace {

using test::MixOfColours;
using test::TBytes;
using TSuperHiresInterlacePicTest = test::TInterlaceTest;

struct TPixel {
    int x, y;
    std::uint8_t first, second;  // C64 colours of the two frames
    const char* why;
};

void ExpectPixels(const TGraphic& picture, const std::vector<TPixel>& pixels)
{
    for (const TPixel& p : pixels)
        EXPECT_EQ(picture.IndexMap().Value(p.x, p.y), MixOfColours(p.first, p.second)) << p.why;
}

// The editors' packer: byte 2 not 0, then literal blocks of up to 127 bytes, runs of up to 127
// zeros.
TBytes PackedPRle(const TBytes& raw, std::size_t end)
{
    TBytes packed(raw.begin(), raw.begin() + 3);
    for (std::size_t i = 3; i < end;) {
        std::size_t zeros = 0;
        while (i + zeros < end && zeros < 127 && raw[i + zeros] == 0) ++zeros;
        if (zeros > 2) {
            packed.insert(packed.end(), {static_cast<std::uint8_t>(128 + zeros), 0});
            i += zeros;
            continue;
        }
        const std::size_t count = std::min<std::size_t>(127, end - i);
        packed.push_back(static_cast<std::uint8_t>(count));
        packed.insert(packed.end(), raw.begin() + static_cast<std::ptrdiff_t>(i),
                      raw.begin() + static_cast<std::ptrdiff_t>(i + count));
        i += count;
    }
    packed[2] = 1;
    return packed;
}

// Cell (1, 1), line 3 (y = 11) of a shi file: red on yellow; frame 1 sets x = 8, frame 2 x = 9;
// frame 1's front sprite covers x = 10, its back sprite x = 8 (hidden: the bitmap bit is set) and
// x = 11. Frame 2's front sprite in sprite row 1, column 1 sets (24, 21).
TBytes ShiFile()
{
    TBytes file(15355, 0);
    file[15043 + 12 + 1] = 0x27;
    file[3 + 8 * 12 + 8 + 3] = 0b1000'0000;
    file[2403 + 8 * 12 + 8 + 3] = 0b0100'0000;
    file[4803 + 3 * 11 + 1] = 0b0010'0000;
    file[5059 + 3 * 11 + 1] = 0b1001'0000;
    file[9923 + 512 + 64] = 0b1000'0000;
    file[15343] = 6;
    file[15344] = 5;
    file[15347] = 14;
    return file;
}

const std::vector<TPixel> kShiPixels{
    {8, 11, 2, 7, "a set bit shows the high nibble over a back sprite"},
    {9, 11, 7, 2, "frame 2's set bit"},
    {10, 11, 6, 7, "the front sprite covers the bitmap"},
    {11, 11, 14, 7, "the back sprite shows where the bit is clear"},
    {12, 11, 7, 7, "no sprite: the low nibble"},
    {24, 21, 0, 5, "frame 2's second sprite row and column, with that column's colour"},
};

TEST_F(TSuperHiresInterlacePicTest, ShiMixesBitmapsAndBothSpriteLayersRawOrPacked)
{
    const TBytes raw = ShiFile();
    const auto plain = test::LoadNamed<TSuperHiresInterlacePic>("a.shi", raw);
    EXPECT_EQ(plain.LoadStatus(), TLoadStatus::Ok);
    EXPECT_EQ(plain.GetWidth(), 96);
    EXPECT_EQ(plain.GetHeight(), 200);
    ExpectPixels(plain, kShiPixels);
    test::ExpectDrawnThroughMixTable(plain);

    const TBytes packed = PackedPRle(raw, 15355);
    ASSERT_NE(packed[2], 0);
    const auto unpacked = test::LoadNamed<TSuperHiresInterlacePic>("a.SHI", packed);
    EXPECT_EQ(unpacked.LoadStatus(), TLoadStatus::Ok);
    EXPECT_EQ(unpacked.IndexMap(), plain.IndexMap());
}

// Cell (2, 0), line 0 of an esh file (x = 16..23): screen $3E; frame 1 sets x = 16, its sprite
// x = 17; frame 2's sprite in column 7 (x = 168) takes column 7's colour.
TEST_F(TSuperHiresInterlacePicTest, EshMixesBitmapsAndOneSpriteLayer)
{
    TBytes file(20454, 0);
    file[19843 + 2] = 0x3E;
    file[3 + 16] = 0b1000'0000;
    file[9603 + 2] = 0b1100'0000;
    file[14723 + 7 * 64] = 0b1000'0000;
    file[20443 + 0] = 1;
    file[20443 + 7] = 13;
    const auto picture = test::LoadNamed<TSuperHiresInterlacePic>("a.esh", file);
    EXPECT_EQ(picture.LoadStatus(), TLoadStatus::Ok);
    EXPECT_EQ(picture.GetWidth(), 192);
    ExpectPixels(picture, {{16, 0, 3, 14, "set bit over the sprite: the high nibble"},
                           {17, 0, 1, 14, "the sprite where the bit is clear"},
                           {168, 0, 0, 13, "frame 2's sprite, column 7's colour"},
                           {18, 0, 14, 14, "the low nibble"}});
    const auto packed = test::LoadNamed<TSuperHiresInterlacePic>("a.esh", PackedPRle(file, 20452));
    EXPECT_EQ(packed.IndexMap(), picture.IndexMap());
}

TEST_F(TSuperHiresInterlacePicTest, ShortLongAndDamagedFiles)
{
    const TBytes raw = ShiFile();
    const auto shortRaw = test::LoadNamed<TSuperHiresInterlacePic>("a.shi", TBytes(raw.begin(), raw.begin() + 15347));
    EXPECT_EQ(shortRaw.LoadStatus(), TLoadStatus::Truncated);
    ExpectPixels(shortRaw, {{8, 11, 2, 7, "the bitmaps and the screen are there"},
                            {10, 11, 6, 7, "so are the front colours"},
                            {11, 11, 0, 7, "the back colours are gone"}});

    TBytes packed = PackedPRle(raw, 15355);
    packed.resize(packed.size() / 2);
    EXPECT_EQ(test::LoadNamed<TSuperHiresInterlacePic>("a.shi", packed).LoadStatus(), TLoadStatus::Truncated);

    TBytes longer = raw;
    longer.push_back(0);
    const auto tooLong = test::LoadNamed<TSuperHiresInterlacePic>("a.shi", longer);
    EXPECT_EQ(tooLong.LoadStatus(), TLoadStatus::Unrecognised);
    EXPECT_TRUE(test::AllZero(tooLong.IndexMap()));
    EXPECT_EQ(test::LoadNamed<TSuperHiresInterlacePic>("a.bin", raw).LoadStatus(), TLoadStatus::Unrecognised);

    TSuperHiresInterlacePic picture;
    picture.SetFileExtension(".shi");
    test::ExpectRobustLoads(picture, PackedPRle(raw, 15355), 96, 200);
}

// A 30738-byte .ish file: block 1 at 2, block 2 at 15370.
TBytes IshFile()
{
    TBytes file(30738, 0);
    for (const std::size_t block : {std::size_t{2}, std::size_t{15370}}) {
        file[block + 13312 + 1] = 0x27;     // character column 1, every row
        file[block + 15360] = 10;           // back sprites of column 0
        file[block + 15364] = 11;           // front sprites of column 0
    }
    file[2 + 320 + 8 + 1] = 0b1000'0000;             // frame 1, (8, 9) set
    file[2 + 8192 + 3 * 9 + 1] = 0b1100'0000;        // frame 1 back sprite (8, 9), (9, 9)
    file[15370 + 10752 + 3 * 9 + 1] = 0b0010'0000;   // frame 2 front sprite (10, 9)
    return file;
}

TEST_F(TSuperHiresInterlacePicTest, InterlacedIshOpensThroughTheImageSystemClass)
{
    TImageSystemPic picture;
    picture.LoadNamedStream("a.ish", IshFile());
    EXPECT_EQ(picture.LoadStatus(), TLoadStatus::Ok);
    ASSERT_NE(picture.ReadAs(), nullptr);
    EXPECT_STREQ(picture.ReadAs()->ClassName(), "TSuperHiresInterlacePic");
    EXPECT_EQ(picture.GetWidth(), 96);
    EXPECT_EQ(picture.GetHeight(), 200);
    ExpectPixels(picture, {{8, 9, 2, 7, "set bit over the back sprite"},
                           {9, 9, 10, 7, "the back sprite's colour where the bit is clear"},
                           {10, 9, 7, 11, "frame 2's front sprite"},
                           {8, 0, 7, 7, "the column's colour on every row"}});
    test::ExpectDrawnThroughMixTable(picture);
    std::vector<std::uint8_t> saved{1};
    picture.SaveToStream(saved);
    EXPECT_TRUE(saved.empty());

    // The same object then reads a hires Image System file exactly as before.
    TBytes hires(9194, 0);
    hires[2] = 0b1000'0000;
    hires[8194] = 0x16;
    picture.LoadNamedStream("b.ish", hires);
    EXPECT_EQ(picture.ReadAs(), nullptr);
    EXPECT_EQ(picture.GetWidth(), 320);
    EXPECT_EQ(picture.IndexMap().Value(0, 0), 1);
    EXPECT_EQ(picture.IndexMap().Value(1, 0), 6);
    picture.SaveToStream(saved);
    EXPECT_EQ(saved, hires);
}

// A sif frame: the escape, then the unpacked bytes in order, each run stored as value, count,
// escape (read from the end, the escape comes first); the word before it holds the length + 37890.
TBytes SifFrame(const TBytes& image, std::size_t from)
{
    constexpr std::uint8_t kEscape = 0xFE;
    TBytes packed{kEscape};
    for (std::size_t i = from; i < from + 8176;) {
        std::size_t end = i;
        while (end < from + 8176 && image[end] == image[i] && end - i < 256) ++end;
        packed.insert(packed.end(), {image[i], static_cast<std::uint8_t>(end - i), kEscape});
        i = end;
    }
    const std::size_t word = packed.size() + 37890;
    packed.insert(packed.begin(), {static_cast<std::uint8_t>(word & 0xFF), static_cast<std::uint8_t>(word >> 8)});
    return packed;
}

// Line 5, x = 8..15 (12 bytes to a line): frame 1 sets x = 8 on red/yellow, its front plane x = 10,
// its back plane x = 8 and 11; frame 2 shows green/light green there, its front plane (50, 100).
TBytes SifFile()
{
    TBytes image(2 * 8176, 0);
    image[4096 + 5 * 12 + 1] = 0b1000'0000;
    image[6144 + 5 * 12 + 1] = 0x27;
    image[0 + 5 * 12 + 1] = 0b0010'0000;
    image[2048 + 5 * 12 + 1] = 0b1001'0000;
    image[8176 + 6144 + 5 * 12 + 1] = 0x5D;
    image[8176 + 100 * 12 + 6] = 0b0010'0000;
    TBytes file = SifFrame(image, 0);
    const TBytes second = SifFrame(image, 8176);
    file.insert(file.end(), second.begin(), second.end());
    file.insert(file.end(), {6, 14, 1, 2});  // front and back colours of frame 1, then of frame 2
    return file;
}

TEST_F(TSuperHiresInterlacePicTest, SifUnpacksBothFramesWithTheirLayers)
{
    const TBytes file = SifFile();
    const auto picture = test::LoadNamed<TSuperHiresInterlacePic>("a.sif", file);
    EXPECT_EQ(picture.LoadStatus(), TLoadStatus::Ok);
    EXPECT_EQ(picture.GetWidth(), 96);
    EXPECT_EQ(picture.GetHeight(), 167);
    ExpectPixels(picture, {{8, 5, 2, 13, "set bit over the back layer"},
                           {9, 5, 7, 13, "the low nibbles"},
                           {10, 5, 6, 13, "frame 1's front layer"},
                           {11, 5, 14, 13, "frame 1's back layer where the bit is clear"},
                           {50, 100, 0, 1, "frame 2's front layer in its own colour"}});

    // Frame 2 cut short: frame 1 and the colours' place stay, frame 2 is black.
    TBytes cut(file.begin(), file.end() - 10);
    const auto shortFile = test::LoadNamed<TSuperHiresInterlacePic>("a.sif", cut);
    EXPECT_EQ(shortFile.LoadStatus(), TLoadStatus::Truncated);
    EXPECT_EQ(shortFile.IndexMap().Value(8, 5), MixOfColours(2, 0));

    TBytes longer = file;
    longer.push_back(0);
    EXPECT_EQ(test::LoadNamed<TSuperHiresInterlacePic>("a.sif", longer).LoadStatus(), TLoadStatus::Unrecognised);
    TBytes badWord = file;
    badWord[1] = 0x10;  // a length word below 37890
    EXPECT_EQ(test::LoadNamed<TSuperHiresInterlacePic>("a.sif", badWord).LoadStatus(), TLoadStatus::Unrecognised);

    // Any cut or damaged file ends in a picture of its own size, never a crash.
    for (std::size_t length = 0; length <= file.size(); length += 7) {
        TBytes damaged(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(length));
        if (!damaged.empty() && length < file.size()) damaged.back() ^= 0x5A;
        const auto loaded = test::LoadNamed<TSuperHiresInterlacePic>("a.sif", damaged);
        ASSERT_EQ(loaded.Picture().Width(), loaded.IndexMap().Width()) << length;
        if (loaded.LoadStatus() != TLoadStatus::Unrecognised) {
            ASSERT_EQ(loaded.GetHeight(), 167) << length;
        }
    }
}

}  // namespace
}  // namespace velkar
