#include "disk/CbmNameText.h"

#include <gtest/gtest.h>

namespace velkar {
namespace {

TEST(CbmNameText, EscapesEveryByteOutsidePrintableAscii)
{
    struct TCase {
        std::string name;
        std::string text;
    };
    const TCase cases[] = {{"PIC 1", "PIC 1"},
                           {"A\\B", "A\\\\B"},
                           {std::string("X\xA0\xA0", 3), "X\\xA0\\xA0"},
                           {std::string("\x00\x1F\x7F\xFF", 4), "\\x00\\x1F\\x7F\\xFF"},
                           {"~ !", "~ !"}};
    for (const TCase& c : cases) {
        EXPECT_EQ(EscapeCbmName(c.name), c.text);
        EXPECT_EQ(UnescapeCbmName(c.text), c.name);
    }
    EXPECT_EQ(UnescapeCbmName("\\xa0"), std::string("\xA0"));
}

TEST(CbmNameText, RefusesBrokenEscapes)
{
    for (const char* text : {"\\", "A\\x", "\\x4", "\\xG0", "\\n", "\\x4\\"})
        EXPECT_FALSE(UnescapeCbmName(text)) << text;
}

TEST(CbmNameText, UnpaddedNameDropsTrailingShiftedSpaces)
{
    EXPECT_EQ(UnpaddedCbmName(std::string("AB\xA0\xA0", 4)), "AB");
    EXPECT_EQ(UnpaddedCbmName(std::string("A\xA0" "B", 3)), std::string("A\xA0" "B"));
    EXPECT_EQ(UnpaddedCbmName(std::string(16, '\xA0')), "");
}

TEST(CbmNameText, AsciiNamesAreShownInTheLowerCaseSetWithTheirOwnCase)
{
    constexpr TCbmCharset kUpper = TCbmCharset::UpperCaseGraphics;
    constexpr TCbmCharset kLower = TCbmCharset::LowerUpperCase;
    struct TCase {
        std::string name;
        bool geosFile;
        TCbmCharset charset;
        std::string codes;
    };
    const TCase cases[] = {
        // GEOS names are ASCII: capitals go to the shifted bytes, small letters to the plain ones.
        {"Pad Col 2\xA0", true, kLower, "\xD0" "AD \xC3OL 2\xA0"},
        {"DESK TOP", true, kLower, "\xC4\xC5\xD3\xCB \xD4\xCF\xD0"},
        // ASCII small letters, which no C64 keyboard types: a PC tool's name.
        {"readme", false, kLower, "README"},
        // A C64 name as typed stays in the set the C64 starts in, shifted graphics and all.
        {"HELLO", false, kUpper, "HELLO"},
        {"\xC1 DEMO \xC1", false, kUpper, "\xC1 DEMO \xC1"},
    };
    for (const TCase& c : cases) {
        const TShownCbmName shown = ShownCbmName(c.name, c.geosFile);
        EXPECT_EQ(shown.charset, c.charset) << EscapeCbmName(c.name);
        EXPECT_EQ(shown.codes, c.codes) << EscapeCbmName(c.name);
    }
}

}  // namespace
}  // namespace velkar
