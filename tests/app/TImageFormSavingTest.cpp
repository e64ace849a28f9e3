#include "TestSupport.h"
#include "app/TMainForm.h"
#include "core/FileIo.h"
#include "core/TIniFile.h"
#include "core/TPictureRegistry.h"
#include "formats/RegisterBuiltInFormats.h"
#include "formats/pc/PcPictureWriters.h"
#include "formats/bitmap/TIniPic.h"
#include "ui/browser/TDirForm.h"
#include "ui/browser/TThumbnailCache.h"
#include "ui/image/TImageForm.h"
#include "ui/image/TPictureJobRunner.h"
#include "ui/image/TImageView.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <gtest/gtest.h>

namespace velkar {
namespace {

// Saving from picture windows that the frame opened from files, as a double click opens them.
class TImageFormSavingTest : public ::testing::Test {
protected:
    TImageFormSavingTest()
    {
        TIniFile ini(m_settings.Path());
        ini.WriteString("Pos", "SaveDir", m_dir.Path().string());
        ini.UpdateFile();
        RegisterBuiltInFormats(PictureRegistry());
        m_frame.resize(1600, 1000);  // every tool bar button in view
        m_frame.show();
        for (TDirForm* browser : m_frame.findChildren<TDirForm*>())
            browser->SetErrorReport([](const QString& text) { ADD_FAILURE() << text.toStdString(); });
    }
    ~TImageFormSavingTest() override
    {
        // The registry is written only while no thumbnail worker reads it.
        for (TThumbnailCache* cache : m_frame.findChildren<TThumbnailCache*>()) cache->WaitForWorkers();
        PictureRegistry().Clear();
    }

    // A colour photo of the given size: four quadrants of palette colours (white, red / blue,
    // green) under a soft diagonal shade, written as PNG and opened in a picture window.
    TImageForm* OpenPhoto(const std::string& name, int width, int height)
    {
        TImageDocument colours;
        const TColourList& c64 = colours.C64Colors32();
        TBitmap32 photo(width, height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const bool right = x >= width / 2;
                const TColour32 quadrant = y < height / 2 ? c64[right ? 2 : 1] : c64[right ? 5 : 6];
                const auto shade = static_cast<std::uint32_t>((x + y) % 16);
                photo.SetPixel(x, y, quadrant - (quadrant & 0x0F0F0Fu) + (shade * 0x010101u));
            }
        return Open(name, *EncodePcPicture(photo, "png"));
    }

    TImageForm* Open(const std::string& name, const std::vector<std::uint8_t>& bytes)
    {
        WriteFileAtomically(m_dir / name, bytes);
        auto* window = qobject_cast<TImageForm*>(m_frame.OpenPictureWindow(m_dir / name));
        EXPECT_NE(window, nullptr) << name;
        if (window != nullptr) window->resize(520, 460);  // the whole screen in view at scale 1
        return window;
    }

    // Clicks the tool bar button of a frame command, as the user does.
    void ClickToolButton(const char* name)
    {
        QAction* action = m_frame.FindAction(name);
        ASSERT_NE(action, nullptr) << name;
        for (QToolBar* bar : m_frame.findChildren<QToolBar*>())
            if (QWidget* button = bar->widgetForAction(action); button != nullptr && button->isVisible()) {
                QTest::mouseClick(button, Qt::LeftButton);
                return;
            }
        FAIL() << "no visible button for " << name;
    }

    // Answers the window's save dialog with a file of the test folder, keeping what it was asked.
    void AnswerWith(TImageForm& window, const std::string& name)
    {
        window.SetSaveFileQuestion([this, name](const TSaveQuestion& question) {
            m_questions.push_back(question);
            return std::optional<std::filesystem::path>(m_dir / name);
        });
    }

    // Saves from the window as name; the filter the dialog started at.
    QString StartFilterSaving(TImageForm& window, const std::string& name)
    {
        m_frame.MdiArea()->setActiveSubWindow(&window);
        AnswerWith(window, name);
        const std::size_t asked = m_questions.size();
        ClickToolButton("SaveBtn");
        return m_questions.size() > asked ? m_questions.back().selectedFilter : QString("(not asked)");
    }

    // The picture as the window's view paints it, one colour per picture pixel.
    QImage Shown(TImageForm& window)
    {
        TImageView* view = window.View();
        const QImage grabbed = view->viewport()->grab().toImage();
        const TBitmap32& picture = *view->Picture();
        QImage shown(picture.Width(), picture.Height(), QImage::Format_RGB32);
        for (int y = 0; y < picture.Height(); ++y)
            for (int x = 0; x < picture.Width(); ++x)
                shown.setPixel(x, y, grabbed.pixel(view->PictureToViewport(QPointF(x + 0.25, y + 0.25))));
        return shown;
    }

    static QImage AsImage(const TBitmap32& picture)
    {
        QImage image(picture.Width(), picture.Height(), QImage::Format_RGB32);
        for (int y = 0; y < picture.Height(); ++y)
            for (int x = 0; x < picture.Width(); ++x) image.setPixel(x, y, picture.Pixel(x, y) | 0xFF000000u);
        return image;
    }

    test::TScopedSettingsFile m_settings{test::ReadTextFile(test::ShippedSettingsFile())};
    test::TTempDir m_dir;
    TMainForm m_frame;
    std::vector<TSaveQuestion> m_questions;
};

TEST_F(TImageFormSavingTest, AMulticolourPhotoLargerThanTheScreenIsSavedAsTheWindowShowsIt)
{
    for (const QSize size : {QSize(600, 400), QSize(512, 512)}) {
        SCOPED_TRACE(size.width());
        const std::string name = "photo" + std::to_string(size.width());
        TImageForm* window = OpenPhoto(name + ".png", size.width(), size.height());
        ASSERT_NE(window, nullptr);
        // Photos of this size convert and save as jobs, off the window's thread.
        ClickToolButton("BtnMcCol");
        window->Jobs().WaitForJob();
        ASSERT_EQ(window->Document().ColourCount(), 4);
        AnswerWith(*window, name + ".kla");
        ClickToolButton("SaveBtn");
        window->Jobs().WaitForJob();
        QCoreApplication::processEvents();

        TIniPic written;
        written.LoadFromFile(m_dir / (name + ".kla"));
        ASSERT_EQ(written.LoadStatus(), TLoadStatus::Ok);
        ASSERT_EQ(window->View()->Picture()->Width(), 320);
        ASSERT_EQ(window->View()->Picture()->Height(), 200);
        const QImage shown = Shown(*window);
        EXPECT_EQ(AsImage(written.Picture()), shown);
        EXPECT_EQ(written.IndexMap(), window->Document().IndexMap());
        // The whole photo, not its top-left corner: the green quarter is in the file.
        EXPECT_EQ(written.IndexMap().Value(300, 190), 5);
    }
}

// The note on how the opened file was read belongs to that file: once the window has saved its
// picture as another file, the note goes; a cancelled save keeps it.
TEST_F(TImageFormSavingTest, TheReadAsNoteGoesWhenThePictureIsSavedAsAnotherFile)
{
    std::vector<std::uint8_t> fli(17409, 0x36);  // an FLI-Designer picture named as Koala
    fli[0] = 0x00;
    fli[1] = 0x3C;
    TImageForm* window = Open("fli.kla", fli);
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->PanelText(7).toStdString(), "read as FLI-Designer (.fli)");
    m_frame.MdiArea()->setActiveSubWindow(window);
    window->SetSaveFileQuestion([](const TSaveQuestion&) { return std::optional<std::filesystem::path>(); });
    ClickToolButton("SaveBtn");
    EXPECT_EQ(window->PanelText(7).toStdString(), "read as FLI-Designer (.fli)");
    StartFilterSaving(*window, "saved.png");
    ASSERT_TRUE(std::filesystem::exists(m_dir / "saved.png"));
    EXPECT_EQ(window->PanelText(7).toStdString(), "");
    QTest::mouseMove(window->View()->viewport(), window->View()->PictureToViewport(QPointF(10.5, 10.5)));
    EXPECT_EQ(window->PanelText(7).toStdString(), "");
}

TEST_F(TImageFormSavingTest, PngWritesThePictureTheWindowShows)
{
    TImageForm* window = OpenPhoto("photo.png", 200, 120);
    ASSERT_NE(window, nullptr);
    ClickToolButton("BtnFliCol");
    AnswerWith(*window, "shown.png");
    ClickToolButton("SaveBtn");
    ASSERT_EQ(m_questions.size(), 1u);
    EXPECT_TRUE(m_questions.front().filters.contains("PNG Image (*.png)"));
    const auto bytes = ReadWholeFile(m_dir / "shown.png");
    const QImage written = QImage::fromData(bytes.data(), static_cast<int>(bytes.size()), "PNG").convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(written, Shown(*window));
}

TEST_F(TImageFormSavingTest, TheDialogStartsAtThePicturesFormatElseTheOneChosenLast)
{
    TImageForm* photo = OpenPhoto("photo.png", 64, 48);
    ASSERT_NE(photo, nullptr);
    // A PC picture of a format that saves starts at that format.
    EXPECT_EQ(StartFilterSaving(*photo, "chosen.kla"), "PNG Image (*.png)");
    // Saved as Koala, the window's file is a Koala file now.
    EXPECT_EQ(StartFilterSaving(*photo, "chosen.kla"), "Koala Painter (*.kla)");

    // A picture of a format that does not save starts at the one chosen last.
    std::string pixmap = "P6\n16 8\n255\n" + std::string(16 * 8 * 3, '\x7F');
    TImageForm* scan = Open("scan.ppm", std::vector<std::uint8_t>(pixmap.begin(), pixmap.end()));
    ASSERT_NE(scan, nullptr);
    EXPECT_EQ(StartFilterSaving(*scan, "scan.fli"), "Koala Painter (*.kla)");

    // A C64 picture starts at its own format.
    TImageForm* fli = Open("again.fli", ReadWholeFile(m_dir / "scan.fli"));
    ASSERT_NE(fli, nullptr);
    EXPECT_EQ(StartFilterSaving(*fli, "again.4bt"), "FLI Image (*.fli)");
    EXPECT_EQ(m_questions.size(), 4u);
}

TEST_F(TImageFormSavingTest, TheFileDialogOpensAtTheFormatAndANameTypedBareTakesTheFilterChosen)
{
    TImageForm* photo = OpenPhoto("photo.png", 64, 48);
    ASSERT_NE(photo, nullptr);
    bool sawDialog = false;
    // The dialog runs its own event loop; the user's part happens once it is up.
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) return;
        user.stop();
        sawDialog = true;
        EXPECT_EQ(dialog->windowTitle(), "Save picture");
        EXPECT_EQ(dialog->selectedNameFilter(), "PNG Image (*.png)");
        auto* types = dialog->findChild<QComboBox*>("fileTypeCombo");
        auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
        if (types == nullptr || name == nullptr) {
            ADD_FAILURE() << "the dialog has no type box or name field";
            dialog->reject();
            return;
        }
        // One step down from PNG: the first settings format.
        QTest::keyClick(types, Qt::Key_Down);
        EXPECT_EQ(dialog->selectedNameFilter(), "Koala Painter (*.koa)");
        name->selectAll();
        QTest::keyClicks(name, "bare");  // in the picture's folder, where the dialog opened
        QTest::keyClick(name, Qt::Key_Return);
        if (dialog->isVisible()) dialog->reject();
    });
    user.start(10);
    ClickToolButton("SaveBtn");
    EXPECT_TRUE(sawDialog);
    TIniPic written;
    written.LoadFromFile(m_dir / "bare.koa");
    EXPECT_EQ(written.LoadStatus(), TLoadStatus::Ok);
    EXPECT_EQ(photo->windowTitle().toStdString(), (m_dir / "bare.koa").string());
}

}  // namespace
}  // namespace velkar
