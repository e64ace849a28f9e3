/*
 * Fills a registry with all built-in formats and checks, for a table of FLI and interlace file
 * names, that the lookup by extension yields the expected class name and description and that the
 * entry's factory builds an object of that class.
 */
#include "TestSupport.h"
#include "formats/RegisterBuiltInFormats.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velkar {
namespace {

struct TRow {
    const char* fileName;
    const char* className;
    const char* description;
};

TEST(FliInterlaceRegistration, EveryExtensionOpensWithItsProgramsClass)
{
    // This object lives until the end of the test, so registration and the objects created in the
    // loop all run under the shipped settings.
    test::TScopedSettingsFile settings(test::ReadTextFile(test::ShippedSettingsFile()));
    TPictureRegistry registry;
    RegisterBuiltInFormats(registry);
    const std::vector<TRow> rows{
        {"a.fbi", "TFliVariantPic", "Flip"},
        {"a.FLG", "TFliVariantPic", "FLI Graph"},
        {"a.fed", "TFliVariantPic", "FLI Editor"},
        {"a.flm", "TFliVariantPic", "Flimatic"},
        {"a.emc", "TFliVariantPic", "EMC-editor"},
        {"a.ffl", "TFliInterlacePic", "Flash FLI"},
        {"a.ffli", "TFliInterlacePic", "Flash FLI"},
        {"a.pp", "TFliInterlacePic", "Pixel Perfect"},
        {"a.ppp", "TFliInterlacePic", "Pixel Perfect (packed)"},
        {"a.hle", "THiresInterlacePic", "Hireslace Editor"},
        {"a.hlf", "THiresInterlacePic", "Hires Interlace (Feniks)"},
        {"a.hie", "THiresInterlacePic", "Hires Interlace (Feniks)"},
        {"a.ihe", "THiresInterlacePic", "Interlace Hires Editor"},
        {"a.vhi", "THiresInterlacePic", "Vertical Hires Interlace Editor"},
        {"a.ifl", "TIfliPic", "Gunpaint"},
        {"a.cfli", "TCfliPic", "CFLI Designer"},
    };
    for (const TRow& row : rows) {
        const TPictureFormat* format = registry.Find(row.fileName);
        // Find returns a null pointer for an extension nobody registered, and the checks below
        // dereference it, so the test must stop here.
        ASSERT_NE(format, nullptr) << row.fileName;
        EXPECT_EQ(format->className, row.className) << row.fileName;
        EXPECT_EQ(format->description, row.description) << row.fileName;
        // The entry's className is only a text beside the factory. Creating an object shows that
        // the two belong together.
        EXPECT_EQ(std::string(format->create()->ClassName()), row.className) << row.fileName;
    }
}

}  // namespace
}  // namespace velkar
