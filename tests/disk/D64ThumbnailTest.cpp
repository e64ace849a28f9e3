/*
 * Builds small disks in memory with TD64Writer and checks both the text lines of their listing and
 * the thumbnail drawn from them. Drawn text is judged by counting the distinct colours in a range
 * of pixel rows: one means blank, two mean characters on a background. Where a picture is
 * expected, its rows are compared with the same file loaded directly through TIniPic.
 */
#include "disk/D64Thumbnail.h"

#include "core/EVelkarError.h"
#include "disk/TD64Writer.h"
#include "formats/RegisterBuiltInFormats.h"
#include "formats/bitmap/TIniPic.h"

#include <gtest/gtest.h>

#include <set>

namespace velkar {
namespace {

// Screen codes back to the characters they show: letters $01-$1A, digits and punctuation as they
// are; a reversed character ($80 set) in brackets.
std::string Shown(const std::string& codes)
{
    std::string text;
    for (const char c : codes) {
        // Plain char may be signed, and codes from $80 up would then be negative and fail the
        // comparison below. For example, $8D is reversed, leaves 13 after masking and comes out as
        // [M].
        auto code = static_cast<std::uint8_t>(c);
        const bool reversed = code >= 0x80;
        code &= 0x7F;
        const char shown = code >= 1 && code <= 26 ? static_cast<char>('A' + code - 1) : static_cast<char>(code);
        text += reversed ? std::string("[") + shown + "]" : std::string(1, shown);
    }
    return text;
}

// A file of Koala size with load address $6000. The contents are computed, so each call returns
// the same bytes, which the comparison with a directly loaded picture relies on.
std::vector<std::uint8_t> Koala()
{
    std::vector<std::uint8_t> file(10003);
    file[1] = 0x60;
    // The product alone would repeat every 256 bytes; the added term shifts the pattern every 128.
    for (std::size_t k = 2; k < file.size(); ++k) file[k] = static_cast<std::uint8_t>(k * 37 + (k >> 7));
    return file;
}

TEST(D64Listing, LinesAsListShowsThem)
{
    TD64Writer writer("MY DISK", "42");
    writer.AddPrg("PIC.KLA", Koala());
    // The literal is split because the C of CTRL is a hex digit and would otherwise join the
    // escape.
    writer.AddPrg("\x01" "CTRL", std::vector<std::uint8_t>(300, 1));  // a control code shows reversed
    const TD64Image image(writer.Image());
    const auto lines = D64ListingLines(ReadDirectory(image), BamFreeBlocks(image));
    ASSERT_EQ(lines.size(), 4u);
    // The shifted spaces that pad the name show as blanks (screen code $60).
    EXPECT_EQ(Shown(lines[0]), "0 [\"][M][Y][ ][D][I][S][K][`][`][`][`][`][`][`][`][`][\"][ ][4][2][`][2][A]")
        << "the header reversed after the 0";
    // 10003 bytes fill 39 sectors of 254 bytes and leave 97 over, hence 40 blocks.
    EXPECT_EQ(Shown(lines[1]), "40   \"PIC.KLA\"          PRG");
    EXPECT_EQ(Shown(lines[2]), "2    \"[A]CTRL\"            PRG");
    // 664 free blocks on an empty disk, less 40 and 2.
    EXPECT_EQ(Shown(lines[3]), "622 BLOCKS FREE.");
}

class D64ThumbnailTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterBuiltInFormats(registry); }
    TPictureRegistry registry;
};

// The row range is half open: from is included, to is not.
std::set<TColour32> ColoursOfRows(const TBitmap32& picture, int from, int to)
{
    std::set<TColour32> colours;
    for (int y = from; y < to; ++y)
        for (int x = 0; x < picture.Width(); ++x) colours.insert(picture.ScanLine(y)[x]);
    return colours;
}

TEST_F(D64ThumbnailTest, TheListingOnTheC64Screen)
{
    TD64Writer writer("LIST", "LI");
    writer.AddPrg("PIC.KLA", Koala());
    const TBitmap32 shown = D64ThumbnailPicture(TD64Image(writer.Image()), TD64ThumbnailKind::Listing, registry);
    EXPECT_EQ(shown.Width(), 320);
    EXPECT_EQ(shown.Height(), 200);
    // Light blue characters on blue, nothing else; the rows below "READY." blank.
    EXPECT_EQ(ColoursOfRows(shown, 0, 200).size(), 2u);
    // A text row is 8 pixels high, so header, file, free blocks and READY. take up rows 0 to 31.
    // Rows 32 to 39 are left out of the blank check.
    EXPECT_EQ(ColoursOfRows(shown, 40, 200).size(), 1u);
    EXPECT_EQ(ColoursOfRows(shown, 24, 32).size(), 2u) << "READY. on the fourth row";
}

TEST_F(D64ThumbnailTest, TheFirstPictureWithTheListingsFirstLinesOverIt)
{
    TD64Writer writer("PICS", "PP");
    writer.AddPrg("README", std::vector<std::uint8_t>(100, 'x'));
    // The search has to go on past a file whose name promises a picture but whose bytes do not
    // load.
    writer.AddPrg("BROKEN.FLI", std::vector<std::uint8_t>(50, 0));  // named as a picture, none
    writer.AddPrg("PIC.KLA", Koala());
    const TBitmap32 shown = D64ThumbnailPicture(TD64Image(writer.Image()), TD64ThumbnailKind::FirstPicture, registry);
    TIniPic koala;
    koala.LoadNamedStream("pic.kla", Koala());
    const TBitmap32& picture = koala.Picture();
    ASSERT_EQ(shown.Width(), picture.Width());
    ASSERT_EQ(shown.Height(), picture.Height());
    // Three text lines of 8 pixels cover rows 0 to 23; from row 24 down the picture must be
    // untouched.
    for (int y = 24; y < picture.Height(); ++y)
        ASSERT_TRUE(std::equal(picture.ScanLine(y), picture.ScanLine(y) + picture.Width(), shown.ScanLine(y))) << y;
    EXPECT_EQ(ColoursOfRows(shown, 0, 24).size(), 2u) << "three listing lines over the picture's top";

    // A disk without a picture shows its listing whatever the choice.
    TD64Writer plain("PLAIN", "PL");
    plain.AddPrg("README", std::vector<std::uint8_t>(100, 'x'));
    const TBitmap32 listing = D64ThumbnailPicture(TD64Image(plain.Image()), TD64ThumbnailKind::FirstPicture, registry);
    EXPECT_EQ(ColoursOfRows(listing, 0, 200).size(), 2u);
}

TEST_F(D64ThumbnailTest, AnUnrecognisedImageHasNone)
{
    // 1000 bytes are not even a whole number of 256-byte sectors.
    EXPECT_THROW(D64ThumbnailPicture(TD64Image(std::vector<std::uint8_t>(1000)), TD64ThumbnailKind::Listing, registry),
                 EVelkarError);
}

}  // namespace
}  // namespace velkar
