/*
 * Builds BMP files in memory from a short description, decodes them and compares the pixels with a
 * list written out by hand. MakeBmp turns a TBmpSpec into bytes, Cases pairs such specs with the
 * expected colours, and the truncation test reuses the first of them. Broken headers are checked
 * by their error message. The writer is tested by reading its output back, and files made by the
 * gm tool, where installed, test the reader against another encoder.
 */
#include "formats/pc/BmpReader.h"
#include "formats/pc/BmpWriter.h"

#include "../PcTestSupport.h"
#include "TestSupport.h"
#include "core/EVelkarError.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace velkar {
namespace {

using namespace test::colours;

using test::PutLe;

// The defaults describe a 2 x 2 uncompressed 24-bit picture with a 40-byte header, so a case names
// just the fields in which it differs. Pixels are the raw file bytes, row padding included.
struct TBmpSpec {
    int width = 2;
    int height = 2;  // negative: top-down
    int bitsPerPixel = 24;
    std::uint32_t compression = 0;
    std::uint32_t headerSize = 40;
    std::vector<TColour32> palette{};
    std::vector<std::uint32_t> masks{};  // red, green, blue; after a 40-byte header, inside a larger one
    std::vector<std::uint8_t> pixels{};
};

// Writes the fields as given, without checking them, so that the same function can also build the
// broken headers of the fault test.
std::vector<std::uint8_t> MakeBmp(const TBmpSpec& spec)
{
    const std::size_t entrySize = spec.headerSize == 12 ? 3 : 4;
    // Masks behind a 40-byte header take 12 extra bytes and move the pixel offset; in a larger
    // header they are already counted in headerSize.
    const bool masksAfter = spec.headerSize == 40 && !spec.masks.empty();
    // With five palette entries the pixels start at 14 + 40 + 5 * 4 = 74, or at 14 + 12 + 5 * 3 =
    // 41 with the 12-byte header.
    const std::uint32_t offset = static_cast<std::uint32_t>(14 + spec.headerSize + (masksAfter ? 12 : 0) +
                                                            spec.palette.size() * entrySize);
    std::vector<std::uint8_t> out{'B', 'M'};
    PutLe(out, offset + static_cast<std::uint32_t>(spec.pixels.size()), 4);
    PutLe(out, 0, 4);
    PutLe(out, offset, 4);
    PutLe(out, spec.headerSize, 4);
    if (spec.headerSize == 12) {
        PutLe(out, static_cast<std::uint32_t>(spec.width), 2);
        PutLe(out, static_cast<std::uint32_t>(spec.height), 2);
        PutLe(out, 1, 2);
        PutLe(out, static_cast<std::uint32_t>(spec.bitsPerPixel), 2);
    } else {
        PutLe(out, static_cast<std::uint32_t>(spec.width), 4);
        // A negative height keeps its two's complement bits in the cast: -2 is stored as
        // 0xFFFFFFFE, which marks a top-down picture.
        PutLe(out, static_cast<std::uint32_t>(spec.height), 4);
        PutLe(out, 1, 2);
        PutLe(out, static_cast<std::uint32_t>(spec.bitsPerPixel), 2);
        PutLe(out, spec.compression, 4);
        PutLe(out, static_cast<std::uint32_t>(spec.pixels.size()), 4);
        PutLe(out, 2835, 4);
        PutLe(out, 2835, 4);
        // The number of colours used has to be stored because the palettes here are shorter than
        // the bit depth allows; 0 would mean the full number, 256 at 8 bits.
        PutLe(out, static_cast<std::uint32_t>(spec.palette.size()), 4);
        PutLe(out, 0, 4);
        std::vector<std::uint8_t> rest;
        for (const std::uint32_t mask : spec.masks) PutLe(rest, mask, 4);
        // Pads the larger headers to their stated size. At 124 bytes, 84 follow the first 40: 12
        // of masks, if given, and zeros after them.
        if (!masksAfter && spec.headerSize > 40) rest.resize(spec.headerSize - 40, 0);
        out.insert(out.end(), rest.begin(), rest.end());
    }
    for (const TColour32 c : spec.palette) {
        // Palette entries are stored blue first; the 4-byte form ends in an unused byte.
        out.insert(out.end(), {BlueOf(c), GreenOf(c), RedOf(c)});
        if (entrySize == 4) out.push_back(0);
    }
    out.insert(out.end(), spec.pixels.begin(), spec.pixels.end());
    return out;
}


struct TBmpCase {
    const char* name;
    TBmpSpec spec;
    std::vector<TColour32> expected{};  // top row first
};

// A 2 x 2 picture: red, green on top; blue, white below.
const std::vector<TColour32> kTwoByTwo{kRed, kGreen, kBlue, kWhite};

std::vector<TBmpCase> Cases()
{
    // Index 0 is black, which kTwoByTwo does not contain, so padding taken for a pixel would show.
    // In the RLE8 case 0, 0 ends the bottom line and the delta 0, 2, 0, 1 moves one more row up,
    // which leaves the middle row black. In RLE4 a run alternates the two halves of its byte: 4,
    // 0x12 gives indices 1, 2, 1, 2.
    const std::vector<TColour32> palette{kBlack, kRed, kGreen, kBlue, kWhite};
    return {
        {"24 bits bottom-up", {.pixels = {0xFF, 0, 0, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0xFF, 0, 0xFF, 0, 0, 0}}, kTwoByTwo},
        {"24 bits top-down", {.height = -2, .pixels = {0, 0, 0xFF, 0, 0xFF, 0, 0, 0, 0xFF, 0, 0, 0xFF, 0xFF, 0xFF, 0, 0}}, kTwoByTwo},
        {"8 bits", {.bitsPerPixel = 8, .palette = palette, .pixels = {3, 4, 0, 0, 1, 2, 0, 0}}, kTwoByTwo},
        {"4 bits", {.bitsPerPixel = 4, .palette = palette, .pixels = {0x34, 0, 0, 0, 0x12, 0, 0, 0}}, kTwoByTwo},
        {"1 bit", {.bitsPerPixel = 1, .palette = {kBlue, kWhite}, .pixels = {0x40, 0, 0, 0, 0x80, 0, 0, 0}},
         {kWhite, kBlue, kBlue, kWhite}},
        {"16 bits 5-5-5", {.bitsPerPixel = 16, .pixels = {0x1F, 0x00, 0xFF, 0x7F, 0x00, 0x7C, 0xE0, 0x03}}, kTwoByTwo},
        {"16 bits 5-6-5 bit fields",
         {.bitsPerPixel = 16, .compression = 3, .masks = {0xF800, 0x07E0, 0x001F}, .pixels = {0x1F, 0x00, 0xFF, 0xFF, 0x00, 0xF8, 0xE0, 0x07}},
         kTwoByTwo},
        {"32 bits", {.bitsPerPixel = 32, .pixels = {0xFF, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0}}, kTwoByTwo},
        {"32 bits v5 header with masks",
         {.bitsPerPixel = 32, .compression = 3, .headerSize = 124, .masks = {0x0000FF00, 0x00FF0000, 0xFF000000},
          .pixels = {0, 0, 0, 0xFF, 0, 0xFF, 0xFF, 0xFF, 0, 0xFF, 0, 0, 0, 0, 0xFF, 0}},
         kTwoByTwo},
        {"8 bits v4 header", {.bitsPerPixel = 8, .headerSize = 108, .palette = palette, .pixels = {3, 4, 0, 0, 1, 2, 0, 0}}, kTwoByTwo},
        {"OS/2 core header", {.bitsPerPixel = 8, .headerSize = 12, .palette = palette, .pixels = {3, 4, 0, 0, 1, 2, 0, 0}}, kTwoByTwo},
        // 4 x 3 RLE8: bottom row a run of red, then a delta over one row, then a literal top row.
        {"RLE8 with runs, delta and literal",
         {.width = 4, .height = 3, .bitsPerPixel = 8, .compression = 1, .palette = palette,
          .pixels = {4, 1, 0, 0, 0, 2, 0, 1, 0, 4, 2, 3, 4, 2, 0, 1}},
         {kGreen, kBlue, kWhite, kGreen, kBlack, kBlack, kBlack, kBlack, kRed, kRed, kRed, kRed}},
        {"RLE4 with runs and literal",
         {.width = 4, .height = 2, .bitsPerPixel = 4, .compression = 2, .palette = palette,
          .pixels = {4, 0x12, 0, 0, 0, 4, 0x34, 0x21, 0, 1}},
         {kBlue, kWhite, kGreen, kRed, kRed, kGreen, kRed, kGreen}},
    };
}

TEST(BmpReaderTest, DecodesEveryVariantExactly)
{
    for (const TBmpCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        const TPcImage image = DecodeBmp(MakeBmp(c.spec));
        // Has to hold before the pixels are copied: the copy takes as many as expected lists, and
        // a smaller picture would be read past its end.
        ASSERT_EQ(image.picture.Width() * image.picture.Height(), static_cast<int>(c.expected.size()));
        EXPECT_FALSE(image.truncated);
        std::vector<TColour32> got(image.picture.Bits(), image.picture.Bits() + c.expected.size());
        EXPECT_EQ(got, c.expected);
    }
}

TEST(BmpReaderTest, TruncatedFileKeepsTheRowsThatArePresent)
{
    // The first case has to stay the bottom-up one, since its last bytes in the file are the top
    // row. A row is 2 * 3 = 6 bytes, padded to 8.
    auto bytes = MakeBmp(Cases()[0].spec);
    bytes.resize(bytes.size() - 8);  // the top row is missing
    const TPcImage image = DecodeBmp(bytes);
    EXPECT_TRUE(image.truncated);
    EXPECT_EQ(image.picture.Pixel(0, 1), kBlue);
    EXPECT_EQ(image.picture.Pixel(1, 1), kWhite);
    EXPECT_EQ(image.picture.Pixel(0, 0), kOpaqueBlack);
}

TEST(BmpReaderTest, RefusesHugeAndBrokenHeadersWithClearMessages)
{
    struct TFault {
        TBmpSpec spec;
        const char* message;
    };
    // No fault has pixel data, so the 5000 x 5000 headers get past the size check and fail on the
    // file length. 20000 x 10 has far fewer pixels than those and is still refused, so a long side
    // is enough. A negative height is reported without its sign.
    const std::vector<TFault> faults{
        {{.width = 20000, .height = 10}, "picture too large: 20000 x 10"},
        {{.width = 12000, .height = -12000}, "picture too large: 12000 x 12000"},
        {{.width = 0, .height = 4}, "BMP: invalid size 0 x 4"},
        {{.width = 5000, .height = 5000}, "BMP: file too short for 5000 x 5000"},
        {{.width = 5000, .height = 5000, .bitsPerPixel = 8, .compression = 1}, "BMP: file too short for 5000 x 5000"},
        {{.bitsPerPixel = 7}, "BMP: unsupported 7 bits per pixel"},
        {{.bitsPerPixel = 24, .compression = 1}, "BMP: unsupported compression 1 at 24 bits per pixel"},
        {{.headerSize = 20}, "BMP: unknown header size 20"},
    };
    for (const TFault& fault : faults) {
        EXPECT_EQ(test::DecodeError(DecodeBmp, MakeBmp(fault.spec)), fault.message);
    }
}

TEST(BmpWriterTest, WritesA24BitFileThatReadsBackExactly)
{
    const TBitmap32 picture = test::MakeGradient(5, 3);  // 15-byte rows: padding needed
    const auto bytes = EncodeBmp(picture);
    // File header, info header and three rows of 15 bytes padded to 16: 14 + 40 + 48 = 102.
    EXPECT_EQ(bytes.size(), 14u + 40 + 16 * 3);
    // The low byte of the bits per pixel, 14 bytes into the info header that starts at 14.
    EXPECT_EQ(bytes[28], 24);
    EXPECT_EQ(DecodeBmp(bytes).picture, picture);
}

// Pictures written by GraphicsMagick in several BMP flavours read back with the source's pixels.
TEST(BmpReaderTest, ReadsWhatGraphicsMagickWrites)
{
    if (!test::HasTool("gm")) GTEST_SKIP() << "GraphicsMagick (gm) is not installed";
    test::TTempDir dir;
    const TBitmap32 source = test::MakeFewColours(41, 7, 30);  // more than 16 colours: 8 bits, RLE8
    WriteFileAtomically(dir / "source.ppm", test::EncodeTestPpm(source));
    struct TFlavour {
        const char* output;
        const char* options;
    };
    for (const TFlavour flavour : {TFlavour{"BMP3:plain24.bmp", "-type TrueColor"}, TFlavour{"BMP3:palette.bmp", "-type Palette"},
                                   TFlavour{"BMP:v4.bmp", "-type TrueColor"}, TFlavour{"BMP2:os2.bmp", "-type Palette"},
                                   TFlavour{"BMP3:rle.bmp", "-type Palette -compress RLE"}}) {
        SCOPED_TRACE(flavour.output);
        // The text before the colon selects the BMP flavour for gm and is put in front of the full
        // path below; the rest is the file name.
        const std::string name = std::string(flavour.output).substr(std::string(flavour.output).find(':') + 1);
        test::RunTool("gm convert " + (dir / "source.ppm").string() + " " + flavour.options + " " +
                      std::string(flavour.output).substr(0, std::string(flavour.output).find(':') + 1) + (dir / name).string());
        const auto bytes = test::ReadBytes(dir / name);
        if (name == "rle.bmp") {
            // Byte 30 is the low byte of the compression field. Without this check an uncompressed
            // file would pass the pixel comparison and leave the RLE path untested.
            EXPECT_EQ(bytes.at(30), 1) << "RLE8 written";
        }
        EXPECT_EQ(DecodeBmp(bytes).picture, source);
    }
}

}  // namespace
}  // namespace velkar
