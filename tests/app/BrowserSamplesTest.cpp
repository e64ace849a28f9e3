// Real C64 files opened through the browser as a double click opens them, with every picture class
// of the program registered: the window state each kind of file gets.
#include "BrowserWithAllFormats.h"
#include "ui/image/TImageView.h"
#include "formats/CharacterCells.h"
#include "disk/CbmNameText.h"
#include "ui/browser/TCbmFileListView.h"
#include "ui/browser/TDirForm.h"
#include "ui/browser/TThumbnailCache.h"
#include "ui/image/TImageForm.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTreeWidget>

#include <QTest>

#include <optional>

#include <gtest/gtest.h>

namespace velkar {
namespace {

struct TSampleCase {
    const char* path;  // below the samples folder
    bool paletteMapped;
    int colourCount;
    TPictureMode mode;
    int width;
    int height;
    const char* formatName;
};

using BrowserSamplesTest = test::BrowserWithAllFormats;

bool ShowsSomething(const TBitmap32& picture)
{
    for (int i = 0; i < picture.Width() * picture.Height(); ++i)
        if ((picture.Bits()[i] & 0xFFFFFFu) != 0) return true;
    return false;
}

TEST_F(BrowserSamplesTest, EachKindOpensWithItsWindowState)
{
    if (!std::filesystem::is_directory(test::SamplesDir())) GTEST_SKIP() << "no samples";
    ASSERT_NE(m_browser, nullptr);
    using M = TPictureMode;
    const TSampleCase cases[] = {
        {"ami/aftr__phantasy-rrr.ami", true, 4, M::Multicolour, 320, 200, "Amica Paint"},
        {"ami/onyx__AIRPORT.AMI", true, 4, M::Multicolour, 320, 200, "Amica Paint"},
        {"fli/dlph__cpu.fli", true, 16, M::Fli, 320, 200, ""},
        {"bfli/dlph__b5ad.bfli", true, 16, M::Fli, 320, 400, ""},
        {"fun/dlph__Valsary.fun", false, 136, M::InterlacedFli, 320, 200, "IFLI"},
        {"mci/dlph__test.mci", false, 136, M::MulticolourInterlace, 320, 200, ""},
        {"koa/dlph__Cyber30a-x.koa", true, 4, M::Multicolour, 320, 200, ".koa"},
        {"geo/a10__gdesk64v106d.d64__GEOSMP1-1999.PIC.geo", true, 16, M::Multicolour, 640, 224, "GeoPaint"},
        {"photos/kodim01.png", false, 256, M::TrueColour, 256, 256, "PNG"},
    };
    for (const TSampleCase& c : cases) {
        SCOPED_TRACE(c.path);
        const auto path = test::SamplesDir() / c.path;
        if (!std::filesystem::exists(path)) continue;
        const QList<QMdiSubWindow*> opened = m_browser->OpenFile(QString::fromStdString(path.string()));
        ASSERT_EQ(opened.size(), 1);
        auto* window = dynamic_cast<TImageForm*>(opened.front());
        ASSERT_NE(window, nullptr);
        const TImageDocument& document = window->Document();
        EXPECT_EQ(document.PaletteMapped(), c.paletteMapped);
        EXPECT_EQ(document.ColourCount(), c.colourCount);
        EXPECT_EQ(document.PictureMode(), c.mode);
        EXPECT_EQ(document.Picture().Width(), c.width);
        EXPECT_EQ(document.Picture().Height(), c.height);
        EXPECT_EQ(document.FormatName(), c.formatName);
        EXPECT_TRUE(ShowsSomething(document.Picture()));
        window->close();
    }
    EXPECT_TRUE(m_errors.isEmpty()) << m_errors.join("\n").toStdString();
}

// What the window says about a file it shows black, or only as it might be (the same words as the
// command-line tool's warning), or read as another layout than its name says, in the picture
// window's last status panel.
TEST_F(BrowserSamplesTest, AFileNotReadAsItsFormatIsNamedInThePictureWindow)
{
    ASSERT_NE(m_browser, nullptr);
    const test::TTempDir dir;
    // Noise of a length no Koala layout has: a file of the right length reads whatever its bytes.
    std::string noise(5000, '\0');
    for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>((i * 151 + 7) % 251);
    test::WriteTextFile(dir / "x.kla", noise);
    test::WriteTextFile(dir / "empty.fli", "");
    // A program loaded at $0801 that is no True Paint picture: a BASIC line and noise.
    std::string program(19434, '\x55');
    program[0] = '\x01';
    program[1] = '\x08';
    test::WriteTextFile(dir / "program.mci", program);
    // An FLI-Designer picture saved as .kla: read as what its length says, and named.
    std::string fli(17409, '\x36');
    fli[0] = '\x00';
    fli[1] = '\x3C';
    test::WriteTextFile(dir / "fli.kla", fli);
    struct TCase {
        std::filesystem::path path;
        const char* note;
        bool black;
    };
    const std::vector<TCase> cases{
        {dir / "x.kla", "Koala Painter (.kla): content not recognised, shown black", true},
        {dir / "empty.fli", "FLI-Designer (fbi) (.fli): content not recognised, shown black", true},
        {dir / "program.mci",
         "self-starting C64 program, not a plain Multicolor-Interlace (.mci) file; it may show noise", false},
        {dir / "fli.kla", "read as FLI-Designer (.fli)", false},
        {test::SamplesDir() / "mci/p2p__TruePaintI.d64__PARRIOT.mci", "read as True Paint (self-starting program)", false},
        {test::SamplesDir() / "mci/dlph__test.mci", "", false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.path.string());
        if (!std::filesystem::exists(c.path)) continue;
        const QList<QMdiSubWindow*> opened = m_browser->OpenFile(QString::fromStdString(c.path.string()));
        ASSERT_EQ(opened.size(), 1);
        auto* window = dynamic_cast<TImageForm*>(opened.front());
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->PanelText(7).toStdString(), c.note);
        EXPECT_EQ(ShowsSomething(window->Document().Picture()), !c.black);
        window->close();
    }
    EXPECT_TRUE(m_errors.isEmpty()) << m_errors.join("\n").toStdString();
}

// A GEOS document without a picture opens black, and its window says why; a document of several
// pictures counts them.
TEST_F(BrowserSamplesTest, GeosDocumentsSayWhatTheyHoldInThePictureWindow)
{
    ASSERT_NE(m_browser, nullptr);
    const auto opened = [this](const QList<QMdiSubWindow*>& windows) {
        return windows.size() == 1 ? dynamic_cast<TImageForm*>(windows.front()) : nullptr;
    };
    constexpr const char* kNoPictures = "geoWrite document without pictures, nothing to show";
    const auto textOnly = test::SamplesDir() / "geo/a10__geoCham64RTC.d64__TopSym.geo";
    if (std::filesystem::exists(textOnly)) {
        TImageForm* window = opened(m_browser->OpenFile(QString::fromStdString(textOnly.string())));
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->PanelText(7).toStdString(), kNoPictures);
        EXPECT_FALSE(ShowsSomething(window->Document().Picture()));
        window->close();
    }

    const auto disk = test::SamplesDir() / "d64/a10__geoCham64RTC.d64";
    if (std::filesystem::exists(disk)) {
        m_browser->OpenFile(QString::fromStdString(disk.string()));
        QTreeWidget* list = m_browser->CbmView()->Report();
        for (int row = 0; row < list->topLevelItemCount(); ++row) {
            list->setCurrentItem(list->topLevelItem(row));
            const TCbmDirEntry* entry = m_browser->CbmView()->SelectedEntry();
            if (entry != nullptr && UnpaddedCbmName(entry->caption) == "TopSym") break;
        }
        const TCbmDirEntry* entry = m_browser->CbmView()->SelectedEntry();
        ASSERT_TRUE(entry != nullptr && UnpaddedCbmName(entry->caption) == "TopSym");
        const int before = static_cast<int>(m_browser->OwnedWindows().size());
        m_browser->CbmViewDblClick();
        ASSERT_EQ(m_browser->OwnedWindows().size(), before + 1) << m_errors.join('\n').toStdString();
        auto* window = dynamic_cast<TImageForm*>(m_browser->OwnedWindows().back());
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->PanelText(7).toStdString(), kNoPictures);
        window->close();
    }

    const auto pictures = test::SamplesDir() / "geo/geou__gEOutOOLS dOKde.cvt.geo";
    if (std::filesystem::exists(pictures)) {
        TImageForm* window = opened(m_browser->OpenFile(QString::fromStdString(pictures.string())));
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->PanelText(7).toStdString(), "picture 1 of 9");
        m_frame.FindAction("UpBtn")->trigger();
        EXPECT_EQ(window->PanelText(7).toStdString(), "picture 2 of 9");
        EXPECT_EQ(window->Document().Picture().Width(), 328);
        EXPECT_EQ(window->Document().Picture().Height(), 56);
        window->close();
    }
    EXPECT_TRUE(m_errors.isEmpty()) << m_errors.join("\n").toStdString();
}

// A sheet of sprites or characters names the item under the mouse in the window's last panel, and
// nothing on a gap or beside the sheet.
TEST_F(BrowserSamplesTest, ASheetNamesTheItemUnderTheMouse)
{
    ASSERT_NE(m_browser, nullptr);
    for (const char* sample : {"spd/smate__Antiriad.spd", "64c/trse__pica.64c"}) {
        const std::filesystem::path path = test::SamplesDir() / sample;
        if (!std::filesystem::exists(path)) continue;
        SCOPED_TRACE(sample);
        const std::unique_ptr<TGraphic> picture = PictureRegistry().LoadByName(path);
        ASSERT_NE(picture, nullptr);
        const auto* sheet = dynamic_cast<const TItemSheet*>(picture.get());
        ASSERT_NE(sheet, nullptr);
        const TItemGrid& items = sheet->Items();
        ASSERT_GT(items.layout.count, 2);

        const QList<QMdiSubWindow*> opened = m_browser->OpenFile(QString::fromStdString(path.string()));
        ASSERT_EQ(opened.size(), 1);
        auto* window = dynamic_cast<TImageForm*>(opened.front());
        ASSERT_NE(window, nullptr);
        window->show();
        const auto hover = [&](QPoint pixel) {
            QTest::mouseMove(window->View()->viewport(), window->View()->PictureToViewport(QPointF(pixel) + QPointF(0.5, 0.5)));
            return window->PanelText(7).toStdString();
        };
        const QPoint second(items.layout.Left(2) + 1, items.layout.Top(2) + 1);
        EXPECT_EQ(hover(second), items.NameAt(second.x(), second.y()));
        EXPECT_FALSE(items.NameAt(second.x(), second.y()).empty());
        // A pixel of the sheet where no item is (a gap, or after the last item), if it has one.
        std::optional<QPoint> empty;
        for (int y = 0; y < picture->Picture().Height() && !empty; ++y)
            for (int x = 0; x < picture->Picture().Width() && !empty; ++x)
                if (items.NameAt(x, y).empty()) empty = QPoint(x, y);
        if (empty) {
            EXPECT_EQ(hover(*empty), "");
        }
        window->close();
    }
}

}  // namespace
}  // namespace velkar
