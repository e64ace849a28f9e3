// What the picture window and the command-line tool say about a file its format does not
// recognise, for the program's own formats: the format as the dialogs list it, never a class name.
#include "ShippedPalette.h"
#include "core/LoadStatusText.h"
#include "formats/RegisterBuiltInFormats.h"

#include <gtest/gtest.h>

#include <vector>

namespace velkar {
namespace {

class LoadStatusNamesTest : public test::TShippedPaletteTest {};

TEST_F(LoadStatusNamesTest, AFileNotRecognisedIsNamedByItsFormat)
{
    TPictureRegistry registry;
    RegisterBuiltInFormats(registry);
    // Three bytes are no picture of any of these formats.
    const std::vector<std::uint8_t> junk{0x12, 0x34, 0x56};
    const struct {
        const char* file;
        const char* text;
    } cases[] = {
        {"a.fli", "FLI-Designer (fbi) (.fli): content not recognised, shown black"},
        {"a.bml", "FLI-Editor (BML) (.bml): content not recognised, shown black"},
        {"A.KLA", "Koala Painter (.kla): content not recognised, shown black"},
        {"a.mci", "Multicolor-Interlace (.mci): content not recognised, shown black"},
        {"a.fp2", "Funpainter2 (.fp2): content not recognised, shown black"},
        {"a.afl", "Afli-Editor (.afl): content not recognised, shown black"},
        {"a.geo", "Geopaint (.geo): content not recognised, shown black"},
        {"a.4bt", "GoDot-Bild (.4bt): content not recognised, shown black"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const TPictureFormat* format = registry.Find(c.file);
        ASSERT_NE(format, nullptr);
        const auto picture = format->create();
        picture->LoadNamedStream(c.file, junk);
        const auto text = LoadStatusText(*picture, registry);
        ASSERT_TRUE(text.has_value());
        EXPECT_EQ(*text, c.text);
        EXPECT_EQ(text->find(picture->ClassName()), std::string::npos);
    }
}

}  // namespace
}  // namespace velkar
