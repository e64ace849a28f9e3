/*
 * Registers the built-in formats in a fresh registry and picks out, in registration order, the
 * entries whose extension occurs in a fixed table. The picked entries must equal the table, and
 * looking up an extension must lead to a factory whose object reports the class name listed there.
 */
#include "../FormatTestSupport.h"
#include "core/TPictureRegistry.h"
#include "formats/RegisterBuiltInFormats.h"

#include <algorithm>
#include <tuple>

namespace velkar {
namespace {

class OtherPicturesRegistrationTest : public test::TPictureTest {};

// The print-program and other pictures stand in this order among all registrations (the other
// classes come between them).
TEST_F(OtherPicturesRegistrationTest, ExtensionsDescriptionsAndOrder)
{
    using TEntry = std::tuple<std::string, std::string, std::string>;
    const std::vector<TEntry> expected{
        {"ami", "AmicaPaint", "TAmicaPic"},      {"nsr", "Newsroom", "TNewsPic"},
        {"fgm", "Fun Graphics Machine", "TFGMPic"}, {"eps", "EPS (GoDot-Version)", "TEpsPic"},
        {"vbm", "Vdc-BitMap (C128)", "TVbmPic"}, {"gb", "Printfox-GB", "TPFoxPic"},
        {"bs", "Printfox", "TPFoxPic"},          {"pg", "Printfox", "TPFoxPic"},
        {"pm", "Printmaster", "TPMasterPic"},    {"psa", "Printshop-A", "TPShopPic"},
        {"psb", "Printshop-B", "TPShopPic"},     {"ps", "Printshop", "TPShopPic"},
        {"shp", "Loadstar", "TLoadPic"},
    };
    TPictureRegistry registry;
    RegisterBuiltInFormats(registry);
    std::vector<TEntry> found;
    // The filter looks at the extension alone, so a second registration of a listed extension,
    // even by another class, lands in found and breaks the comparison.
    for (const TPictureFormat& format : registry.Formats())
        if (std::any_of(expected.begin(), expected.end(),
                        [&](const TEntry& entry) { return std::get<0>(entry) == format.extension; }))
            found.emplace_back(format.extension, format.description, format.className);
    EXPECT_EQ(found, expected);
    // The list comparison checks only the registered strings; creating an object shows that the
    // factory agrees with className.
    for (const TEntry& entry : expected) {
        const TPictureFormat* format = registry.FindExtension(std::get<0>(entry));
        ASSERT_NE(format, nullptr);
        EXPECT_STREQ(format->create()->ClassName(), std::get<2>(entry).c_str());
    }
}

}  // namespace
}  // namespace velkar
