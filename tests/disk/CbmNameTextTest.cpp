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

}  // namespace
}  // namespace velkar
