/*
 * Checks the message shown after a load, using a picture class whose status is chosen by the first
 * byte of its file. Each row loads one byte under a given name, then LoadStatusText combines the
 * picture's status with the format name found in the registry.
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
        // An empty file counts as status 0, since calling front() on an empty span is undefined.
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
        const char* file;
        const char* text;  // nullptr: nothing to say
    };
    TPictureRegistry registry;
    // One class under two extensions: the class alone cannot tell which name to show, so the
    // loaded file's extension has to decide. For misnamed.xyz neither fits, and the class's first
    // entry is named.
    registry.Register<TStatusPic>("sta", "Status Painter");
    registry.Register<TStatusPic>("stp", "Status Painter (packed)");
    const std::array<TCase, 6> cases{{
        {0, "a.sta", nullptr},
        {1, "a.sta", "Status Painter (.sta): content not recognised, shown black"},
        {1, "B.STP", "Status Painter (packed) (.stp): content not recognised, shown black"},
        {1, "misnamed.xyz", "Status Painter (.sta): content not recognised, shown black"},
        {2, "a.sta", "file is truncated, partial picture kept"},
        {3, "a.stp", "self-starting C64 program, not a plain Status Painter (packed) (.stp) file; it may show noise"},
    }};
    // The same object takes all the loads, so each text must follow the latest file and not the
    // one before it.
    TStatusPic picture;
    for (const TCase& c : cases) {
        const std::vector<std::uint8_t> file{c.status};
        picture.LoadNamedStream(c.file, file);
        const auto text = LoadStatusText(picture, registry);
        // A missing text and an empty one are different results: status 0 must give no value at
        // all. In the other branch value_or turns a missing text into a failed comparison instead
        // of an exception.
        if (c.text == nullptr)
            EXPECT_FALSE(text.has_value()) << c.file;
        else
            EXPECT_EQ(text.value_or(""), c.text) << int{c.status} << " " << c.file;
    }
}

}  // namespace
}  // namespace velkar
