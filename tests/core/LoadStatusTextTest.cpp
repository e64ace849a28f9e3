/*
 * Loads one-byte files into a stub picture class and compares the text that LoadStatusText gives
 * for the status each load ends in. The byte selects the Mark call made while decoding, and two of
 * the messages include the class name of the picture.
 */
#include "core/LoadStatusText.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace velkar {
namespace {

// Ends its load in the status that the file's first byte names.
class TStatusPic : public TGraphicOf<TStatusPic> {
public:
    static constexpr const char* kClassName = "TStatusPic";

protected:
    void DecodeStream(std::span<const std::uint8_t> bytes) override
    {
        m_picture.SetSize(8, 8);
        // An empty file is tested for first, because front() on an empty span is undefined.
        switch (bytes.empty() ? 0 : bytes.front()) {
        case 1: MarkUnrecognised(); break;
        case 2: MarkTruncated(); break;
        case 3: MarkSelfStartingProgram(); break;
        default: break;
        }
    }
};

TEST(LoadStatusText, NamesWhatTheLoadFoundInTheUsersWords)
{
    struct TCase {
        std::uint8_t status;
        const char* text;  // nullptr: nothing to say
    };
    const std::array<TCase, 4> cases{{
        {0, nullptr},
        {1, "content not recognised as TStatusPic, shown black"},
        {2, "file is truncated, partial picture kept"},
        {3, "self-starting C64 program, not a plain TStatusPic file; it may show noise"},
    }};
    // One picture serves all the cases, so the expected texts also rely on each load replacing the
    // status of the load before.
    TStatusPic picture;
    for (const TCase& c : cases) {
        const std::vector<std::uint8_t> file{c.status};
        picture.LoadFromStream(file);
        const auto text = LoadStatusText(picture);
        if (c.text == nullptr)
            EXPECT_FALSE(text.has_value()) << int{c.status};
        else
            EXPECT_EQ(text.value_or(""), c.text) << int{c.status};
    }
}

}  // namespace
}  // namespace velkar
