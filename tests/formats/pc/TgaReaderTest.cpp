/*
 * Decodes hand-made 2 x 2 Targa files and compares the result with pixels listed top-down and left
 * to right. MakeTga turns a TTgaSpec into header, ID, colour map, pixel bytes and optional footer;
 * it copies the pixel bytes as given, so a test must supply them in file order. Further tests
 * cover recognition, cut and unsupported files and, where netpbm is installed, files from an
 * independent writer.
 */
#include "formats/pc/TgaReader.h"

#include "../PcToolFixtures.h"
#include "core/EVelkarError.h"

#include <gtest/gtest.h>

namespace velkar {
namespace {

using namespace test::colours;

using test::PutLe;


// The spec is not checked for consistency, which lets the fault cases describe impossible files.
// In descriptor, 0x20 puts the first row at the top and 0x10 runs the rows from right to left.
struct TTgaSpec {
    int imageType = 2;
    int pixelBits = 24;
    std::uint8_t descriptor = 0;
    std::string id{};
    std::vector<TColour32> map{};  // written as 24-bit entries, first entry 0
    std::vector<std::uint8_t> pixels{};
    bool footer = false;
};

std::vector<std::uint8_t> MakeTga(const TTgaSpec& spec)
{
    std::vector<std::uint8_t> out{};
    out.push_back(static_cast<std::uint8_t>(spec.id.size()));
    out.push_back(spec.map.empty() ? 0 : 1);
    out.push_back(static_cast<std::uint8_t>(spec.imageType));
    PutLe(out, 0, 2);
    PutLe(out, static_cast<std::uint32_t>(spec.map.size()), 2);
    out.push_back(spec.map.empty() ? 0 : 24);
    PutLe(out, 0, 4);
    PutLe(out, 2, 2);
    PutLe(out, 2, 2);
    out.push_back(static_cast<std::uint8_t>(spec.pixelBits));
    out.push_back(spec.descriptor);
    out.insert(out.end(), spec.id.begin(), spec.id.end());
    for (const TColour32 c : spec.map) out.insert(out.end(), {BlueOf(c), GreenOf(c), RedOf(c)});
    out.insert(out.end(), spec.pixels.begin(), spec.pixels.end());
    if (spec.footer) {
        // The footer is 26 bytes: two 4-byte offsets left at 0, the 17-character signature and a
        // closing zero, which the string does not include.
        PutLe(out, 0, 8);
        const std::string signature = "TRUEVISION-XFILE.";
        out.insert(out.end(), signature.begin(), signature.end());
        out.push_back(0);
    }
    return out;
}

// 2 x 2: red, green on top; blue, white below.
const std::vector<TColour32> kExpected{kRed, kGreen, kBlue, kWhite};

TEST(TgaReaderTest, DecodesTypesDepthsAndOrigins)
{
    const std::vector<TColour32> map{kRed, kGreen, kBlue, kWhite};
    struct TCase {
        const char* name;
        TTgaSpec spec;
        std::vector<TColour32> expected;
    };
    // The first case stores the bottom row first: blue and white, then red and green, as BGR. The
    // 32-bit one sets the fourth byte to 0 or 9 and still expects opaque pixels. At 16 bits a
    // colour has 5 bits, so 0x7C00 is full red, and its 31 must scale to 255.
    const std::vector<TCase> cases{
        {"true colour bottom-up", {.id = "hello", .pixels = {0xFF, 0, 0, 0xFF, 0xFF, 0xFF, 0, 0, 0xFF, 0, 0xFF, 0}}, kExpected},
        {"true colour top-down", {.descriptor = 0x20, .pixels = {0, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0, 0, 0xFF, 0xFF, 0xFF}}, kExpected},
        {"right to left", {.descriptor = 0x30, .pixels = {0, 0xFF, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0}}, kExpected},
        {"32 bits", {.pixelBits = 32, .descriptor = 0x28, .pixels = {0, 0, 0xFF, 0, 0, 0xFF, 0, 9, 0xFF, 0, 0, 9, 0xFF, 0xFF, 0xFF, 9}},
         kExpected},
        {"16 bits", {.pixelBits = 16, .descriptor = 0x20, .pixels = {0x00, 0x7C, 0xE0, 0x03, 0x1F, 0x00, 0xFF, 0x7F}}, kExpected},
        {"colour-mapped", {.imageType = 1, .pixelBits = 8, .descriptor = 0x20, .map = map, .pixels = {0, 1, 2, 3}}, kExpected},
        {"grey", {.imageType = 3, .pixelBits = 8, .descriptor = 0x20, .pixels = {0, 0x40, 0x80, 0xFF}},
         {0xFF000000u, 0xFF404040u, 0xFF808080u, kWhite}},
        // One red in a raw packet, then a run of three white that goes on into the next row.
        {"run-length true colour", {.imageType = 10, .descriptor = 0x20, .pixels = {0x00, 0, 0, 0xFF, 0x82, 0xFF, 0xFF, 0xFF}},
         {kRed, kWhite, kWhite, kWhite}},
        {"run-length colour-mapped", {.imageType = 9, .pixelBits = 8, .descriptor = 0x20, .map = map, .pixels = {0x01, 0, 1, 0x81, 2}},
         {kRed, kGreen, kBlue, kBlue}},
        {"run-length grey with footer", {.imageType = 11, .pixelBits = 8, .descriptor = 0x20, .pixels = {0x83, 0x80}, .footer = true},
         {0xFF808080u, 0xFF808080u, 0xFF808080u, 0xFF808080u}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        const TPcImage image = DecodeTga(MakeTga(c.spec));
        EXPECT_FALSE(image.truncated);
        ASSERT_EQ(image.picture.Width(), 2);
        EXPECT_EQ(std::vector<TColour32>(image.picture.Bits(), image.picture.Bits() + 4), c.expected);
    }
}

TEST(TgaReaderTest, OnlyVersion2FilesAreRecognisedByContent)
{
    // The two files differ just in the footer, since a Targa header has no signature of its own.
    // The 12 bytes are 2 x 2 pixels at 24 bits.
    EXPECT_TRUE(LooksLikeTga(MakeTga({.pixels = std::vector<std::uint8_t>(12), .footer = true})));
    EXPECT_FALSE(LooksLikeTga(MakeTga({.pixels = std::vector<std::uint8_t>(12)})));
}

TEST(TgaReaderTest, TruncatedAndCorruptFiles)
{
    // Seven bytes make red, green and one byte of a third pixel. The incomplete pixel must not
    // show a partial colour, so (0, 1) stays opaque black.
    const TPcImage cut = DecodeTga(MakeTga({.descriptor = 0x20, .pixels = {0, 0, 0xFF, 0, 0xFF, 0, 0xFF}}));
    EXPECT_TRUE(cut.truncated);
    EXPECT_EQ(cut.picture.Pixel(1, 0), kGreen);
    EXPECT_EQ(cut.picture.Pixel(0, 1), kOpaqueBlack);
    struct TFault {
        TTgaSpec spec;
        const char* message;
    };
    // No pixel bytes are given, so these errors have to come from the header values and not from
    // running out of data.
    for (const TFault& fault : {TFault{{.imageType = 4}, "TGA: unsupported image type 4"},
                                TFault{{.imageType = 1, .pixelBits = 8}, "TGA: colour-mapped picture without a colour map"},
                                TFault{{.pixelBits = 12}, "TGA: unsupported 12 bits per pixel for image type 2"}}) {
        EXPECT_EQ(test::DecodeError(DecodeTga, MakeTga(fault.spec)), fault.message);
    }
}

TEST(TgaReaderTest, ReadsWhatNetpbmWrites)
{
    if (!test::HasTool("pamtotga")) GTEST_SKIP() << "netpbm is not installed";
    const TBitmap32 source = test::MakeFewColours(13, 6, 7);
    // Run-length coding is the default of pamtotga, so -norle gives the plain variants; the four
    // options cover true colour and colour map, packed and unpacked.
    for (const char* options : {"-rgb -norle", "-rgb", "-cmap -norle", "-cmap"}) {
        SCOPED_TRACE(options);
        const auto bytes = test::ConvertWithCommand(source, std::string("pamtotga ") + options + " {in} > {out}");
        EXPECT_EQ(DecodeTga(bytes).picture, source);
    }
}

}  // namespace
}  // namespace velkar
