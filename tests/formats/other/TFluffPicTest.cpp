/*
 * Builds FLUFF64 files in memory and checks how TFluffPic decodes them, then repeats the cell
 * check on sample files. FluffHeader makes a zero-filled file with signature and type, and the
 * tests fill in cells or screen data at the offset that belongs to the type. Cell bytes are stored
 * mirrored, with the leftmost pixel in the lowest bits, so expected rows are written with the bits
 * turned round. PairsAsPixels and BitsAsPixels turn such a row into the colour indices that
 * IndexRow is compared with.
 */
#include "../CharacterTestSupport.h"
#include "formats/CharacterRom.h"
#include "formats/other/TFluffPic.h"

#include <algorithm>

namespace velkar {
namespace {

using test::BitsAsPixels;
using test::Decoded;
using test::IndexRow;
using test::PairsAsPixels;
using test::TBytes;

class TFluffPicTest : public test::TPictureTest {};

TBytes FluffHeader(std::uint8_t type, std::size_t size)
{
    // The size must be at least 12, since the type is written at byte 11 without a check.
    TBytes file(size, 0);
    const std::string signature = "FLUFF64";
    std::copy(signature.begin(), signature.end(), file.begin());
    file[11] = type;
    return file;
}

// Cell n's 12 bytes at first: row 0 a pattern, the four colours.
void PutCell(TBytes& file, std::size_t first, int cell, std::uint8_t row0, const TBytes& colours)
{
    // A cell is eight row bytes followed by four colours, so colours must hold exactly four values
    // or they run into the next cell. Rows 1 to 7 stay as they were.
    const std::size_t at = first + 12 * std::size_t(cell);
    file[at] = row0;
    std::copy(colours.begin(), colours.end(), file.begin() + std::ptrdiff_t(at + 8));
}

TEST_F(TFluffPicTest, CharacterCellsKeepTheirPixelsMirrored)
{
    struct TCase {
        std::uint8_t type;
        std::size_t first;
    };
    for (const TCase c : {TCase{1, 15}, TCase{4, 18}, TCase{5, 18}}) {
        SCOPED_TRACE(int(c.type));
        TBytes file = FluffHeader(c.type, c.first + 12000);
        // Leftmost pair in bits 1-0: pairs 11, 10, 01, 00 from left to right.
        PutCell(file, c.first, 0, 0b00'01'10'11, {0, 5, 7, 2});
        PutCell(file, c.first, 999, 0b11'00'00'10, {6, 0xFF, 3, 4});  // colour 1 unset: colour 0
        const auto picture = Decoded<TFluffPic>(file);
        ASSERT_EQ(picture.LoadStatus(), TLoadStatus::Ok);
        EXPECT_EQ(picture.GetWidth(), 320);
        EXPECT_EQ(picture.GetHeight(), 200);
        EXPECT_EQ(IndexRow(picture, 0, 0), PairsAsPixels(0b11'10'01'00, {0, 5, 7, 2}));
        EXPECT_EQ(IndexRow(picture, 192, 312), PairsAsPixels(0b10'00'00'11, {6, 6, 3, 4}));
    }
    TBytes hires = FluffHeader(6, 18 + 12000);
    // Here each bit is a pixel: set bits take the cell's second colour and clear bits its first,
    // so the three low bits become three pixels of colour 2 at the left.
    PutCell(hires, 18, 1, 0b0000'0111, {0, 2, 1, 5});
    EXPECT_EQ(IndexRow(Decoded<TFluffPic>(hires), 0, 8), BitsAsPixels(0b1110'0000, 2, 0));
}

TEST_F(TFluffPicTest, PetsciiScreenOfItsOwnSize)
{
    TBytes file = FluffHeader(7, 29 + 2 * 6);
    file[13] = 0x06;  // background
    // Bytes 15 and 16 are columns and rows: 3 x 2 cells give 24 x 16 pixels. Six colours start at
    // 29 and the six screen codes follow at 35.
    file[15] = 3;
    file[16] = 2;
    const TBytes colours{1, 2, 3, 4, 5, 7}, codes{0x01, 0x20, 0x20, 0x20, 0x20, 0x81};
    std::copy(colours.begin(), colours.end(), file.begin() + 29);
    std::copy(codes.begin(), codes.end(), file.begin() + 35);
    const auto picture = Decoded<TFluffPic>(file);
    ASSERT_EQ(picture.LoadStatus(), TLoadStatus::Ok);
    EXPECT_EQ(picture.GetWidth(), 24);
    EXPECT_EQ(picture.GetHeight(), 16);
    EXPECT_EQ(IndexRow(picture, 3, 0), BitsAsPixels(0x7E, 1, 6));
    EXPECT_EQ(IndexRow(picture, 11, 16), BitsAsPixels(0x7E, 6, 7));  // reversed A
    // x 20 and y 10 lie in column 2 of cell row 1, the sixth cell, whose code is $81.
    EXPECT_EQ(picture.Items().NameAt(20, 10), "Char $81");

    // Cuts off the last three screen codes.
    file.resize(file.size() - 3);
    EXPECT_EQ(Decoded<TFluffPic>(file).LoadStatus(), TLoadStatus::Truncated);
}

TEST_F(TFluffPicTest, OtherMachinesAndTypesAreNamed)
{
    const std::pair<std::uint8_t, std::string> cases[] = {
        {9, "not a C64 picture (FLUFF64 type 9)"},   {11, "not a C64 picture (FLUFF64 type 11)"},
        {28, "not a C64 picture (FLUFF64 type 28)"}, {2, "unsupported FLUFF64 type 2"},
        {10, "unsupported FLUFF64 type 10"},         {29, "unsupported FLUFF64 type 29"},
    };
    // These types raise an error with a message, whereas a wrong signature or a short file only
    // sets the load status.
    for (const auto& [type, message] : cases)
        EXPECT_EQ(test::LoadError([&] { Decoded<TFluffPic>(FluffHeader(type, 12018)); }), message);
    TBytes noSignature = FluffHeader(1, 12015);
    noSignature[6] = '5';
    EXPECT_EQ(Decoded<TFluffPic>(noSignature).LoadStatus(), TLoadStatus::Unrecognised);
    EXPECT_EQ(Decoded<TFluffPic>(FluffHeader(1, 400)).LoadStatus(), TLoadStatus::Truncated);
}

TEST_F(TFluffPicTest, SurvivesDamage)
{
    test::ExpectSurvivesDamage<TFluffPic>(FluffHeader(7, 29 + 2 * 40), 1);
    test::ExpectSurvivesDamage<TFluffPic>(FluffHeader(1, 15 + 12000), 101);
}

// The real files: every cell's pattern, mirrored back, in the cell's own colours.
TEST_F(TFluffPicTest, RealSamples)
{
    struct TSample {
        const char* file;
        std::size_t first;
        bool multicolour;
    };
    for (const TSample s : {TSample{"flf/trse__brain.flf", 15, true}, TSample{"flf/trse__charset_8x8.flf", 18, false}}) {
        if (test::Sample(s.file).empty()) GTEST_SKIP() << "no samples";
        SCOPED_TRACE(s.file);
        const TBytes file = ReadWholeFile(test::Sample(s.file));
        const auto picture = test::LoadSample(s.file);
        EXPECT_EQ(picture->ClassName(), std::string("TFluffPic"));
        EXPECT_EQ(picture->LoadStatus(), TLoadStatus::Ok);
        for (int cell = 0; cell < 1000; ++cell) {
            const std::size_t at = s.first + 12 * std::size_t(cell);
            TGlyphColours colours{};
            // A colour byte of $FF stands for the cell's first colour; otherwise the low nibble
            // counts.
            for (std::size_t n = 0; n < 4; ++n) colours[n] = file[at + 8 + n] == 0xFF ? file[at + 8] & 15 : file[at + 8 + n] & 15;
            for (int row = 0; row < 8; ++row) {
                const std::uint8_t byte = file[at + std::size_t(row)];
                // Undoes the mirroring independently of the decoder. Pairs move as a whole and
                // keep their inner bit order: %00011011 becomes %11100100, not %11011000.
                std::uint8_t c64 = 0;
                for (int x = 0; x < 8; x += s.multicolour ? 2 : 1)
                    c64 |= static_cast<std::uint8_t>(s.multicolour ? ((byte >> x) & 3) << (6 - x) : ((byte >> x) & 1) << (7 - x));
                const TBytes expected = s.multicolour ? PairsAsPixels(c64, colours) : BitsAsPixels(c64, colours[1], colours[0]);
                ASSERT_EQ(IndexRow(*picture, cell / 40 * 8 + row, cell % 40 * 8), expected) << "cell " << cell;
            }
        }
    }
}

}  // namespace
}  // namespace velkar
