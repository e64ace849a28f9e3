// The browser opens the files of the plain and packed bitmap programs through the registry and
// shows their index maps through the palette, so they can be converted and saved like the others.
#include "TestSupport.h"
#include "convert/OpenPicture.h"
#include "formats/RegisterBuiltInFormats.h"

#include <gtest/gtest.h>

namespace velkar {
namespace {

// Each test runs with the text of the shipped settings file in force, held by the fixture for as
// long as the test lasts.
class OpenBitmapProgramsTest : public ::testing::Test {
protected:
    test::TScopedSettingsFile m_settings{test::ReadTextFile(test::ShippedSettingsFile())};
};

TEST_F(OpenBitmapProgramsTest, EveryExtensionHasItsClassRowAndWindowState)
{
    struct TCase {
        const char* extension;
        const char* className;
        int colourCount;
    };
    // A row gives an extension, the class that must read it and the colour count its window state
    // must report. The spelling varies on purpose: .HBM is in capitals, the other rows are not.
    const TCase cases[] = {
        {".hir", "THiresBitmapPic", 2},      {".HBM", "THiresBitmapPic", 2},   {".fgs", "THiresBitmapPic", 2},
        {".mon", "THiresBitmapPic", 2},      {".gcd", "THiresBitmapPic", 2},   {".rpo", "TRunPaintMonoPic", 2},
        {".gih", "TRunPaintMonoPic", 2},     {".gr", "TStarPainterPic", 2},    {".cs", "TStarPainterPic", 2},
        {".het", "THiresEditorPic", 16},     {".rph", "THiresEditorPic", 16},  {".ddp", "THiresEditorPic", 16},
        {".ish", "TImageSystemPic", 16},     {".cle", "TCentauriLogoPic", 4},  {".cdu", "TCduPaintPic", 4},
        {".che", "TCheesePic", 4},           {".cwg", "TGarfieldPic", 4},      {".dol", "TDolphinEdPic", 4},
        {".bed", "TDolphinEdPic", 4},        {".p64", "TPicasso64Pic", 4},     {".fly", "TPicasso64Pic", 4},
        {".rp", "TRainbowPainterPic", 4},    {".drz", "TDrazPaintPic", 4},     {".drp", "TDrazPaintPic", 4},
        {".mil", "TMicroIllustratorPic", 4}, {".bdp", "TBoogieDownPic", 4},    {".zom", "TZoomaticPic", 4},
    };
    TPictureRegistry registry;
    RegisterBuiltInFormats(registry);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.extension);
        const std::string name = std::string("picture") + c.extension;
        const TPictureFormat* format = registry.Find(name);
        ASSERT_NE(format, nullptr);
        EXPECT_EQ(format->className, c.className);
        // The list of settings formats is empty, so the single route expected here can only come
        // from the built-in rows.
        const auto routes = DispatchRoutes(c.extension, {});
        ASSERT_EQ(routes.size(), 1u);
        EXPECT_EQ(routes[0].className, c.className);
        EXPECT_EQ(routes[0].load, TLoadRoute::Registry);

        const auto picture = format->create();
        // The same 8002 bytes go to each class, whatever its layout, so differences in the
        // resulting state come from the class and not from the data.
        picture->LoadNamedStream(name, std::vector<std::uint8_t>(8002, 0x55));
        const TOpenState state = OpenStateFor(*picture, c.extension);
        EXPECT_TRUE(state.hasIndexMap);
        EXPECT_TRUE(state.paletteMapped);
        EXPECT_EQ(state.colourCount, c.colourCount);
        // The mode is Multicolour even for the rows of 2 and 16 colours; the colour count alone
        // tells them apart.
        EXPECT_EQ(state.mode, TPictureMode::Multicolour);
    }
}

}  // namespace
}  // namespace velkar
