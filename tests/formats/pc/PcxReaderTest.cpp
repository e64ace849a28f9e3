/*
 * Builds small PCX files in memory and checks the pixels, the truncation flag and the error
 * messages that DecodePcx gives for them. A TPcxSpec describes one file and MakePcx turns it into
 * bytes: a 128-byte header, the packed lines as given, and a palette at the end if there is one.
 * Nothing checks that a spec agrees with itself, which is how the faulty files are made. The last
 * test reads files written by netpbm instead and is skipped where that is not installed.
 */
#include "formats/pc/PcxReader.h"

#include "../PcToolFixtures.h"
#include "core/EVelkarError.h"

#include <gtest/gtest.h>

namespace velkar {
namespace {

using namespace test::colours;

using test::PutLe;

// The defaults describe a sound 4 x 2 header with one byte a pixel, so a case names only what
// differs. Designated initialisers must follow the order of declaration, so moving a field breaks
// the cases.
struct TPcxSpec {
    int bitsPerPixel = 8;
    int planes = 1;
    int width = 4;
    int height = 2;
    // Bytes in one line of one plane, not of all planes together. The one-bit cases use 2 although
    // 4 pixels fit in one byte, so their second byte is padding.
    int bytesPerLine = 4;
    std::vector<TColour32> egaPalette{};  // up to 16
    std::vector<std::uint8_t> data{};     // packed lines
    std::vector<TColour32> vgaPalette{};  // 256-colour palette at the end when not empty
};

std::vector<std::uint8_t> MakePcx(const TPcxSpec& spec)
{
    std::vector<std::uint8_t> out{0x0A, 5, 1, static_cast<std::uint8_t>(spec.bitsPerPixel)};
    PutLe(out, 0, 4);
    // The header holds the last column and row, not the size. With the first ones written as 0
    // above, a width of 4 is stored as 3.
    PutLe(out, static_cast<std::uint32_t>(spec.width - 1), 2);
    PutLe(out, static_cast<std::uint32_t>(spec.height - 1), 2);
    PutLe(out, 72, 2);
    PutLe(out, 72, 2);
    // The header always has room for 16 colours, 48 bytes; entries the spec leaves out are written
    // as black.
    for (std::size_t i = 0; i < 16; ++i) {
        const TColour32 c = i < spec.egaPalette.size() ? spec.egaPalette[i] : 0;
        out.insert(out.end(), {RedOf(c), GreenOf(c), BlueOf(c)});
    }
    out.push_back(0);
    out.push_back(static_cast<std::uint8_t>(spec.planes));
    PutLe(out, static_cast<std::uint32_t>(spec.bytesPerLine), 2);
    out.resize(128, 0);
    out.insert(out.end(), spec.data.begin(), spec.data.end());
    if (!spec.vgaPalette.empty()) {
        // The marker 0x0C precedes the 768 palette bytes, so it stands 769 bytes before the end of
        // the file.
        out.push_back(0x0C);
        for (std::size_t i = 0; i < 256; ++i) {
            const TColour32 c = i < spec.vgaPalette.size() ? spec.vgaPalette[i] : 0;
            out.insert(out.end(), {RedOf(c), GreenOf(c), BlueOf(c)});
        }
    }
    return out;
}


TEST(PcxReaderTest, DecodesEveryDepthExactly)
{
    const std::vector<TColour32> palette{kBlack, kRed, kGreen, kBlue, kWhite};
    struct TCase {
        const char* name;
        TPcxSpec spec;
        std::vector<TColour32> expected;  // 4 x 2
    };
    // In the case of four planes the first line has 0x50, 0x30, 0x08 and 0 as its plane bytes.
    // Pixel 1 has its bit in plane 0 only, index 1; pixel 3 has bits in planes 0 and 1, index 3.
    // The bit in 0x08 belongs to a fifth pixel outside the width and must have no effect.
    const std::vector<TCase> cases{
        // A run of three red (0xC3 1), then literal green; second line a run crossing nothing.
        {"8 bits with palette", {.data = {0xC3, 1, 2, 0xC4, 4}, .vgaPalette = palette},
         {kRed, kRed, kRed, kGreen, kWhite, kWhite, kWhite, kWhite}},
        // Runs may go on into the next line; a run byte itself (>= 0xC0) is written as a run of one.
        {"8 bits run across lines", {.data = {0xC6, 3, 0xC1, 0xC1, 4}, .vgaPalette = std::vector<TColour32>(256, kWhite)},
         std::vector<TColour32>(8, kWhite)},
        {"1 bit black and white", {.bitsPerPixel = 1, .bytesPerLine = 2, .data = {0xA0, 0, 0x50, 0}},
         {kWhite, kBlack, kWhite, kBlack, kBlack, kWhite, kBlack, kWhite}},
        // Four planes of one bit: colour index bit n in plane n.
        {"1 bit x 4 planes",
         {.bitsPerPixel = 1, .planes = 4, .bytesPerLine = 2, .egaPalette = palette,
          .data = {0x50, 0, 0x30, 0, 0x08, 0, 0, 0, 0xC1, 0xF0, 0, 0, 0, 0, 0, 0, 0}},
         {kBlack, kRed, kGreen, kBlue, kRed, kRed, kRed, kRed}},
        {"4 bits", {.bitsPerPixel = 4, .bytesPerLine = 2, .egaPalette = palette, .data = {0x12, 0x34, 0x00, 0x44}},
         {kRed, kGreen, kBlue, kWhite, kBlack, kBlack, kWhite, kWhite}},
        // Bytes of 0xC0 and above are written as runs of one.
        {"24 bits planar",
         {.planes = 3,
          .data = {0xC1, 0xFF, 0, 0, 0xC1, 0xFF, 0, 0xC1, 0xFF, 0, 0xC1, 0xFF, 0, 0, 0xC1, 0xFF, 0xC1, 0xFF, 0xC4, 0, 0xC4, 0, 0xC4, 0xFF}},
         {kRed, kGreen, kBlue, kWhite, kBlue, kBlue, kBlue, kBlue}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        const TPcImage image = DecodePcx(MakePcx(c.spec));
        EXPECT_FALSE(image.truncated);
        ASSERT_EQ(image.picture.Width(), 4);
        EXPECT_EQ(std::vector<TColour32>(image.picture.Bits(), image.picture.Bits() + 8), c.expected);
    }
}

TEST(PcxReaderTest, TruncatedAndCorruptFiles)
{
    // The data stops after the count byte 0xC4, whose value is missing. The first line is
    // complete, and the second gets no pixel at all and stays black.
    const TPcImage cut = DecodePcx(MakePcx(
        {.planes = 3, .data = {0xC1, 0xFF, 0, 0, 0xC1, 0xFF, 0, 0xC1, 0xFF, 0, 0xC1, 0xFF, 0, 0, 0xC1, 0xFF, 0xC1, 0xFF, 0xC4}}));
    EXPECT_TRUE(cut.truncated);
    EXPECT_EQ(cut.picture.Pixel(3, 0), kWhite);
    EXPECT_EQ(cut.picture.Pixel(0, 1), kBlack);
    struct TFault {
        TPcxSpec spec;
        const char* message;
    };
    // Each spec has one value out of line. The width of 17000 leaves 4 bytes per line, which is
    // too few as well, so the size limit has to be reported ahead of the line length.
    for (const TFault& fault : {TFault{{.bitsPerPixel = 2, .planes = 2}, "PCX: unsupported 2 bits x 2 planes"},
                                TFault{{.bytesPerLine = 3}, "PCX: 3 bytes per line, 4 needed"},
                                TFault{{.width = 17000}, "picture too large: 17000 x 2"}}) {
        EXPECT_EQ(test::DecodeError(DecodePcx, MakePcx(fault.spec)), fault.message);
    }
}

TEST(PcxReaderTest, ReadsWhatNetpbmWrites)
{
    if (!test::HasTool("ppmtopcx")) GTEST_SKIP() << "netpbm is not installed";
    // An odd width, so that lines of one byte a pixel do not end on the even length PCX asks for.
    const TBitmap32 source = test::MakeFewColours(13, 6, 7);
    for (const char* options : {"", "-8bit", "-24bit", "-packed"}) {
        SCOPED_TRACE(options);
        const auto bytes = test::ConvertWithCommand(source, std::string("ppmtopcx ") + options + " {in} > {out}");
        EXPECT_EQ(DecodePcx(bytes).picture, source);
    }
}

}  // namespace
}  // namespace velkar
