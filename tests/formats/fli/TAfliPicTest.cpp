/*
 * Tests TAfliPic, where each pixel has its own bitmap bit that picks one of the two nibbles of a
 * screen byte, and each of the eight lines of a cell has its own screen bank. SampleMemory builds
 * a memory image from a TLayout, the support helpers add the load address or pack it, and
 * ExpectSamplePixels checks the decoded result. A load needs a known extension, so a test must
 * supply a file name or call SetFileExtension first. RealSamples instead works out the expected
 * colours from the raw bytes of the file.
 */
#include "formats/fli/TAfliPic.h"

#include "../FliTestSupport.h"
#include "formats/RegisterBuiltInFormats.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace velkar {
namespace {

using test::TBytes;

// Offsets count from the start of the memory image, without the two load address bytes: the 16383
// bytes of kAfl make a file of 16385.
struct TLayout {
    const char* name;
    std::size_t memorySize;
    std::size_t banks;
    std::size_t bitmap;
};
constexpr TLayout kAfl{"pic.afl", 16383, 0, 8192};
// The hfc and hfd layouts swap the blocks of afl: bitmap first, banks at 8192.
constexpr TLayout kHfc{"pic.hfc", 16384, 8192, 0};
constexpr TLayout kHfd{"pic.hfd", 16384, 8192, 0};

// Cell 0, line 0: set bits show the high nibble, clear bits the low one; cell 41, line 5 uses bank 5.
TBytes SampleMemory(const TLayout& layout)
{
    TBytes memory(layout.memorySize, 0);
    memory[layout.banks + 0] = 0x2E;
    memory[layout.banks + 5 * 1024 + 41] = 0x61;
    memory[layout.bitmap + 0] = 0b1010'0001;
    memory[layout.bitmap + 8 * 41 + 5] = 0b0000'0001;
    return memory;
}

void ExpectSamplePixels(const TAfliPic& picture)
{
    const TByteMap& map = picture.IndexMap();
    const std::uint8_t line0[] = {2, 14, 2, 14, 14, 14, 14, 2};
    for (int x = 0; x < 8; ++x) EXPECT_EQ(map.Value(x, 0), line0[x]) << x;
    EXPECT_EQ(map.Value(8, 13), 1);
    EXPECT_EQ(map.Value(15, 13), 6);
    EXPECT_EQ(map.Value(8, 12), 0);  // bank 4 is empty
    EXPECT_EQ(picture.Picture().Pixel(15, 13), ColourOfIndex(LoadDefaultPaletteTable(), 6));
}

class TAfliPicTest : public test::TFliFormatTest {};

TEST_F(TAfliPicTest, ReadsBothLayoutsUnpackedAndPacked)
{
    for (const TLayout& layout : {kAfl, kHfc, kHfd}) {
        SCOPED_TRACE(layout.name);
        const TBytes memory = SampleMemory(layout);
        TAfliPic picture;
        const TBytes plain = test::WithLoadAddress(0x4000, memory);
        ASSERT_EQ(plain.size(), layout.memorySize + 2);
        picture.LoadNamedStream(layout.name, plain);
        EXPECT_EQ(picture.LoadStatus(), TLoadStatus::Ok);
        EXPECT_EQ(picture.GetWidth(), 320);
        EXPECT_EQ(picture.GetHeight(), 200);
        ExpectSamplePixels(picture);

        TAfliPic packed;
        packed.LoadNamedStream(layout.name, test::PackedFile(0x4000, memory));
        ExpectSamplePixels(packed);
    }
}

TEST_F(TAfliPicTest, UnrecognisedWithoutTheRightExtensionOrLoadAddress)
{
    const TBytes file = test::WithLoadAddress(0x4000, SampleMemory(kAfl));
    TByteMap black(320, 200);
    // The name pic.aflx shows that the whole extension must match, not just its beginning.
    for (const char* name : {"pic.fli", "pic", "pic.aflx"}) {
        TAfliPic picture;
        picture.LoadNamedStream(name, file);
        EXPECT_EQ(picture.LoadStatus(), TLoadStatus::Unrecognised) << name;
        EXPECT_EQ(picture.IndexMap(), black) << name;
        EXPECT_EQ(picture.GetWidth(), 320);
    }
    TAfliPic upper;
    upper.LoadNamedStream("PIC.AFL", file);  // the extension is compared in lower case
    EXPECT_EQ(upper.LoadStatus(), TLoadStatus::Ok);

    TAfliPic moved;
    moved.LoadNamedStream("pic.afl", test::WithLoadAddress(0x4001, SampleMemory(kAfl)));
    EXPECT_EQ(moved.LoadStatus(), TLoadStatus::Unrecognised);
    EXPECT_EQ(moved.IndexMap(), black);
}

TEST_F(TAfliPicTest, WritesNothing)
{
    TAfliPic picture;
    picture.LoadNamedStream("pic.afl", test::WithLoadAddress(0x4000, SampleMemory(kAfl)));
    // The stream starts with three bytes, so an empty result shows that saving clears it rather
    // than leaving it untouched.
    TBytes stream{1, 2, 3};
    picture.SaveToStream(stream);
    EXPECT_TRUE(stream.empty());
}

TEST_F(TAfliPicTest, RegisteredForAflHfcAndHfd)
{
    TPictureRegistry registry;
    RegisterBuiltInFormats(registry);
    EXPECT_EQ(registry.Find("x.afl")->className, "TAfliPic");
    EXPECT_EQ(registry.Find("x.afl")->description, "Afli-Editor");
    EXPECT_EQ(registry.Find("X.HFC")->className, "TAfliPic");
    EXPECT_EQ(registry.Find("x.hfc")->description, "Hires-Fli (Crest)");
    EXPECT_EQ(registry.Find("x.hfd")->className, "TAfliPic");
    EXPECT_EQ(registry.Find("x.hfd")->description, "Hires FLI Designer");
}

TEST_F(TAfliPicTest, SurvivesEveryTruncationAndFlippedBytes)
{
    for (const TLayout& layout : {kAfl, kHfc, kHfd}) {
        TAfliPic picture;
        // ExpectRobustLoads receives bytes and no file name, so the extension has to be set on the
        // picture beforehand.
        picture.SetFileExtension(std::filesystem::path(layout.name).extension().string());
        test::ExpectRobustLoads(picture, test::WithLoadAddress(0x4000, SampleMemory(layout)), 320, 200);
        test::ExpectRobustLoads(picture, test::PackedFile(0x4000, SampleMemory(layout)), 320, 200);
    }
}

TEST_F(TAfliPicTest, RealSamples)
{
    const auto folder = test::SamplesDir();
    if (!std::filesystem::exists(folder / "afl")) GTEST_SKIP() << "no samples";
    struct TSample {
        const char* file;
        TLayout layout;
    };
    for (const TSample& sample : {TSample{"afl/dlph__logo.afl", kAfl}, TSample{"hfc/dlph__DEMOPIC.HFC", kHfc}}) {
        SCOPED_TRACE(sample.file);
        const TBytes file = test::ReadBytes(folder / sample.file);
        ASSERT_EQ(file.size(), sample.layout.memorySize + 2);
        TAfliPic picture;
        picture.LoadFromFile(folder / sample.file);
        EXPECT_EQ(picture.LoadStatus(), TLoadStatus::Ok);
        EXPECT_EQ(picture.GetWidth(), 320);
        EXPECT_EQ(picture.GetHeight(), 200);
        int coloured = 0;
        // Steps of 3 and 7 share no factor with 8, so the samples reach all eight lines and all
        // eight bit positions of a cell.
        for (int y = 1; y < 200; y += 3) {
            for (int x = 0; x < 320; x += 7) {
                const std::size_t cell = static_cast<std::size_t>(40 * (y / 8) + x / 8);
                // The 2 skips the load address. For (14, 13) the cell is 40 * 1 + 1 = 41, and bit
                // 7 - 6 = 1 of bitmap byte 8 * 41 + 5 is read.
                const bool set = (file[2 + sample.layout.bitmap + 8 * cell + y % 8] >> (7 - x % 8)) & 1;
                const std::uint8_t screen = file[2 + sample.layout.banks + 1024 * (y % 8) + cell];
                const std::uint8_t expected = set ? screen >> 4 : screen & 15;
                ASSERT_EQ(picture.IndexMap().Value(x, y), expected) << x << "," << y;
                coloured += expected != 0;
            }
        }
        EXPECT_GT(coloured, 30);
    }
}

}  // namespace
}  // namespace velkar
