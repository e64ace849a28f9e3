// "Copy to disk image..." in the browser's file list: the selected files on a new D64 image named
// in the save dialog, an existing image replaced only after the dialog's own question.
#include "BrowserWithAllFormats.h"
#include "convert/OpenPicture.h"
#include "convert/SavePicture.h"
#include "convert/TImageDocument.h"
#include "core/FileIo.h"
#include "disk/TCbmDirectory.h"
#include "disk/TD64Image.h"
#include "disk/TD64Writer.h"
#include "formats/pc/PcPictureWriters.h"
#include "ui/browser/TDirForm.h"
#include "ui/browser/TDirViewModel.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

#include <sys/stat.h>

#include <gtest/gtest.h>

namespace velkar {
namespace {

std::string Padded(std::string name)
{
    name.resize(kCbmNameLength, static_cast<char>(0xA0));
    return name;
}

ino_t InodeOf(const std::filesystem::path& path)
{
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 ? status.st_ino : 0;
}

class DiskImageCopyTest : public test::BrowserWithAllFormats {
protected:
    std::string Write(const std::string& name, const std::vector<std::uint8_t>& bytes) const
    {
        WriteFileAtomically(m_dir / name, bytes);
        return (m_dir / name).string();
    }

    std::string PcPicture(const std::string& name) const
    {
        TBitmap32 picture(40, 30);
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x) picture.SetPixel(x, y, Colour32(x * 6, y * 8, 120));
        return Write(name, *EncodePcPicture(picture, "bmp"));
    }

    // Shows the folder and selects the files with the mouse, as a user does: a click on the
    // first, Ctrl and a click on each other.
    void SelectFiles(const std::vector<std::string>& files)
    {
        m_browser->SetFolder(QString::fromStdString(m_dir.Path().string()));
        m_browser->show();
        QAbstractItemView* view = m_browser->DirView();
        const int count = static_cast<int>(std::distance(std::filesystem::directory_iterator(m_dir.Path()), {}));
        ASSERT_TRUE(QTest::qWaitFor([&] { return view->model()->rowCount(view->rootIndex()) == count; }, test::kEventWaitMs));
        for (std::size_t i = 0; i < files.size(); ++i) {
            const QModelIndex index = m_browser->FileModel()->IndexOf(QString::fromStdString(files[i]));
            ASSERT_TRUE(index.isValid()) << files[i];
            view->scrollTo(index);
            QTest::mouseClick(view->viewport(), Qt::LeftButton, i == 0 ? Qt::NoModifier : Qt::ControlModifier,
                              view->visualRect(index).center());
        }
    }

    // Chooses "Copy to disk image..." in the list's context menu and answers the save dialog with
    // name, and its question whether to replace a file with replace; false when the dialog never
    // came.
    bool CopyTo(const std::filesystem::path& name, QMessageBox::StandardButton replace = QMessageBox::Yes)
    {
        QAction* copy = nullptr;
        for (QAction* action : m_browser->DirView()->actions())
            if (action->text() == "Copy to disk image...") copy = action;
        if (copy == nullptr) return false;
        bool answered = false;
        QTimer answer;
        answer.setInterval(10);
        QObject::connect(&answer, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                m_questions << box->text();
                box->button(replace)->click();
            } else if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
                if (answered) {
                    dialog->reject();  // the user said No to replacing and leaves the dialog
                    return;
                }
                answered = true;
                dialog->selectFile(QString::fromStdString(name.string()));
                // QFileDialog::accept, as the Save button calls it; from the event loop, as its
                // question blocks until this timer answers it.
                QMetaObject::invokeMethod(dialog, [dialog] { static_cast<QDialog*>(dialog)->accept(); }, Qt::QueuedConnection);
            }
        });
        answer.start();
        copy->trigger();
        answer.stop();
        return answered;
    }

    // What saving the picture as Koala Painter writes.
    std::vector<std::uint8_t> SavedAsKoala(const std::string& picture) const
    {
        TImageDocument document;
        const auto routes = DispatchRoutes(".bmp", SettingsFormatExtensions());
        EXPECT_FALSE(routes.empty());
        const auto loaded = LoadForRoute(routes.back(), picture);
        ShowRoutedPicture(*loaded, routes.back(), picture, document);
        TSaveRequest request;
        request.fileName = m_dir / "expected" / "saved.kla";
        std::filesystem::create_directories(request.fileName.parent_path());
        EXPECT_EQ(SavePicture(document, request), TSaveResult::Written);
        return ReadWholeFile(request.fileName);
    }

    test::TTempDir m_dir;
    QStringList m_questions;
};

TEST_F(DiskImageCopyTest, TheSelectedFilesGoOnANewImageC64FilesAsTheyArePcPicturesConverted)
{
    ASSERT_NE(m_browser, nullptr);
    std::vector<std::uint8_t> koala{0x00, 0x60};
    for (int n = 0; n < 10001; ++n) koala.push_back(static_cast<std::uint8_t>(n * 7));
    const std::string c64 = Write("pic.kla", koala);
    const std::string photo = PcPicture("Holiday Pic.bmp");
    Write("left out.prg", {0x01, 0x08, 0x60});
    SelectFiles({c64, photo});
    ASSERT_TRUE(CopyTo(m_dir / "party"));
    ASSERT_TRUE(m_errors.isEmpty()) << m_errors.join('\n').toStdString();

    // No extension typed: the dialog adds .d64; the header is the image's name.
    const TD64Image image(ReadWholeFile(m_dir / "party.d64"));
    const TCbmDirectory directory = ReadDirectory(image);
    EXPECT_EQ(directory.diskName, Padded("PARTY"));
    ASSERT_EQ(directory.entries.size(), 2u);
    EXPECT_EQ(directory.entries[0].caption, Padded("PIC.KLA"));
    EXPECT_EQ(ExtractEntry(image, directory.entries[0]), koala);
    EXPECT_EQ(directory.entries[1].caption, Padded("HOLIDAY PIC.KLA"));
    EXPECT_EQ(ExtractEntry(image, directory.entries[1]), SavedAsKoala(photo));
    const int used = directory.entries[0].blocks + directory.entries[1].blocks;
    EXPECT_EQ(BamFreeBlocks(image), kD64FreeBlocks - used);
    EXPECT_EQ(m_browser->findChild<QStatusBar*>("StatusBar")->currentMessage(),
              QString("party.d64: 2 files, %1 blocks free").arg(kD64FreeBlocks - used));
}

TEST_F(DiskImageCopyTest, AnExistingImageIsReplacedOnlyAfterTheDialogsQuestionAndNeverInPlace)
{
    ASSERT_NE(m_browser, nullptr);
    const std::string program = Write("tool.prg", {0x01, 0x08, 0x60, 0x00});
    const std::string old = Write("old.d64", {'o', 'l', 'd'});
    SelectFiles({program});
    ASSERT_TRUE(CopyTo(old, QMessageBox::No));
    EXPECT_EQ(m_questions.size(), 1);
    EXPECT_EQ(ReadWholeFile(old), (std::vector<std::uint8_t>{'o', 'l', 'd'}));

    const ino_t before = InodeOf(old);
    ASSERT_TRUE(CopyTo(old, QMessageBox::Yes));
    EXPECT_EQ(m_questions.size(), 2);
    const TD64Image image(ReadWholeFile(old));
    const TCbmDirectory directory = ReadDirectory(image);
    ASSERT_EQ(directory.entries.size(), 1u);
    EXPECT_EQ(ExtractEntry(image, directory.entries[0]), (std::vector<std::uint8_t>{0x01, 0x08, 0x60, 0x00}));
    // A new file took the name: the old one was never written into.
    EXPECT_NE(InodeOf(old), before);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_dir.Path()), {}), 2);
}

TEST_F(DiskImageCopyTest, AFileTooBigForADiskIsReportedByNameAndNothingIsWritten)
{
    ASSERT_NE(m_browser, nullptr);
    const std::string big = Write("big.prg", std::vector<std::uint8_t>(665 * 254, 0));
    const std::string small = Write("small.prg", {0x01, 0x08});
    SelectFiles({small, big});
    ASSERT_TRUE(CopyTo(m_dir / "disk.d64"));
    ASSERT_EQ(m_errors.size(), 1);
    EXPECT_EQ(m_errors.front(), "too big for a disk: 665 blocks, an empty disk has 664\n" + QString::fromStdString(big));
    EXPECT_FALSE(std::filesystem::exists(m_dir / "disk.d64"));
}

}  // namespace
}  // namespace velkar
