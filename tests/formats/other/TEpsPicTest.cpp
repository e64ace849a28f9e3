/*
 * Builds small EPS files as text and checks how TEpsPic decodes them. TEpsParts holds the file in
 * named pieces that default to a valid 4 x 2 picture, so a test changes just the piece it is about
 * and EpsFile joins them into bytes. Decoded loads those bytes, and the tests compare size, load
 * status, colour indices and the colours shown. ColourDigits writes a palette entry as text and
 * FileColour gives the same entry as a value, so their formulas must change together.
 */
#include "../FormatTestSupport.h"
#include "formats/other/TEpsPic.h"

#include <cstdio>

namespace velkar {
namespace {

using test::Decoded;
using test::IndexRow;
using test::TBytes;

class TEpsPicTest : public test::TPictureTest {};

// File colour j: $10 * j in red, $0F - j in green, $A5 in blue.
std::string ColourDigits(int j)
{
    char digits[8];
    // For j = 2 this gives 200DA5. With j from 0 to 15 there are six digits, which fit the buffer
    // with their closing zero.
    std::snprintf(digits, sizeof digits, "%02X%02XA5", 0x10 * j, 0x0F - j);
    return digits;
}

// Sixteen colours, the fourth followed by a line end (the next then starts 10 bytes on).
std::string PaletteBlock()
{
    std::string block = "RGB 15 pal";
    for (int j = 0; j < 16; ++j) block += ColourDigits(j) + (j == 3 ? "\r\n  " : " ");
    return block;
}

// EpsFile joins the pieces in another order than they are declared: padding goes before box, so it
// pushes the box and the pixels further into the file and leaves creator and palette where they
// are.
struct TEpsParts {
    std::string creator = "%%Creator: GoDot C64\n";
    std::string rotation = "";
    std::string palette = PaletteBlock() + "\n";
    std::string box = "%%BoundingBox: 0 0 004 002\n";
    std::string padding = "";
    std::string pixels = "/DataSource cf\n0123\r\n4567\nshowpage\n";
};

TBytes EpsFile(const TEpsParts& parts)
{
    const std::string text =
        "%!PS-Adobe-2.0 EPSF-2.0\n" + parts.creator + parts.rotation + parts.palette + parts.padding + parts.box + parts.pixels;
    return TBytes(text.begin(), text.end());
}

TColour32 FileColour(int j)
{
    return Colour32(static_cast<std::uint8_t>(0x10 * j), static_cast<std::uint8_t>(0x0F - j), 0xA5);
}

TEST_F(TEpsPicTest, PixelsAreColourIndicesShownInTheFilesPalette)
{
    const auto picture = Decoded<TEpsPic>(EpsFile({}));
    EXPECT_EQ(picture.LoadStatus(), TLoadStatus::Ok);
    EXPECT_EQ(picture.GetWidth(), 4);
    EXPECT_EQ(picture.GetHeight(), 2);
    EXPECT_EQ(IndexRow(picture, 0, 0, 4), (TBytes{0, 1, 2, 3}));
    EXPECT_EQ(IndexRow(picture, 1, 0, 4), (TBytes{4, 5, 6, 7}));  // line ends skipped
    // Index v shows file colour C64ToLuma[v]: white (1) is the brightest, the 16th.
    EXPECT_EQ(picture.Picture().Pixel(1, 0), FileColour(15));
    EXPECT_EQ(picture.Picture().Pixel(2, 0), FileColour(C64ToLuma[2]));
    EXPECT_EQ(picture.Picture().Pixel(3, 1), FileColour(C64ToLuma[7]));  // after the line end in the palette
    EXPECT_EQ(picture.Picture().Pixel(0, 0), FileColour(0));
}

TEST_F(TEpsPicTest, Rotation270ExchangesWidthAndHeight)
{
    TEpsParts parts;
    // The digits are still taken in reading order, now two to a row, so row 1 starts with the
    // third digit.
    parts.rotation = "90 0 translate 270 rotate\n";
    const auto picture = Decoded<TEpsPic>(EpsFile(parts));
    EXPECT_EQ(picture.GetWidth(), 2);
    EXPECT_EQ(picture.GetHeight(), 4);
    EXPECT_EQ(IndexRow(picture, 1, 0, 2), (TBytes{2, 3}));
}

TEST_F(TEpsPicTest, WithoutAKeywordNoPicture)
{
    TEpsParts noPalette;
    noPalette.palette = "";
    TEpsParts noName;
    noName.creator = "%%Creator: other\n";
    TEpsParts nameTooLate;
    nameTooLate.creator = "%%Creator: other\n";
    // Puts the name at offset 570: 24 + 17 + 126 bytes of first line, creator and palette, 402
    // bytes of dashes line, then the percent sign.
    nameTooLate.padding = "%" + std::string(400, '-') + "\n%GoDot\n";
    TEpsParts noBox;
    noBox.box = "%%Bounding: 0 0 004 002\n";
    TEpsParts noSource;
    noSource.pixels = "/Data cf\n01234567\n";
    TEpsParts badSize;
    badSize.box = "%%BoundingBox: 0 0 x04 002\n";
    for (const TEpsParts& parts : {noPalette, noName, nameTooLate, noBox, noSource, badSize}) {
        const auto picture = Decoded<TEpsPic>(EpsFile(parts));
        EXPECT_EQ(picture.GetWidth(), 0);
        EXPECT_EQ(picture.GetHeight(), 0);
        EXPECT_EQ(picture.LoadStatus(), TLoadStatus::Unrecognised);
    }
}

TEST_F(TEpsPicTest, KeywordsAfterTheHeaderStillCountForSizeAndPixels)
{
    TEpsParts parts;
    // The box now starts at offset 673, while name and palette end before offset 171.
    parts.padding = "%" + std::string(500, '-') + "\n";
    const auto picture = Decoded<TEpsPic>(EpsFile(parts));
    EXPECT_EQ(picture.GetWidth(), 4);
    EXPECT_EQ(picture.LoadStatus(), TLoadStatus::Ok);
}

TEST_F(TEpsPicTest, PaletteDigitsThatAreNotHexadecimalRaise)
{
    TEpsParts parts;
    // The new text is as long as the old, so the later entries keep their places. The digits
    // searched for must exist in the palette, or replace throws std::out_of_range.
    parts.palette.replace(parts.palette.find(ColourDigits(2)), 6, "12G456");
    try {
        Decoded<TEpsPic>(EpsFile(parts));
        FAIL() << "no error";
    } catch (const EConvertError& error) {
        EXPECT_STREQ(error.what(), "'$12G456' is not a valid integer value");
    }
}

TEST_F(TEpsPicTest, PixelsEndingEarlyKeepWhatWasRead)
{
    TEpsParts parts;
    // Six digits for eight pixels: the last two keep index 0.
    parts.pixels = "/DataSource cf\n0123\n45";
    const auto picture = Decoded<TEpsPic>(EpsFile(parts));
    EXPECT_EQ(picture.LoadStatus(), TLoadStatus::Truncated);
    EXPECT_EQ(IndexRow(picture, 1, 0, 4), (TBytes{4, 5, 0, 0}));
}

TEST_F(TEpsPicTest, Saves200001RawBytes)
{
    const TBytes file = EpsFile({});
    TBytes saved;
    Decoded<TEpsPic>(file).SaveToStream(saved);
    ASSERT_EQ(saved.size(), 200001u);
    EXPECT_EQ(TBytes(saved.begin(), saved.begin() + static_cast<std::ptrdiff_t>(file.size())), file);
}

TEST_F(TEpsPicTest, SurvivesDamage)
{
    test::ExpectSurvivesDamage<TEpsPic>(EpsFile({}), 3);
}

}  // namespace
}  // namespace velkar
