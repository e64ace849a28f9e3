/*
 * Checks the built-in C64 character sets first, then the text screens drawn with them. PutScreen
 * writes one known screen at the offsets a format uses and ExpectScreen checks the picture, so the
 * formats differ only in where codes, colours and background are. The remaining tests cover files
 * with their own character set, small .pbot pictures and .scr screens, whose colours are read from
 * a second file in the same folder.
 */
#include "../CharacterTestSupport.h"
#include "formats/CharacterRom.h"
#include "formats/sprites/TPetsciiPic.h"

#include <algorithm>
#include <tuple>

namespace velkar {
namespace {

using test::BitsAsPixels;
using test::DecodedAs;
using test::IndexRow;
using test::TBytes;

class TPetsciiPicTest : public test::TPictureTest {};

// Rows 0-7 of a character as the C64 draws it.
const TBytes kLetterA{0x18, 0x3C, 0x66, 0x7E, 0x66, 0x66, 0x66, 0x00};
// Code 1 is a capital in one set and this in the other, which tells the two sets apart.
const TBytes kSmallA{0x00, 0x00, 0x3C, 0x06, 0x3E, 0x66, 0x3E, 0x00};

// Eight bytes for each code, copied without a range check: code must be 0 to 255.
TBytes Glyph(TCharacterSet set, int code)
{
    const auto rom = CharacterSetRom(set);
    return TBytes(rom.begin() + code * 8, rom.begin() + code * 8 + 8);
}

TBytes Reversed(TBytes glyph)
{
    // ~ works on an int, so the cast is needed to get back to a byte: 0x18 becomes 0xE7.
    for (std::uint8_t& row : glyph) row = static_cast<std::uint8_t>(~row);
    return glyph;
}

TEST(CharacterRom, BothSetsByScreenCodeWithReversedUpperHalf)
{
    using S = TCharacterSet;
    EXPECT_EQ(Glyph(S::UpperCaseGraphics, 0x01), kLetterA);
    EXPECT_EQ(Glyph(S::UpperCaseGraphics, 0x20), TBytes(8, 0));  // space
    EXPECT_EQ(Glyph(S::UpperCaseGraphics, 0x40), (TBytes{0, 0, 0, 0xFF, 0xFF, 0, 0, 0}));  // the horizontal bar
    EXPECT_EQ(Glyph(S::UpperCaseGraphics, 0x60), TBytes(8, 0));  // the shifted space
    EXPECT_EQ(Glyph(S::LowerUpperCase, 0x01), kSmallA);
    EXPECT_EQ(Glyph(S::LowerUpperCase, 0x41), kLetterA);
    for (int code = 0; code < 0x80; ++code) {
        EXPECT_EQ(Glyph(S::UpperCaseGraphics, code + 0x80), Reversed(Glyph(S::UpperCaseGraphics, code))) << code;
        EXPECT_EQ(Glyph(S::LowerUpperCase, code + 0x80), Reversed(Glyph(S::LowerUpperCase, code))) << code;
    }
}

// A 40 x 25 screen whose cell 0 shows A in colour 5, cell 1 reversed A in colour 14, cell 999 A in 7.
void PutScreen(TBytes& file, std::size_t codes, std::size_t colours)
{
    // Spaces, so that cells not set below show only the background; code 0 would draw a character.
    // The colours are written last and overwrite the codes if both offsets are the same.
    std::fill(file.begin() + std::ptrdiff_t(codes), file.begin() + std::ptrdiff_t(codes + 1000), 0x20);
    file[codes] = 0x01;
    file[codes + 1] = 0x81;
    file[codes + 999] = 0x01;
    file[colours] = 0xF5;  // only the low nibble counts
    file[colours + 1] = 0x0E;
    file[colours + 999] = 0x07;
}

void ExpectScreen(const TPetsciiPic& picture, std::uint8_t background)
{
    // A failed ASSERT leaves only this function; the test that called it goes on.
    ASSERT_EQ(picture.LoadStatus(), TLoadStatus::Ok);
    EXPECT_EQ(picture.GetWidth(), 320);
    EXPECT_EQ(picture.GetHeight(), 200);
    for (int row = 0; row < 8; ++row) {
        EXPECT_EQ(IndexRow(picture, row, 0), BitsAsPixels(kLetterA[std::size_t(row)], 5, background)) << row;
        // A reversed A looks like a plain one with the two colours swapped.
        EXPECT_EQ(IndexRow(picture, row, 8), BitsAsPixels(kLetterA[std::size_t(row)], background, 14)) << row;
        // Cell 999 is column 39 of row 24, so it starts at 312, 192.
        EXPECT_EQ(IndexRow(picture, 192 + row, 312), BitsAsPixels(kLetterA[std::size_t(row)], 7, background)) << row;
    }
    EXPECT_EQ(IndexRow(picture, 100, 160), TBytes(8, background));
    EXPECT_EQ(picture.Items().NameAt(12, 4), "Char $81");
    EXPECT_EQ(picture.Items().NameAt(100, 100), "Char $20");
}

TEST_F(TPetsciiPicTest, FullScreensOfEachProgram)
{
    // Codes fill 2 to 1001, the background is at 1003 and the colours fill 1026 to 2025.
    TBytes pet(2026, 0);
    PutScreen(pet, 2, 1026);
    pet[1003] = 0x06;
    ExpectScreen(DecodedAs<TPetsciiPic>(pet, ".pet"), 6);

    // Here the background comes before the screen: codes fill 5 to 1004 and colours 1029 to 2028.
    TBytes petDraw(2029, 0);
    PutScreen(petDraw, 5, 1029);
    petDraw[3] = 0x0B;
    ExpectScreen(DecodedAs<TPetsciiPic>(petDraw, ".pdr"), 11);
}

TEST_F(TPetsciiPicTest, C64OsScreenshotsBringTheirOwnCharacterSet)
{
    // 2057 bytes of header, screen, colours and background, then a set of 256 * 8 bytes.
    TBytes file(4105, 0);
    file[0] = 0xD0;
    file[1] = 0xC5;
    file[2] = 0xD4;
    file[3] = '2';
    PutScreen(file, 55, 1055);
    file[2056] = 0x02;
    std::copy(kLetterA.begin(), kLetterA.end(), file.begin() + 2057 + 8 * 0x01);
    std::copy(kLetterA.begin(), kLetterA.end(), file.begin() + 2057 + 8 * 0x81);  // its own, not reversed
    const auto picture = DecodedAs<TPetsciiPic>(file, ".pet");
    EXPECT_EQ(IndexRow(picture, 1, 0), BitsAsPixels(0x3C, 5, 2));
    EXPECT_EQ(IndexRow(picture, 1, 8), BitsAsPixels(0x3C, 14, 2));
    EXPECT_EQ(IndexRow(picture, 1, 16), TBytes(8, 2));  // its space is empty: the file's set has nothing there

    // The fourth byte alone is enough to have the same data refused.
    file[3] = '1';
    EXPECT_EQ(DecodedAs<TPetsciiPic>(file, ".pet").LoadStatus(), TLoadStatus::Unrecognised);
}

TEST_F(TPetsciiPicTest, PetsciiBotSizes)
{
    // The length alone gives the shape: 2 * 5 * 7 = 70 and 2 * 12 * 16 = 384, one byte of colour
    // and one of code for each cell.
    for (const auto& [size, columns, rows] : {std::tuple{70, 5, 7}, std::tuple{384, 12, 16}}) {
        SCOPED_TRACE(size);
        TBytes file(std::size_t(size), 0x20);
        const std::size_t cells = std::size_t(columns * rows);
        std::fill(file.begin(), file.begin() + std::ptrdiff_t(cells), 0x03);  // colours first
        file[cells + cells - 1] = 0x01;                                       // the last cell: A
        const auto picture = DecodedAs<TPetsciiPic>(file, ".pbot");
        ASSERT_EQ(picture.LoadStatus(), TLoadStatus::Ok);
        EXPECT_EQ(picture.GetWidth(), columns * 8);
        EXPECT_EQ(picture.GetHeight(), rows * 8);
        EXPECT_EQ(IndexRow(picture, rows * 8 - 5, columns * 8 - 8), BitsAsPixels(kLetterA[3], 3, 0));
        EXPECT_EQ(IndexRow(picture, 0, 0), TBytes(8, 0));
    }
}

TEST_F(TPetsciiPicTest, ScreenTakesItsColoursFromTheColFileBesideIt)
{
    test::TTempDir folder;
    TBytes screen(1002, 0), colours(1002, 0);
    PutScreen(screen, 2, 2);  // the codes; the colours go to the .col file
    PutScreen(colours, 2, 2);
    // With both offsets at 2 the colours have replaced the codes, so the codes are written again.
    std::fill(screen.begin() + 2, screen.end(), 0x20);
    screen[2] = 0x01;
    screen[3] = 0x81;
    screen[2 + 999] = 0x01;
    WriteFileAtomically(folder / "pic.scr", screen);
    // The extension is in capitals here and must still be found for pic.scr.
    WriteFileAtomically(folder / "pic.COL", colours);
    TPetsciiPic picture;
    picture.LoadFromFile(folder / "pic.scr");
    // Neither file gives a background, so it is black.
    ExpectScreen(picture, 0);

    std::filesystem::remove(folder / "pic.COL");
    // One byte short of 1002: a colour file of the wrong length gives the same message as none.
    // The good file has to be gone first, or it could still be found.
    WriteFileAtomically(folder / "pic.col", TBytes(1001, 1));
    EXPECT_EQ(test::LoadError([&] { picture.LoadFromFile(folder / "pic.scr"); }), "no colour file pic.col beside it");
    std::filesystem::remove(folder / "pic.col");
    EXPECT_EQ(test::LoadError([&] { picture.LoadFromFile(folder / "pic.scr"); }), "no colour file pic.col beside it");
}

TEST_F(TPetsciiPicTest, OtherLengthsAreNotRecognised)
{
    // Each length is one off a valid one, apart from the empty file.
    const std::pair<const char*, std::size_t> cases[] = {
        {".pet", 2025}, {".pet", 2027}, {".pdr", 2028}, {".pbot", 71}, {".pbot", 383}, {".scr", 1003}, {".pet", 0}};
    for (const auto& [extension, size] : cases) {
        const auto picture = DecodedAs<TPetsciiPic>(TBytes(size, 1), extension);
        EXPECT_EQ(picture.LoadStatus(), TLoadStatus::Unrecognised) << extension << " " << size;
        EXPECT_EQ(picture.GetWidth(), 0);
    }
}

}  // namespace
}  // namespace velkar
