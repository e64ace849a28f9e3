/*
 * Checks that InstallC64Fonts gives Qt the directory and the outline face, that it writes nothing
 * once both are there, and that the faces hold the expected code points. Glyphs are compared as
 * pixels, drawn by GlyphImage. Qt's font database is shared by the whole process, so a face added
 * by one test is still there in the next; each test calls InstallC64Fonts itself and so runs in
 * any order.
 */
#include "TestSupport.h"
#include "app/C64Fonts.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace velkar {
namespace {

TEST(C64Fonts, FirstStartWritesBothFilesAndAddsTheFaces)
{
    test::TTempDir dir;
    // Families present already, from the system or from an earlier test, are noted first: no new
    // face or file can be expected for those, so the checks below depend on this list.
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
    // QFontInfo tells the family really matched, so a substitute for a missing face fails here.
    EXPECT_EQ(QFontInfo(font).family(), kOutlineFontFamily);
    const QFontMetrics metrics(font);
    for (int code : {0x41, 0x5C, 0x61, 0xA6, 0xC1, 0xFF}) EXPECT_TRUE(metrics.inFont(QChar(code))) << code;
    EXPECT_EQ(metrics.horizontalAdvance(QChar('A')), metrics.horizontalAdvance(QChar(0xA6)));  // one cell each
}

// The glyph a face draws for a code point, as pixels.
QImage GlyphImage(const char* family, char16_t codePoint)
{
    QFont font(family);
    font.setPixelSize(16);
    // Without this Qt would fetch a missing glyph from another font, and the comparisons would
    // judge that font's drawing.
    font.setStyleStrategy(QFont::NoFontMerging);
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QRect(0, 0, 16, 16), Qt::AlignLeft | Qt::AlignTop, QString(QChar(codePoint)));
    return image;
}

// True if each pixel still has the white that GlyphImage fills in; one grey pixel of a smoothed
// edge is enough for false.
bool Blank(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255)) return false;
    return true;
}

TEST(C64Fonts, BothFacesHoldTheLowerCaseSetAboveItsBase)
{
    test::TTempDir dir;
    InstallC64Fonts(dir.Path());
    for (const char* family : {kDirectoryFontFamily, kOutlineFontFamily}) {
        const QFontMetrics metrics(QFont(family, 8));
        for (char16_t code : {0x41, 0x61, 0xC1, 0xFF})
            EXPECT_TRUE(metrics.inFont(QChar(static_cast<char16_t>(kLowerCaseSetBase + code)))) << family << " " << int{code};
        // In the lower/upper-case set $41 is a small letter, unlike the other set's capital;
        // $61 and $C1 are the capital.
        const QImage capital = GlyphImage(family, 0x41);
        const QImage small = GlyphImage(family, kLowerCaseSetBase + 0x41);
        EXPECT_FALSE(Blank(small)) << family;
        EXPECT_NE(small, capital) << family;
        EXPECT_EQ(GlyphImage(family, kLowerCaseSetBase + 0x61), capital) << family;
        EXPECT_EQ(GlyphImage(family, kLowerCaseSetBase + 0xC1), capital) << family;
        EXPECT_NE(GlyphImage(family, 0x61), capital) << family;  // a graphic in the other set
    }
}

}  // namespace
}  // namespace velkar
