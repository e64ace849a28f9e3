/*
 * Tests how TFliPic turns a C64 memory image into index and colour pixels. Each pair of bitmap
 * bits picks black, the high or low nibble of a screen byte, or the cell's colour RAM, and the
 * screen byte comes from a bank chosen by the line within the cell. A TLayout says where these
 * parts lie; SampleMemory fills them and ExpectSamplePixels checks the decoded picture, so the two
 * must be changed together. The load address selects the layout, and the length decides whether
 * the bytes are read directly or unpacked first.
 */
#include "formats/fli/TFliPic.h"

#include "../FliTestSupport.h"
#include "core/C64Colours.h"
#include "formats/fli/FliLayout.h"
#include "formats/RegisterBuiltInFormats.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace velkar {
namespace {

using test::TBytes;

constexpr std::size_t kDesignerMemory = 17407;  // 17409 bytes less the load address
// The bitmap's 8000 bytes start at 9472 in this layout and end exactly here.
constexpr std::size_t kBmlMemory = 17472;

// Where a variant keeps its parts in the memory image.
struct TLayout {
    std::size_t colourRam;
    std::size_t banks;
    std::size_t bitmap;
};
constexpr TLayout kDesignerLayout{0, 1024, 9216};
// Each offset is 256 higher than in kDesignerLayout because the load address $3B00 is 256 lower
// than $3C00; the parts lie at the same C64 addresses, with colour RAM at $3C00.
constexpr TLayout kBmlLayout{256, 1280, 9472};

// Cell 0, line 0: black, low nibble, high nibble, colour RAM. Cell 0, line 1 uses bank 1; cell 41
// (row 1, column 1), line 3 uses bank 3.
TBytes SampleMemory(std::size_t size, const TLayout& layout)
{
    TBytes memory(size, 0);
    memory[layout.colourRam + 0] = 0xF5;  // only the low nibble counts
    memory[layout.banks + 0] = 0x27;      // bank 0, cell 0: high 2, low 7
    memory[layout.banks + 1024 + 0] = 0x3E;
    memory[layout.banks + 3 * 1024 + 41] = 0xD0;
    // With high 2, low 7 and colour RAM 5 the pairs 00, 10, 01 and 11 show 0, 7, 2 and 5.
    memory[layout.bitmap + 0] = 0b00'10'01'11;
    memory[layout.bitmap + 1] = 0b01'10'00'00;
    memory[layout.bitmap + 8 * 41 + 3] = 0b01'00'00'00;
    return memory;
}

void ExpectSamplePixels(const TFliPic& picture)
{
    const TByteMap& map = picture.IndexMap();
    const TFliLine line0{map.Value(0, 0), map.Value(2, 0), map.Value(4, 0), map.Value(6, 0)};
    EXPECT_EQ(line0, (TFliLine{0, 7, 2, 5}));
    EXPECT_EQ(map.Value(1, 0), 0);
    EXPECT_EQ(map.Value(3, 0), 7);  // both pixels of a pair
    EXPECT_EQ(map.Value(7, 0), 5);
    EXPECT_EQ(map.Value(0, 1), 3);   // bank 1, high nibble
    EXPECT_EQ(map.Value(2, 1), 14);  // bank 1, low nibble
    EXPECT_EQ(map.Value(8, 11), 13);
    EXPECT_EQ(map.Value(10, 11), 0);
    const TPaletteTable palette = LoadDefaultPaletteTable();
    EXPECT_EQ(picture.Picture().Pixel(4, 0), ColourOfIndex(palette, 2));
    EXPECT_EQ(picture.Picture().Pixel(9, 11), ColourOfIndex(palette, 13));
}

class TFliPicTest : public test::TFliFormatTest {};

TEST_F(TFliPicTest, ReadsEveryUnpackedVariant)
{
    struct TCase {
        std::uint16_t loadAddress;
        std::size_t memorySize;
        TLayout layout;
    };
    // A file loading at $3FF0 uses the same offsets as one at $3C00, although its address differs.
    for (const TCase& c : {TCase{0x3C00, kDesignerMemory, kDesignerLayout}, TCase{0x3FF0, kDesignerMemory, kDesignerLayout},
                           TCase{0x3B00, kBmlMemory, kBmlLayout}}) {
        SCOPED_TRACE(c.loadAddress);
        TFliPic picture;
        picture.LoadFromStream(test::WithLoadAddress(c.loadAddress, SampleMemory(c.memorySize, c.layout)));
        EXPECT_EQ(picture.LoadStatus(), TLoadStatus::Ok);
        EXPECT_FALSE(picture.GetEmpty());
        EXPECT_EQ(picture.GetWidth(), 320);
        EXPECT_EQ(picture.GetHeight(), 200);
        ExpectSamplePixels(picture);
    }
}

TEST_F(TFliPicTest, PackedFilesAreUnpackedFromOffset35)
{
    for (const auto& [loadAddress, size, layout] : {std::tuple{0x3C00, kDesignerMemory, kDesignerLayout},
                                                     std::tuple{0x3B00, kBmlMemory, kBmlLayout}}) {
        TFliPic picture;
        picture.LoadFromStream(test::PackedFile(static_cast<std::uint16_t>(loadAddress), SampleMemory(size, layout)));
        ExpectSamplePixels(picture);
    }
}

TEST_F(TFliPicTest, OneByteMoreThan17409IsTakenAsPacked)
{
    // Memory byte 33 stands at file offset 35: unpacked it is the colour RAM of cell 33, taken as
    // packed it becomes the colour RAM of cell 0 (and bitmap byte 33 becomes bitmap byte 0).
    TBytes memory(kDesignerMemory, 0);
    memory[0] = 10;
    memory[33] = 5;
    // The byte is 0xFC rather than 0xFF, since 0xFF would begin an escape run once the file is
    // taken as packed.
    memory[9216 + 0] = 0b11'11'11'00;
    memory[9216 + 33] = 0b11'11'11'00;
    TBytes file = test::WithLoadAddress(0x3C00, memory);
    ASSERT_EQ(file.size(), 17409u);
    TFliPic picture;
    picture.LoadFromStream(file);
    EXPECT_EQ(picture.IndexMap().Value(0, 0), 10);
    file.push_back(0);
    picture.LoadFromStream(file);
    EXPECT_EQ(picture.IndexMap().Value(0, 0), 5);
    EXPECT_EQ(picture.IndexMap().Value(6, 0), 0);
}

TEST_F(TFliPicTest, EscapeRunsOfCountFiveAndZero)
{
    // FF 05 07 gives the colour RAM of cells 0..4 colour 7; FF 00 07 writes nothing, so the literal
    // 09 lands on cell 5. Every bitmap pair is 11, showing the colour RAM.
    TBytes file = test::WithLoadAddress(0x3C00, TBytes(33, 0));
    // The 2 address bytes and 33 zeros before this make 35, the offset where the packed data
    // begins.
    file.insert(file.end(), {0xFF, 0x05, 0x07, 0xFF, 0x00, 0x07, 0x09});
    // The run gave 5 bytes and the literal 1; 9216 - 6 zeros then fill colour RAM and banks up to
    // the start of the bitmap.
    test::AppendRun(file, 9216 - 6, 0);
    test::AppendRun(file, 8000, 0xFF);
    TFliPic picture;
    picture.LoadFromStream(file);
    EXPECT_EQ(picture.LoadStatus(), TLoadStatus::Ok);
    for (int cell = 0; cell < 5; ++cell) EXPECT_EQ(picture.IndexMap().Value(8 * cell + 3, 5), 7) << cell;
    EXPECT_EQ(picture.IndexMap().Value(40, 0), 9);
    EXPECT_EQ(picture.IndexMap().Value(48, 7), 0);
    EXPECT_EQ(picture.IndexMap().Value(319, 199), 0);
}

TEST_F(TFliPicTest, UnknownLoadAddressShowsBlack)
{
    TBytes file = test::WithLoadAddress(0x3C00, SampleMemory(kDesignerMemory, kDesignerLayout));
    // Only the high byte changes, so the address becomes $3D00 while length and contents stay
    // valid.
    file[1] = 0x3D;
    TFliPic picture;
    picture.LoadFromStream(file);
    EXPECT_EQ(picture.LoadStatus(), TLoadStatus::Unrecognised);
    EXPECT_FALSE(picture.GetEmpty());
    EXPECT_EQ(picture.GetWidth(), 320);
    EXPECT_EQ(picture.GetHeight(), 200);
    TByteMap black(320, 200);
    EXPECT_EQ(picture.IndexMap(), black);
    EXPECT_EQ(picture.Picture(), TBitmap32(320, 200));

    // A picture loaded before does not survive an unrecognised file.
    file[1] = 0x3C;
    // Loading with the known address again puts real pixels in the picture, which the next load
    // has to replace with black.
    picture.LoadFromStream(file);
    file[1] = 0x3D;
    picture.LoadFromStream(file);
    EXPECT_EQ(picture.IndexMap(), black);
}

TEST_F(TFliPicTest, RegisteredForBmlAndFli)
{
    TPictureRegistry registry;
    RegisterBuiltInFormats(registry);
    for (const char* name : {"PIC.BML", "pic.fli"}) {
        const TPictureFormat* format = registry.Find(name);
        ASSERT_NE(format, nullptr) << name;
        EXPECT_EQ(format->className, "TFliPic");
    }
    EXPECT_EQ(registry.Find("x.bml")->description, "FLI-Editor (BML)");
    EXPECT_EQ(registry.Find("x.fli")->description, "FLI-Designer (fbi)");
}

TEST_F(TFliPicTest, SurvivesEveryTruncationAndFlippedBytes)
{
    TFliPic picture;
    test::ExpectRobustLoads(picture, test::WithLoadAddress(0x3C00, SampleMemory(kDesignerMemory, kDesignerLayout)),
                            320, 200);
    // The second pass covers the unpacking path and the other layout.
    test::ExpectRobustLoads(picture, test::PackedFile(0x3B00, SampleMemory(kBmlMemory, kBmlLayout)), 320, 200);
}

// The real files, checked pixel by pixel against the C64 layout read straight from their bytes.
TEST_F(TFliPicTest, RealSamples)
{
    const auto folder = test::SamplesDir();
    if (!std::filesystem::exists(folder / "fli")) GTEST_SKIP() << "no samples";
    struct TSample {
        const char* file;
        std::uint16_t loadAddress;
        TLayout layout;
    };
    const TSample samples[] = {
        {"fli/dlph__cpu.fli", 0x3C00, kDesignerLayout},
        {"fli/dlph__hands.fli", 0x3B00, kBmlLayout},
        {"fli/dlph__spacewalk.fli", 0x3B00, kBmlLayout},
        {"bml/dlph__ALAPALOOZA.BML", 0x3B00, kBmlLayout},
    };
    for (const TSample& sample : samples) {
        SCOPED_TRACE(sample.file);
        const TBytes file = test::ReadBytes(folder / sample.file);
        // Confirms that the little-endian load address matches the layout listed for the sample,
        // as the offsets below depend on it.
        ASSERT_EQ(file[0] | file[1] << 8, sample.loadAddress);
        TFliPic picture;
        picture.LoadFromFile(folder / sample.file);
        EXPECT_EQ(picture.LoadStatus(), TLoadStatus::Ok);
        EXPECT_EQ(picture.GetWidth(), 320);
        EXPECT_EQ(picture.GetHeight(), 200);
        int coloured = 0;
        for (int y = 3; y < 200; y += 7) {
            // Columns 0 to 23, the first three cells of each row, are not sampled. The step of 10
            // visits each of the four pixel pairs of a cell.
            for (int x = 24; x < 320; x += 10) {
                const std::size_t cell = static_cast<std::size_t>(40 * (y / 8) + x / 8);
                // For (34, 10) the cell is 40 * 1 + 4 = 44; x % 8 = 2 gives a shift of 4, so the
                // second pair of bitmap byte 8 * 44 + 2 is read.
                const std::uint8_t bits = (file[2 + sample.layout.bitmap + 8 * cell + y % 8] >> (6 - (x % 8) / 2 * 2)) & 3;
                const std::uint8_t screen = file[2 + sample.layout.banks + 1024 * (y % 8) + cell];
                const std::uint8_t colourRam = file[2 + sample.layout.colourRam + cell] & 15;
                const std::uint8_t expected = bits == 0 ? 0 : bits == 1 ? screen >> 4 : bits == 2 ? screen & 15 : colourRam;
                ASSERT_EQ(picture.IndexMap().Value(x, y), expected) << x << "," << y;
                coloured += expected != 0;
            }
        }
        // 29 * 30 = 870 positions are compared per sample; requiring more than 50 coloured ones
        // keeps an all-black picture from passing.
        EXPECT_GT(coloured, 50);
    }
}

}  // namespace
}  // namespace velkar
