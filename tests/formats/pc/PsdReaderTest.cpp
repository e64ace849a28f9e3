/*
 * Puts together 2 x 2 PSD files in memory and checks what DecodePsd makes of them: the pixels for
 * several modes, depths and compressions, the rest of a cut file, and the messages for values it
 * refuses. TPsdSpec holds what varies and MakePsd writes the sections in file order, copying the
 * picture data unchanged. ImageMagick supplies the files of the last test, which is skipped where
 * it is missing.
 */
#include "formats/pc/PsdReader.h"

#include "../PcToolFixtures.h"
#include "core/EVelkarError.h"

#include <gtest/gtest.h>

namespace velkar {
namespace {

using namespace test::colours;
using test::PutBe;

// Left alone, the fields describe uncompressed RGB with 8 bits a channel. The data has to suit the
// other fields by hand, since nothing derives one from the other.
struct TPsdSpec {
    int channels = 3;
    int depth = 8;
    int mode = 3;
    int compression = 0;
    std::vector<std::uint8_t> modeData{};
    std::vector<std::uint8_t> data{};  // after the compression field
    int version = 1;
};

// 2 x 2 pictures; the resources and layer sections hold a few bytes to be skipped.
std::vector<std::uint8_t> MakePsd(const TPsdSpec& spec)
{
    std::vector<std::uint8_t> out{'8', 'B', 'P', 'S'};
    PutBe(out, static_cast<std::uint32_t>(spec.version), 2);
    PutBe(out, 0, 6);
    PutBe(out, static_cast<std::uint32_t>(spec.channels), 2);
    // Height, then width; both are 2, so their order cannot be told apart in these files.
    PutBe(out, 2, 4);
    PutBe(out, 2, 4);
    PutBe(out, static_cast<std::uint32_t>(spec.depth), 2);
    PutBe(out, static_cast<std::uint32_t>(spec.mode), 2);
    PutBe(out, static_cast<std::uint32_t>(spec.modeData.size()), 4);
    out.insert(out.end(), spec.modeData.begin(), spec.modeData.end());
    // The resources and the layer section each start with their length. The lengths differ, 3 and
    // 2, and a reader that skips wrongly takes its compression field from the wrong place.
    PutBe(out, 3, 4);
    out.insert(out.end(), {1, 2, 3});
    PutBe(out, 2, 4);
    out.insert(out.end(), {4, 5});
    PutBe(out, static_cast<std::uint32_t>(spec.compression), 2);
    out.insert(out.end(), spec.data.begin(), spec.data.end());
    return out;
}

const std::vector<TColour32> kFourColours{kRed, kGreen, kBlue, kWhite};

// Planar RGB of the four colours: the red, green and blue channel, two rows each.
const std::vector<std::uint8_t> kRawRgb{0xFF, 0, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0, 0, 0xFF, 0xFF};

TEST(PsdReaderTest, DecodesModesDepthsAndCompressions)
{
    // The palette is planar: 256 reds, then 256 greens, then 256 blues. Entry 2 therefore has its
    // green at 256 + 2, not at 2 * 3 + 1.
    std::vector<std::uint8_t> palette(768, 0);
    palette[1] = 0xFF;        // entry 1 red
    palette[256 + 2] = 0xFF;  // entry 2 green
    palette[512 + 3] = 0xFF;  // entry 3 blue
    struct TCase {
        const char* name;
        TPsdSpec spec;
        std::vector<TColour32> expected;
    };
    // In PackBits a count byte n up to 127 is followed by n + 1 literal bytes, so 1, 0xFF, 0 is
    // the row FF 00. 0xFF means -1 and repeats the next byte twice, so a blue row takes 2 bytes
    // instead of 3, as the count table says. In the 16-bit case the high byte comes first and the
    // low bytes 1 to 4 must leave no trace.
    const std::vector<TCase> cases{
        {"RGB raw, extra alpha channel", {.channels = 4, .data = [] {
             auto d = kRawRgb;
             d.insert(d.end(), {9, 9, 9, 9});
             return d;
         }()},
         kFourColours},
        // Count table: six rows of two bytes each, then each row packed alone.
        {"RGB PackBits",
         {.compression = 1,
          .data = {0, 3, 0, 3, 0, 3, 0, 3, 0, 2, 0, 2, /* red */ 1, 0xFF, 0, 1, 0, 0xFF, /* green */ 1, 0, 0xFF, 1, 0, 0xFF,
                   /* blue: runs of two */ 0xFF, 0, 0xFF, 0xFF}},
         kFourColours},
        {"RGB 16 bits", {.depth = 16, .data = {0xFF, 1, 0, 2, 0, 3, 0xFF, 4, 0, 0, 0xFF, 0, 0, 0, 0xFF, 0, 0, 0, 0, 0, 0xFF, 0, 0xFF, 0}},
         kFourColours},
        {"grey", {.channels = 1, .mode = 1, .data = {0, 0x40, 0x80, 0xFF}}, {kBlack, 0xFF404040u, 0xFF808080u, kWhite}},
        {"indexed", {.channels = 1, .mode = 2, .modeData = palette, .data = {0, 1, 2, 3}}, {kBlack, kRed, kGreen, kBlue}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        const TPcImage image = DecodePsd(MakePsd(c.spec));
        EXPECT_FALSE(image.truncated);
        ASSERT_EQ(image.picture.Width(), 2);
        EXPECT_EQ(std::vector<TColour32>(image.picture.Bits(), image.picture.Bits() + 4), c.expected);
    }
}

TEST(PsdReaderTest, TruncatedAndCorruptFiles)
{
    // Nine bytes are four of red, four of green and the first of blue, which is 0 anyway.
    const TPcImage cut = DecodePsd(MakePsd({.data = {kRawRgb.begin(), kRawRgb.begin() + 9}}));
    EXPECT_TRUE(cut.truncated);
    // The red and green channels arrived, blue did not.
    EXPECT_EQ(cut.picture.Pixel(0, 0), kRed);
    // Red and green are both full here, so with blue still 0 the white pixel comes out yellow.
    EXPECT_EQ(cut.picture.Pixel(1, 1), 0xFFFFFF00u);
    struct TFault {
        TPsdSpec spec;
        const char* message;
    };
    // None of these files has picture data, yet the message must name the bad field, so the header
    // and compression are judged before missing data matters.
    for (const TFault& fault : {TFault{{.mode = 4}, "PSD: unsupported colour mode 4"}, TFault{{.depth = 32}, "PSD: unsupported 32 bits per channel"},
                                TFault{{.compression = 2}, "PSD: unsupported compression 2"}, TFault{{.version = 2}, "PSD: unsupported version 2"},
                                TFault{{.channels = 2}, "PSD: 2 channels for colour mode 3"}}) {
        EXPECT_EQ(test::DecodeError(DecodePsd, MakePsd(fault.spec)), fault.message);
    }
}

TEST(PsdReaderTest, ReadsWhatImageMagickWrites)
{
    if (!test::HasTool("convert-im6.q16")) GTEST_SKIP() << "ImageMagick is not installed";
    const TBitmap32 source = test::MakeGradient(9, 6);
    // PackBits rows vary in length and are found through the count table, while uncompressed rows
    // follow each other directly; both must give the same pixels.
    EXPECT_EQ(DecodePsd(test::ConvertWithCommand(source, "convert-im6.q16 {in} -compress RLE PSD:{out}")).picture, source);
    EXPECT_EQ(DecodePsd(test::ConvertWithCommand(source, "convert-im6.q16 {in} -compress None PSD:{out}")).picture, source);
}

}  // namespace
}  // namespace velkar
