#include "TestSupport.h"
#include "app/C64Fonts.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace velkar {
namespace {

TEST(C64Fonts, FirstStartWritesBothFilesAndAddsTheFaces)
{
    test::TTempDir dir;
    const QStringList installedBefore = QFontDatabase::families();
    const QStringList added = InstallC64Fonts(dir.Path());
    for (const char* family : {kDirectoryFontFamily, kOutlineFontFamily}) {
        EXPECT_TRUE(QFontDatabase::families().contains(family)) << family;
        if (!installedBefore.contains(family)) {
            EXPECT_TRUE(added.contains(family)) << family;
        }
    }
    if (!installedBefore.contains(kDirectoryFontFamily)) {
        EXPECT_TRUE(std::filesystem::exists(dir / "cbmdir.fon"));
    }
    if (!installedBefore.contains(kOutlineFontFamily)) {
        EXPECT_TRUE(std::filesystem::exists(dir / "cbm.ttf"));
    }
    // Once added, a second start finds them and writes nothing more.
    test::TTempDir second;
    EXPECT_TRUE(InstallC64Fonts(second.Path()).isEmpty());
    EXPECT_TRUE(std::filesystem::is_empty(second.Path()));
}

TEST(C64Fonts, OutlineFaceCoversTheDirectoryBytes)
{
    QFont font(kOutlineFontFamily);
    font.setPixelSize(16);
    test::TTempDir dir;
    InstallC64Fonts(dir.Path());
    EXPECT_EQ(QFontInfo(font).family(), kOutlineFontFamily);
    const QFontMetrics metrics(font);
    for (int code : {0x41, 0x5C, 0x61, 0xA6, 0xC1, 0xFF}) EXPECT_TRUE(metrics.inFont(QChar(code))) << code;
    EXPECT_EQ(metrics.horizontalAdvance(QChar('A')), metrics.horizontalAdvance(QChar(0xA6)));  // one cell each
}

}  // namespace
}  // namespace velkar
