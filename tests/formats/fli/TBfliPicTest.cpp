/*
 * Tests TBfliPic on 320 by 400 pictures made of two 200-line halves, each with its own banks and
 * bitmap but sharing one colour RAM. SampleFile places a few bytes by C64 address through At, and
 * ExpectedPixel works out independently of the decoder what a position must show, for both the
 * made-up file and the real samples. Both helpers use the same addresses, so a change to the
 * layout has to be made in both.
 */
#include "formats/fli/TBfliPic.h"

#include <algorithm>

#include "../FliTestSupport.h"
#include "formats/RegisterBuiltInFormats.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace velkar {
namespace {

using test::TBytes;

// Two load address bytes plus the memory from $3BFF to $BFFF, which is 33793 bytes.
constexpr std::size_t kBfliSize = 33795;

// The file offset of a C64 address in a BFLI file.
constexpr std::size_t At(std::size_t address) { return 2 + address - 0x3BFF; }

// What the C64 shows at (x, y) of a BFLI file, from the layout: the lower half's cells sit 24 cells
// early, wrapping around inside colour RAM, banks and bitmap.
std::uint8_t ExpectedPixel(const TBytes& file, int x, int y)
{
    const bool lower = y >= 200;
    const int row = y % 200;
    // Row 200, column 0 gives cell -24, hence slot 1000 and bitmap offset 8000, which is address
    // $BF40.
    const int cell = 40 * (row / 8) + x / 8 - (lower ? 24 : 0);
    // 1024 is added first because the C++ remainder of a negative number is never positive, and a
    // negative value would turn into a huge index in the cast.
    const auto slot = static_cast<std::size_t>((cell + 1024) % 1024);
    const auto bitmapOffset = static_cast<std::size_t>((8 * cell + 8192) % 8192 + row % 8);
    const std::size_t banks = lower ? 0x8000 : 0x4000;
    const std::size_t bitmap = lower ? 0xA000 : 0x6000;
    // Two bits cover two pixels: x % 8 = 5 gives a shift of 6 - 4 = 2, so columns 4 and 5 both
    // read bits 3 and 2.
    const std::uint8_t bits = (file[At(bitmap) + bitmapOffset] >> (6 - (x % 8) / 2 * 2)) & 3;
    const std::uint8_t screen = file[At(banks) + 1024 * static_cast<std::size_t>(row % 8) + slot];
    // Both halves read the same colour RAM: cell 24 of the lower half shares slot 0 with cell 0 of
    // the upper half.
    const std::uint8_t colourRam = file[At(0x3C00) + slot] & 15;
    return bits == 0 ? 0 : bits == 1 ? screen >> 4 : bits == 2 ? screen & 15 : colourRam;
}

TBytes SampleFile()
{
    TBytes file(kBfliSize, 0);
    file[0] = 0xFF;
    file[1] = 0x3B;
    // Upper half, cell 0, line 0.
    file[At(0x3C00)] = 0x04;
    file[At(0x4000)] = 0x12;
    file[At(0x6000)] = 0b00'01'10'11;
    // Lower half, cell 0 (row 200), line 2: bitmap from $BF40, colour RAM and screen from slot 1000.
    file[At(0xBF40) + 2] = 0b11'01'10'00;
    file[At(0x3C00) + 1000] = 0x0D;
    // Bank 2, slot 1000: with the bitmap pairs 11, 01, 10 and 00 this gives 13, 9, 10 and 0 at row
    // 202.
    file[At(0x8000) + 2 * 1024 + 1000] = 0x9A;
    // Lower half, cell 24 (row 200, column 24), line 0: bitmap from $A000, slot 0.
    file[At(0xA000)] = 0b01'01'01'01;
    file[At(0x8000)] = 0x60;
    return file;
}

class TBfliPicTest : public test::TFliFormatTest {};

TEST_F(TBfliPicTest, BothHalvesWithTheLowerHalfWrappedAround)
{
    const TBytes file = SampleFile();
    TBfliPic picture;
    picture.LoadFromStream(file);
    EXPECT_EQ(picture.LoadStatus(), TLoadStatus::Ok);
    EXPECT_EQ(picture.GetWidth(), 320);
    EXPECT_EQ(picture.GetHeight(), 400);
    const TByteMap& map = picture.IndexMap();
    ASSERT_EQ(map.Height(), 400);
    const std::uint8_t upper[] = {0, 1, 2, 4};
    const std::uint8_t lowerCell0[] = {13, 9, 10, 0};
    for (int pair = 0; pair < 4; ++pair) {
        EXPECT_EQ(map.Value(2 * pair, 0), upper[pair]) << pair;
        EXPECT_EQ(map.Value(2 * pair + 1, 202), lowerCell0[pair]) << pair;
        EXPECT_EQ(map.Value(192 + 2 * pair, 200), 6) << pair;
    }
    EXPECT_EQ(map.Value(192, 0), 0);  // the upper half's cell 24 is empty
    EXPECT_EQ(picture.Picture().Pixel(0, 202), ColourOfIndex(LoadDefaultPaletteTable(), 13));
    for (int y : {0, 200, 202})
        for (int x = 0; x < 320; ++x) ASSERT_EQ(map.Value(x, y), ExpectedPixel(file, x, y)) << x << "," << y;
}

TEST_F(TBfliPicTest, AnyOtherSizeOrLoadAddressShowsBlack)
{
    TByteMap black(320, 400);
    TBytes file = SampleFile();
    TBytes longer = file;
    longer.push_back(0);
    TBytes moved = file;
    moved[0] = 0x00;
    moved[1] = 0x3C;
    // One byte less, one byte more, load address $3C00 and an empty file.
    for (const TBytes& bytes : {TBytes(file.begin(), file.end() - 1), longer, moved, TBytes{}}) {
        TBfliPic picture;
        picture.LoadFromStream(bytes);
        EXPECT_EQ(picture.LoadStatus(), TLoadStatus::Unrecognised);
        EXPECT_FALSE(picture.GetEmpty());
        EXPECT_EQ(picture.GetWidth(), 320);
        EXPECT_EQ(picture.GetHeight(), 400);
        EXPECT_EQ(picture.IndexMap(), black);
    }
}

TEST_F(TBfliPicTest, RegisteredLastForBflAndBfli)
{
    TPictureRegistry registry;
    RegisterBuiltInFormats(registry);
    // The last of the original rows; only formats with other extensions follow.
    const auto& formats = registry.Formats();
    const auto bfli = std::find_if(formats.begin(), formats.end(), [](const auto& f) { return f.extension == "bfli"; });
    // The check below starts at bfli + 1, which is only valid if bfli is not the end.
    ASSERT_NE(bfli, formats.end());
    EXPECT_TRUE(std::none_of(bfli + 1, formats.end(), [](const auto& f) { return f.className == "TBfliPic"; }));
    for (const char* name : {"x.bfl", "X.BFLI"}) {
        ASSERT_NE(registry.Find(name), nullptr) << name;
        EXPECT_EQ(registry.Find(name)->className, "TBfliPic");
        EXPECT_EQ(registry.Find(name)->description, "BFLI");
    }
    TBfliPic picture;
    TBytes stream{1};
    picture.SaveToStream(stream);
    EXPECT_TRUE(stream.empty());
}

TEST_F(TBfliPicTest, SurvivesEveryTruncationAndFlippedBytes)
{
    TBfliPic picture;
    test::ExpectRobustLoads(picture, SampleFile(), 320, 400);
}

TEST_F(TBfliPicTest, RealSamples)
{
    const auto folder = test::SamplesDir() / "bfli";
    if (!std::filesystem::exists(folder)) GTEST_SKIP() << "no samples";
    for (const char* name : {"dlph__b5ad.bfli", "dlph__test.bfli"}) {
        SCOPED_TRACE(name);
        const TBytes file = test::ReadBytes(folder / name);
        TBfliPic picture;
        picture.LoadFromFile(folder / name);
        EXPECT_EQ(picture.LoadStatus(), TLoadStatus::Ok);
        EXPECT_EQ(picture.GetWidth(), 320);
        EXPECT_EQ(picture.GetHeight(), 400);
        int coloured = 0;
        // Steps of 3 and 9 share no factor with 8, so every line and column position inside a cell
        // is sampled.
        for (int y = 0; y < 400; y += 3)
            for (int x = 0; x < 320; x += 9) {
                const std::uint8_t expected = ExpectedPixel(file, x, y);
                ASSERT_EQ(picture.IndexMap().Value(x, y), expected) << x << "," << y;
                coloured += expected != 0;
            }
        // Of the 134 * 36 = 4824 positions compared, more than 1000 must be non-black, so
        // agreement on black alone is not enough.
        EXPECT_GT(coloured, 1000);
    }
}

}  // namespace
}  // namespace velkar
