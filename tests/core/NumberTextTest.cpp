/*
 * Pins down which texts convert to a 32-bit integer and which raise EConvertError or fall back to
 * a default.
 */
#include "core/EVelkarError.h"
#include "core/NumberText.h"

#include <gtest/gtest.h>

namespace velkar {
namespace {

TEST(NumberText, StrictFormsConvert)
{
    struct TCase {
        const char* text;
        std::int32_t value;
    };
    // Hexadecimal text fills all 32 bits, so "$FFFFFFFF" is -1, whereas decimal text must fit the
    // signed range.
    for (const TCase& c : {TCase{"0", 0}, TCase{"17409", 17409}, TCase{"-12", -12}, TCase{"+7", 7},
                           TCase{"$3C00", 0x3C00}, TCase{"$ff", 255}, TCase{"$FFFFFFFF", -1},
                           TCase{"2147483647", 2147483647}}) {
        EXPECT_EQ(StrToInt(c.text), c.value) << c.text;
    }
}

TEST(NumberText, MalformedRaisesConvertErrorWithTheText)
{
    // Blanks are not trimmed and the C prefix 0x is refused. 2147483648 is one past the largest
    // value, and "$123456789" has nine digits where 32 bits hold eight.
    for (const char* text : {"", "$", "0x10", "12a", " 12", "12 ", "$1G", "$123456789", "2147483648", "-", "1.5"}) {
        try {
            StrToInt(text);
            ADD_FAILURE() << "no error for '" << text << "'";
        } catch (const EConvertError& error) {
            EXPECT_EQ(std::string(error.what()), "'" + std::string(text) + "' is not a valid integer value");
        }
    }
}

TEST(NumberText, DefaultOnlyForMalformed)
{
    EXPECT_EQ(StrToIntDef("x", 42), 42);
    EXPECT_EQ(StrToIntDef("$10", 42), 16);
}

}  // namespace
}  // namespace velkar
