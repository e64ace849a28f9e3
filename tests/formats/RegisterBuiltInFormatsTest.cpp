/*
 * Fills a fresh registry from a temporary settings file and checks the resulting rows twice: once
 * as a list in registration order, once through lookups by file name. The order matters because
 * two rows may share an extension, and Find then returns the later one. The settings file is set
 * up before RegisterBuiltInFormats runs, since the formats it declares become rows of their own.
 */
#include "TestSupport.h"
#include "formats/RegisterBuiltInFormats.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace velkar {
namespace {

// A settings file with two formats whose extensions built-in classes also use.
constexpr const char* kSettings =
    "[Palettes]\nNum=1\n[Palette1]\nc1=$00FFFFFF\n"
    "[Formats]\nNum=2\n"
    "[Format1]\nName=Own FLI\nFileExt=.fli\n"
    "[Format2]\nName=Own Amica\nFileExt=.ami\n";

TEST(RegisterBuiltInFormats, TheFixedOrderOfTheC64Classes)
{
    test::TScopedSettingsFile settings(kSettings);
    TPictureRegistry registry;
    RegisterBuiltInFormats(registry);
    std::vector<std::pair<std::string, std::string>> rows;
    for (const TPictureFormat& format : registry.Formats())
        if (format.className != "TPcPic") rows.emplace_back(format.extension, format.description);
    // "fli" and "ami" appear twice here: the settings rows follow the built-in FLI row but precede
    // the built-in Amica row.
    const std::vector<std::pair<std::string, std::string>> expected{
        {"afl", "Afli-Editor"},        {"hfc", "Hires-Fli (Crest)"},   {"bml", "FLI-Editor (BML)"},
        {"fli", "FLI-Designer (fbi)"}, {"4bt", "GoDot-Bild"},          {"clp", "GoDot-Clip"},
        {"mci", "Multicolor-Interlace"}, {"drl", "Drazlace (Mci)"},    {"dlp", "Drazlace (Mci, packed)"},
        {"fp2", "Funpainter2"},        {"fun", "Funpainter"},          {"gun", "Gunpaint"},
        {"fli", "Own FLI"},            {"ami", "Own Amica"},           {"ami", "AmicaPaint"},
        {"geo", "Geopaint"},           {"nsr", "Newsroom"},            {"fgm", "Fun Graphics Machine"},
        {"eps", "EPS (GoDot-Version)"}, {"vbm", "Vdc-BitMap (C128)"},  {"gb", "Printfox-GB"},
        {"bs", "Printfox"},            {"pg", "Printfox"},             {"pm", "Printmaster"},
        {"psa", "Printshop-A"},        {"psb", "Printshop-B"},         {"ps", "Printshop"},
        {"shp", "Loadstar"},           {"eci", "ECI (Afli-Interlaced)"}, {"ecp", "ECI packed"},
        {"bfl", "BFLI"},               {"bfli", "BFLI"}};
    // The formats added since follow these rows; their own tests check them.
    ASSERT_GE(rows.size(), expected.size());
    // Cuts off the later rows so that the comparison covers the fixed start of the list.
    rows.resize(expected.size());
    EXPECT_EQ(rows, expected);
}

TEST(RegisterBuiltInFormats, SettingsFormatsOverrideTheFirstRowsOnly)
{
    test::TScopedSettingsFile settings(kSettings);
    TPictureRegistry registry;
    RegisterBuiltInFormats(registry);
    // The settings row for .fli comes after FLI-Designer and wins; the one for .ami comes before
    // AmicaPaint and loses.
    EXPECT_EQ(registry.Find("A.FLI")->className, "TIniPic");
    EXPECT_EQ(registry.Find("a.ami")->className, "TAmicaPic");
    EXPECT_EQ(registry.Find("a.bml")->className, "TFliPic");
    EXPECT_EQ(registry.Find("a.png")->className, "TPcPic");
    // GIF comes after the settings formats and before geo.
    std::vector<std::string> order;
    for (const TPictureFormat& format : registry.Formats()) order.push_back(format.extension);
    // Gives the index of the first row with the extension, or the row count if there is none. A
    // missing "gif" therefore fails the comparison with "geo" below.
    const auto at = [&](const std::string& extension) {
        return std::find(order.begin(), order.end(), extension) - order.begin();
    };
    EXPECT_GT(at("gif"), at("gun"));
    EXPECT_GT(at("gif"), at("ami"));
    EXPECT_LT(at("gif"), at("geo"));
    EXPECT_LT(at("png"), at("afl"));
}

}  // namespace
}  // namespace velkar
