/*
 * Checks DecodePnm on files written out in the tests, covering plain text and binary data, 1, 8
 * and 16 bits, cut data and faulty headers. Bytes turns header text into a file and Concat puts
 * binary samples behind it, so a case reads almost like the file itself. The last test takes its
 * files from netpbm tools and is skipped without them.
 */
#include "formats/pc/PnmReader.h"

#include "../PcToolFixtures.h"
#include "core/EVelkarError.h"

#include <gtest/gtest.h>

namespace velkar {
namespace {

using namespace test::colours;

// Takes the characters without a closing zero, so binary samples can follow the header directly.
std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

std::vector<std::uint8_t> Concat(std::vector<std::uint8_t> head, const std::vector<std::uint8_t>& tail)
{
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}


TEST(PnmReaderTest, DecodesTextAndBinaryKinds)
{
    struct TCase {
        const char* name;
        std::vector<std::uint8_t> file;
        std::vector<TColour32> expected;  // 2 x 2
    };
    // In the bitmap kinds 1 is black and 0 white. P4 starts each row on a new byte with the
    // highest bit first, so 0x80, 0x40 gives the same picture as the digits 10 and 01. With
    // maximum 4, sample 1 becomes 255 / 4 = 63.75, expected rounded down as 0x3F. Samples of 16
    // bits come high byte first.
    const std::vector<TCase> cases{
        {"P1 digits without spaces", Bytes("P1\n# a comment\n2 2\n10\n01\n"), {kBlack, kWhite, kWhite, kBlack}},
        {"P4", Concat(Bytes("P4 2 2\n"), {0x80, 0x40}), {kBlack, kWhite, kWhite, kBlack}},
        {"P2 maximum 4", Bytes("P2 2 2 4  0 1\n2 4"), {kBlack, 0xFF3F3F3Fu, 0xFF7F7F7Fu, kWhite}},
        {"P5", Concat(Bytes("P5 2 2 255\n"), {0, 0x40, 0x80, 0xFF}), {kBlack, 0xFF404040u, 0xFF808080u, kWhite}},
        {"P3", Bytes("P3 2 2 255 255 0 0  0 255 0\n 0 0 255  255 255 255"), {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, kWhite}},
        {"P6", Concat(Bytes("P6\n2 2\n255\n"), {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255}),
         {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, kWhite}},
        {"P6 16 bits", Concat(Bytes("P6 2 2 65535\n"), {0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF,
                                                          0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}),
         {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, kWhite}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        const TPcImage image = DecodePnm(c.file);
        EXPECT_FALSE(image.truncated);
        ASSERT_EQ(image.picture.Width(), 2);
        EXPECT_EQ(std::vector<TColour32>(image.picture.Bits(), image.picture.Bits() + 4), c.expected);
    }
}

TEST(PnmReaderTest, TruncatedAndCorruptFiles)
{
    // Byte 9 is also the tab character. A single white space ends the header, and a reader that
    // skipped more would swallow these samples.
    const TPcImage cut = DecodePnm(Concat(Bytes("P5 2 2 255\n"), {9, 9, 9}));
    EXPECT_TRUE(cut.truncated);
    EXPECT_EQ(cut.picture.Pixel(0, 1), 0xFF090909u);
    EXPECT_EQ(cut.picture.Pixel(1, 1), kBlack);
    struct TFault {
        const char* file;
        const char* message;
    };
    // The second file has its maximum closed by a space, so 0 is a complete number and fails for
    // its value. In the third, 70000 * 70000 is 4.9 billion, more than 32 bits can hold.
    for (const TFault& fault : {TFault{"P6 2", "PNM: no height in the header"}, TFault{"P6 2 2 0 ", "PNM: maximum value 0 outside 1 to 65535"},
                                TFault{"P3 70000 70000 255 ", "picture too large: 70000 x 70000"},
                                TFault{"P2 0 5 255 ", "PNM: invalid size 0 x 5"}}) {
        EXPECT_EQ(test::DecodeError(DecodePnm, Bytes(fault.file)), fault.message);
    }
}

TEST(PnmReaderTest, ReadsWhatNetpbmWrites)
{
    if (!test::HasTool("pnmtoplainpnm")) GTEST_SKIP() << "netpbm is not installed";
    const TBitmap32 source = test::MakeGradient(7, 5);
    EXPECT_EQ(DecodePnm(test::ConvertWithCommand(source, "pnmtoplainpnm {in} > {out}")).picture, source);
    // The grey values depend on the tool's own weighting of the colours, so only the size is
    // compared.
    const auto grey = DecodePnm(test::ConvertWithCommand(source, "ppmtopgm {in} > {out}"));
    EXPECT_EQ(grey.picture.Width(), 7);
    // A bitmap 7 wide leaves one unused bit in the byte of each row.
    const auto mono = DecodePnm(test::ConvertWithCommand(source, "ppmtopgm {in} | pgmtopbm -threshold > {out}"));
    EXPECT_EQ(mono.picture.Height(), 5);
    EXPECT_FALSE(mono.truncated);
}

}  // namespace
}  // namespace velkar
