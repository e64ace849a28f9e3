/*
 * Checks two kinds of character files: fonts, laid out as sheets of 32 characters to a row, and
 * .lp3 logos, which are 40 x 50 screens drawn with their own multicolour set. FontFile and
 * LogoFile make the input with bytes that can be worked out again, and the tests look up each
 * expected row from the same offsets the layout prescribes. Extension, length and leading bytes
 * together decide whether a file is taken.
 */
#include "../CharacterTestSupport.h"
#include "formats/sprites/TCharsetPic.h"

#include <algorithm>
#include <cstdio>

namespace velkar {
namespace {

using test::BitsAsPixels;
using test::DecodedAs;
using test::IndexRow;
using test::PairsAsPixels;
using test::TBytes;

class TCharsetPicTest : public test::TPictureTest {};

// Two upper-case hex digits, as the item names have them: 10 gives "Char $0A".
std::string CharName(int code)
{
    char name[16];
    std::snprintf(name, sizeof name, "Char $%02X", code);
    return name;
}

// A font file with the sheet it should give; the test of refused files fills the last four fields
// with zeros and does not read them.
struct TFontCase {
    const char* extension;
    TBytes file;
    std::size_t firstCharacter;  // offset of character 0
    // Bytes from one character to the next: 9 for .zs, where only the first 8 are compared with
    // the picture.
    std::size_t stride;
    // A last character that is cut short counts too.
    int count;
    int height;
};

TBytes FontFile(std::size_t size, std::uint8_t first, std::uint8_t second)
{
    TBytes file(size, 0);
    file[0] = first;
    file[1] = second;
    // Starts at 2 to keep the signature. The cast drops the high bits, so i = 7 gives 259 and is
    // stored as 3; since 37 is odd, 256 bytes in a row are all different.
    for (std::size_t i = 2; i < size; ++i) file[i] = static_cast<std::uint8_t>(i * 37);
    return file;
}

TEST_F(TCharsetPicTest, FontsAreSheetsOf32CharactersWhiteOnBlack)
{
    // The lengths follow from the layout: 2 + 256 * 8 = 2050, 2 + 64 * 8 = 514, and 43 = 2 + 5 * 8
    // + 1 leaves one byte for the sixth character. In the .zs file 113 characters of 9 bytes from
    // offset 3 reach to 1020.
    const TFontCase cases[] = {
        {".64c", FontFile(2050, 0x00, 0x38), 2, 8, 256, 64},
        {".64c", FontFile(10, 0x00, 0x20), 2, 8, 1, 8},
        {".64c", FontFile(43, 0x00, 0x20), 2, 8, 6, 8},  // the last character is cut short
        {".g", FontFile(514, 0x42, 0x00), 2, 8, 64, 16},
        {".zs", FontFile(1026, 0xB0, 0xF0), 3, 9, 113, 32},
    };
    for (const TFontCase& c : cases) {
        SCOPED_TRACE(std::string(c.extension) + " " + std::to_string(c.file.size()));
        const auto picture = DecodedAs<TCharsetPic>(c.file, c.extension);
        EXPECT_EQ(picture.LoadStatus(), TLoadStatus::Ok);
        EXPECT_EQ(picture.GetWidth(), 256);
        EXPECT_EQ(picture.GetHeight(), c.height);
        for (int code : {0, c.count / 2, c.count - 1}) {
            for (int row = 0; row < 8; ++row) {
                const std::size_t offset = c.firstCharacter + c.stride * std::size_t(code) + std::size_t(row);
                // Rows past the end of the file must come out empty.
                const std::uint8_t byte = offset < c.file.size() ? c.file[offset] : 0;
                EXPECT_EQ(IndexRow(picture, code / 32 * 8 + row, code % 32 * 8), BitsAsPixels(byte, 1, 0))
                    << "character " << code << " row " << row;
            }
        }
        // The bottom line of the last character's cell: with 113 characters, code 112 is in column
        // 16 of row 3, so the point is 131, 31.
        EXPECT_EQ(picture.Items().NameAt((c.count - 1) % 32 * 8 + 3, (c.count - 1) / 32 * 8 + 7), CharName(c.count - 1));
    }
}

TEST_F(TCharsetPicTest, FontsOfOtherLengthsOrSignaturesAreNotRecognised)
{
    // One fault in each: less than one whole character, more than 256, a wrong first or second
    // byte, a length one off. The .txt file has the bytes of a good .g font, so there the
    // extension alone is to blame.
    const TFontCase cases[] = {
        {".64c", FontFile(9, 0x00, 0x20), 0, 0, 0, 0},    {".64c", FontFile(2051, 0x00, 0x20), 0, 0, 0, 0},
        {".64c", FontFile(800, 0x01, 0x20), 0, 0, 0, 0},  {".g", FontFile(514, 0x43, 0x00), 0, 0, 0, 0},
        {".g", FontFile(515, 0x42, 0x00), 0, 0, 0, 0},    {".zs", FontFile(1026, 0xB0, 0xF1), 0, 0, 0, 0},
        {".zs", FontFile(1025, 0xB0, 0xF0), 0, 0, 0, 0},  {".txt", FontFile(514, 0x42, 0x00), 0, 0, 0, 0},
    };
    for (const TFontCase& c : cases) {
        SCOPED_TRACE(std::string(c.extension) + " " + std::to_string(c.file.size()));
        const auto picture = DecodedAs<TCharsetPic>(c.file, c.extension);
        EXPECT_EQ(picture.LoadStatus(), TLoadStatus::Unrecognised);
        EXPECT_EQ(picture.GetWidth(), 0);
    }
}

TBytes LogoFile(std::size_t size)
{
    // Built at 4098 bytes or more, because the writes below reach offset 4097; the resize at the
    // end then cuts it to the size asked for.
    TBytes file(std::max<std::size_t>(size, 4098), 0);
    file[1] = 0x18;
    // Cell 1 gets character 1, the only one of these three with a pattern; 0 and 2 are blank.
    for (std::size_t cell = 0; cell < 2000; ++cell) file[2 + cell] = static_cast<std::uint8_t>(cell % 3);
    file[2 + 40 * 49 + 39] = 0xFF;                 // the last cell shows character 255
    file[2050 + 8 * 1] = 0b00'01'10'11;            // character 1, row 0
    file[2050 + 8 * 255 + 7] = 0b11'10'01'00;      // character 255, row 7
    file.resize(size);
    return file;
}

TEST_F(TCharsetPicTest, LogoPainterScreenIsMulticolourCharacters)
{
    struct TLogoCase {
        std::size_t size;
        TGlyphColours colours;
    };
    // The long form carries its colours at 2045 to 2048, between the last cell at 2001 and the
    // character set at 2050. The 4098-byte form has fixed ones.
    TBytes coloured = LogoFile(4174);
    coloured[2045] = 0x06;  // background
    coloured[2047] = 0x0E;  // pair 01
    coloured[2048] = 0x03;  // pair 10
    coloured[2046] = 0x0D;  // pair 11: only the low 3 bits, 5
    // The four colours are in the order of the bit pairs 00, 01, 10, 11.
    const std::pair<TBytes, TGlyphColours> cases[] = {
        {LogoFile(4098), {0, 10, 2, 1}},
        {coloured, {6, 14, 3, 5}},
    };
    for (const auto& [file, colours] : cases) {
        SCOPED_TRACE(file.size());
        const auto picture = DecodedAs<TCharsetPic>(file, ".lp3");
        EXPECT_EQ(picture.LoadStatus(), TLoadStatus::Ok);
        EXPECT_EQ(picture.GetWidth(), 320);
        EXPECT_EQ(picture.GetHeight(), 400);
        EXPECT_EQ(IndexRow(picture, 0, 8), PairsAsPixels(0b00'01'10'11, colours));  // cell 1: character 1
        EXPECT_EQ(IndexRow(picture, 0, 0), TBytes(8, colours[0]));                  // cell 0: character 0
        EXPECT_EQ(IndexRow(picture, 399, 312), PairsAsPixels(0b11'10'01'00, colours));
        EXPECT_EQ(picture.Items().NameAt(315, 399), "Char $FF");
        EXPECT_EQ(picture.Items().NameAt(9, 0), "Char $01");
    }
}

TEST_F(TCharsetPicTest, LogoPainterNeedsItsLoadAddressAndLength)
{
    TBytes wrongAddress = LogoFile(4098);
    wrongAddress[1] = 0x20;
    // 4097 is one byte less than the short form and 4175 one more than the long form.
    for (const TBytes& file : {wrongAddress, LogoFile(4097), LogoFile(4175)}) {
        const auto picture = DecodedAs<TCharsetPic>(file, ".lp3");
        EXPECT_EQ(picture.LoadStatus(), TLoadStatus::Unrecognised) << file.size();
    }
}

TEST_F(TCharsetPicTest, SurvivesDamage)
{
    for (const char* extension : {".64c", ".lp3"}) {
        const TBytes file = std::string(extension) == ".lp3" ? LogoFile(4174) : FontFile(2050, 0, 0x38);
        for (std::size_t length = 0; length <= file.size(); length += 97) {
            const auto picture = DecodedAs<TCharsetPic>(TBytes(file.begin(), file.begin() + std::ptrdiff_t(length)), extension);
            // Holds for every cut, whether the file is shown or refused.
            EXPECT_EQ(picture.Picture().Width(), picture.IndexMap().Width());
        }
    }
}

// The real files: every character of the font where the sheet puts it, the logo's cells drawn
// from its own character set in the program's fixed colours.
TEST_F(TCharsetPicTest, RealSamples)
{
    const auto font = test::Sample("64c/trse__pica.64c");
    const auto logo = test::Sample("lp3/dlph__lp3logo.lp3");
    if (font.empty() || logo.empty()) GTEST_SKIP() << "no samples";
    const TBytes fontBytes = ReadWholeFile(font);
    const auto fontPicture = test::LoadSample("64c/trse__pica.64c");
    EXPECT_EQ(fontPicture->ClassName(), std::string("TCharsetPic"));
    EXPECT_EQ(fontPicture->GetWidth(), 256);
    EXPECT_EQ(fontPicture->GetHeight(), 64);
    // Code 33 is in column 1 of row 1, so its first line is at 8, 8 and comes from byte 2 + 8 * 33
    // = 266.
    for (int code = 0; code < 256; ++code)
        for (int row = 0; row < 8; ++row)
            ASSERT_EQ(IndexRow(*fontPicture, code / 32 * 8 + row, code % 32 * 8),
                      BitsAsPixels(fontBytes[2 + 8 * std::size_t(code) + std::size_t(row)], 1, 0));

    const TBytes logoBytes = ReadWholeFile(logo);
    const auto logoPicture = test::LoadSample("lp3/dlph__lp3logo.lp3");
    EXPECT_EQ(logoPicture->GetHeight(), 400);
    // Counts rows with a pattern, since a blank screen compared with blank data would pass the
    // loop.
    int drawn = 0;
    for (int cell = 0; cell < 2000; ++cell) {
        const std::uint8_t code = logoBytes[2 + std::size_t(cell)];
        for (int row = 0; row < 8; ++row) {
            const std::uint8_t pattern = logoBytes[2050 + 8 * std::size_t(code) + std::size_t(row)];
            drawn += pattern != 0;
            ASSERT_EQ(IndexRow(*logoPicture, cell / 40 * 8 + row, cell % 40 * 8), PairsAsPixels(pattern, {0, 10, 2, 1}));
        }
    }
    EXPECT_GT(drawn, 500);  // the logo is there, not an empty screen
}

}  // namespace
}  // namespace velkar
