/*
 * Checks how the registry picks a picture class for a file name and how it names formats to the
 * user. Fake classes stand for the built-in formats and for those read from the settings file, so
 * the class name found tells which registration won. Registration order carries the meaning
 * throughout: lookup by extension takes the latest entry, while earlier ones stay listed. The last
 * test follows the whole path from a file on disk to a decoded picture.
 */
#include "FakePictures.h"
#include "TestSupport.h"
#include "core/EVelkarError.h"
#include "core/SettingsFormats.h"
#include "core/TPictureRegistry.h"

#include <gtest/gtest.h>

namespace velkar {
namespace {

using test::TFakeAPic;
using test::TFakeBPic;

// A string literal cannot be a template argument, so the name needs an array of its own with
// static storage.
constexpr char kSettingsName[] = "TSettingsPic";
using TSettingsPic = test::TFakePicOf<kSettingsName>;

// The registry's shape around the settings rows: built-in rows before them lose to them, rows
// after them win.
TPictureRegistry RegistryAroundSettings(const TIniFile& ini)
{
    TPictureRegistry registry;
    registry.Register<TFakeAPic>("fli", "FLI-Designer (fbi)");
    // Rows are registered in file order between the two built-in ones, so the first settings row
    // is at index 1 of Formats().
    for (const TSettingsFormatRow& row : ReadSettingsFormatRows(ini)) registry.Register<TSettingsPic>(row.extension, row.name);
    registry.Register<TFakeBPic>("ami", "AmicaPaint");
    return registry;
}

TEST(TPictureRegistry, SettingsFormatOverridesEarlierRowsOnly)
{
    test::TTempDir dir;
    test::WriteTextFile(dir / "v.ini", "[Formats]\nNum=2\n[Format1]\nName=My FLI\nFileExt=.fli\n"
                                       "[Format2]\nName=My Amica\nFileExt=.ami\n");
    const TIniFile ini(dir / "v.ini");
    const TPictureRegistry registry = RegistryAroundSettings(ini);
    ASSERT_NE(registry.Find("x.fli"), nullptr);
    EXPECT_EQ(registry.Find("x.fli")->className, "TSettingsPic");
    EXPECT_EQ(registry.Find("x.fli")->description, "My FLI");
    EXPECT_EQ(registry.Find("x.ami")->className, "TFakeBPic");
    // One built-in row, two from the settings and one more built-in: an overridden row is hidden
    // from Find but not removed.
    EXPECT_EQ(registry.Formats().size(), 4u);
}

TEST(TPictureRegistry, ExtensionsAreCutAndLowered)
{
    test::TTempDir dir;
    test::WriteTextFile(dir / "v.ini", "[Formats]\nNum=1\n[Format1]\nName=Koala\nFileExt=.koala\n");
    const TIniFile ini(dir / "v.ini");
    const TPictureRegistry registry = RegistryAroundSettings(ini);
    // The settings extension .koala loses its dot and is cut to three letters, giving koa. The
    // extension of a file being looked up is not cut, which is why pic.koala finds nothing below.
    EXPECT_EQ(registry.Formats()[1].extension, "koa");
    for (const char* name : {"PIC.KOA", "pic.koa", "/some/Dir/Pic.Koa"}) {
        ASSERT_NE(registry.Find(name), nullptr) << name;
        EXPECT_EQ(registry.Find(name)->className, "TSettingsPic");
    }
    EXPECT_EQ(registry.Find("pic.koala"), nullptr);
    TPictureRegistry upper;
    upper.Register<TFakeAPic>("FLI", "upper");
    EXPECT_EQ(upper.Formats()[0].extension, "fli");
}

TEST(TPictureRegistry, NoSettingsFormatsWhenNumIsZero)
{
    test::TTempDir dir;
    test::WriteTextFile(dir / "v.ini", "[Formats]\nNum=0\n[Format1]\nName=Koala\nFileExt=.koa\n");
    const TIniFile ini(dir / "v.ini");
    // Num decides how many sections are read; the [Format1] section present in the file is ignored
    // when it is 0.
    EXPECT_TRUE(ReadSettingsFormatRows(ini).empty());
    EXPECT_EQ(RegistryAroundSettings(ini).Find("a.koa"), nullptr);
}

TEST(TPictureRegistry, AtMost255SettingsFormats)
{
    test::TTempDir dir;
    test::WriteTextFile(dir / "v.ini", "[Formats]\nNum=300\n");
    // Num asks for 300 rows and is capped at 255. Rows are counted even though the file has no
    // [FormatN] section for them.
    EXPECT_EQ(ReadSettingsFormatRows(TIniFile(dir / "v.ini")).size(), 255u);
}

TEST(TPictureRegistry, LaterRegistrationWins)
{
    TPictureRegistry registry;
    registry.Register<TFakeAPic>("pic", "first");
    registry.Register<TFakeBPic>("pic", "second");
    EXPECT_EQ(registry.Find("a.pic")->description, "second");
}

TEST(TPictureRegistry, FormatNamesAreTheDescriptionAndExtensionTheUserKnows)
{
    // The order matters for the cases below: bml comes first so that it is the fallback of
    // TFakeAPic, and koa is registered twice for one class so that the newer description must win.
    // The shared fli shows that FormatName looks within the given class, where Find would take the
    // latest entry of any class.
    TPictureRegistry registry;
    registry.Register<TFakeAPic>("bml", "FLI-Editor (BML)");
    registry.Register<TFakeAPic>("fli", "FLI-Designer (fbi)");
    registry.Register<TSettingsPic>("koa", "Koala Painter");
    registry.Register<TSettingsPic>("fli", "My FLI");
    registry.Register<TSettingsPic>("koa", "Koala (user's)");
    const struct {
        const char* className;
        const char* extension;
        const char* name;
    } cases[] = {
        {"TFakeAPic", "fli", "FLI-Designer (fbi) (.fli)"},
        {"TFakeAPic", ".FLI", "FLI-Designer (fbi) (.fli)"},  // as a picture keeps its extension
        {"TSettingsPic", "fli", "My FLI (.fli)"},             // each class its own entry of an extension
        {"TSettingsPic", "koa", "Koala (user's) (.koa)"},     // the newest entry of the class
        {"TFakeAPic", "koa", "FLI-Editor (BML) (.bml)"},      // not its extension: its first entry
        {"TFakeAPic", "", "FLI-Editor (BML) (.bml)"},
        {"TFakeBPic", "fli", "TFakeBPic"},                    // a class the registry does not list
    };
    for (const auto& c : cases)
        EXPECT_EQ(registry.FormatName(c.className, c.extension), c.name) << c.className << " " << c.extension;
}

TEST(TPictureRegistry, LoadByNameCreatesAndLoads)
{
    test::TTempDir dir;
    test::WriteTextFile(dir / "a.PIC", "xyz");
    TPictureRegistry registry;
    registry.Register<TFakeAPic>("pic", "fake");
    const auto picture = registry.LoadByName(dir / "a.PIC");
    EXPECT_STREQ(picture->ClassName(), "TFakeAPic");
    // The fake class makes a picture as wide as its file is long, so a width of 3 proves that the
    // bytes of "xyz" reached the decoder.
    EXPECT_EQ(picture->GetWidth(), 3);
    try {
        registry.LoadByName(dir / "a.Xyz");
        // Reached if the unknown extension raised nothing; without it the test would pass
        // silently.
        FAIL();
    } catch (const EVelkarError& error) {
        // The message gives the extension in lower case with its dot, although the file name was
        // written as .Xyz.
        EXPECT_STREQ(error.what(), "Unknown picture file extension (.xyz)");
    }
}

}  // namespace
}  // namespace velkar
