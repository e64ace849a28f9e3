// The program used as a new user tries it: every menu of the frame and the browser opened, every
// action and tool bar button triggered, each drawing tool dragged across the picture, with pictures
// of each mode open and a disk image's directory in the browser. Dialogs are answered as they come
// up, as a user clicking through them would. Run under the sanitizers, this finds the crashes and
// the memory misuse that single-feature tests pass by.
#include "TestSupport.h"
#include "app/TMainForm.h"
#include "core/TBitmap32.h"
#include "core/TPictureRegistry.h"
#include "formats/RegisterBuiltInFormats.h"
#include "core/C64Colours.h"
#include "formats/pc/PngFile.h"
#include "ui/browser/TDirForm.h"
#include "ui/image/TImageForm.h"
#include "ui/image/TImageView.h"
#include "ui/image/TSelectionFrame.h"

#include <QAbstractItemView>
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

namespace velkar {
namespace {

// Answers what the program puts up while the test drives it: a file dialog that saves gets a new
// file in the test's folder, one that asks for a folder gets that folder, one that opens files is
// cancelled; other message boxes are closed with their escape button (never "Yes" to a deletion); the
// other dialogs are accepted and cancelled by turns; a selection frame is confirmed with a right
// click; an open pop-up menu is closed; a picture's unsaved changes are discarded.
class TDialogAnswerer : public QObject {
public:
    explicit TDialogAnswerer(std::filesystem::path folder) : m_folder(std::move(folder))
    {
        connect(&m_timer, &QTimer::timeout, this, &TDialogAnswerer::Answer);
        m_timer.start(5);
    }

    const QStringList& Answered() const { return m_answered; }

private:
    void Answer()
    {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            popup->close();
            return;
        }
        ConfirmSelectionFrames();
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || !modal->isVisible()) return;
        if (auto* files = qobject_cast<QFileDialog*>(modal)) {
            AnswerFileDialog(*files);
        } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            m_answered << "message: " + box->text().left(60);
            // A picture's unsaved changes are let go, so that the frame can close at the end.
            if (QAbstractButton* discard = box->button(QMessageBox::Discard))
                discard->click();
            else
                box->reject();
        } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
            m_accept = !m_accept;
            m_answered << dialog->metaObject()->className() + QString(m_accept ? " accepted" : " cancelled");
            if (m_accept)
                dialog->accept();
            else
                dialog->reject();
        }
    }

    void AnswerFileDialog(QFileDialog& files)
    {
        const QString folder = QString::fromStdString(m_folder.string());
        if (files.fileMode() == QFileDialog::Directory) {
            m_answered << "folder: " + files.windowTitle();
            files.setDirectory(folder);
            files.selectFile(folder);
            static_cast<QDialog&>(files).accept();  // as the dialog's own button does
        } else if (files.acceptMode() == QFileDialog::AcceptSave) {
            const QRegularExpressionMatch extension = QRegularExpression(R"(\*(\.\w+))").match(files.selectedNameFilter());
            const QString name = QString("saved-%1%2").arg(++m_saves).arg(extension.hasMatch() ? extension.captured(1) : ".png");
            m_answered << "save: " + name;
            files.setDirectory(folder);
            files.selectFile(folder + "/" + name);
            static_cast<QDialog&>(files).accept();  // as the dialog's own button does
        } else {
            m_answered << "open cancelled: " + files.windowTitle();
            files.reject();
        }
    }

    void ConfirmSelectionFrames()
    {
        for (QWidget* widget : QApplication::allWidgets()) {
            auto* view = qobject_cast<TImageView*>(widget);
            if (view == nullptr || view->toolTip() != TSelectionFrame::kHint) continue;
            m_answered << "selection confirmed";
            QTest::mouseClick(view->viewport(), Qt::RightButton, {}, view->viewport()->rect().center());
        }
    }

    std::filesystem::path m_folder;
    QTimer m_timer;
    QStringList m_answered;
    bool m_accept = false;
    int m_saves = 0;
};

// A photo-like picture with soft gradients and hard edges, larger than a C64 screen.
TBitmap32 MakePhoto(int width, int height)
{
    TBitmap32 picture(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const bool disc = (x - width / 2) * (x - width / 2) + (y - height / 2) * (y - height / 2) < height * height / 9;
            picture.SetPixel(x, y, Colour32(static_cast<std::uint8_t>(x * 255 / width), static_cast<std::uint8_t>(y * 255 / height),
                                            disc ? 40 : 200));
        }
    return picture;
}

void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The sample files of each kind that the test opens beside its own photo, when the samples are here.
std::vector<std::filesystem::path> SampleFiles()
{
    std::vector<std::filesystem::path> files;
    const std::filesystem::path samples = test::SamplesDir();
    for (const char* folder : {"kla", "hpi", "fli", "fp2", "mci", "geo", "d64", "afl", "bfli", "gig"}) {
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(samples / folder, error)) {
            if (!entry.is_regular_file()) continue;
            files.push_back(entry.path());
            break;
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

class EveryActionTest : public ::testing::Test {
protected:
    EveryActionTest() : m_settings(test::ReadTextFile(test::ShippedSettingsFile())), m_answerer(m_dir / "out")
    {
        std::filesystem::create_directories(m_dir / "out");
        PictureRegistry().Clear();
        RegisterBuiltInFormats(PictureRegistry());
    }
    ~EveryActionTest() override { PictureRegistry().Clear(); }

    // Processes events until the program is idle; dialogs are answered meanwhile.
    static void Settle()
    {
        for (int round = 0; round < 3; ++round) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }

    // Shows each menu as a click on it would, so that what fills it on showing runs.
    static void ShowMenu(QMenu& menu)
    {
        menu.popup(QPoint(10, 10));
        Settle();
        menu.hide();
        Settle();
    }

    // A press, a drag and a release across the picture, then a second click: enough for every tool
    // (a line or a shape takes two clicks).
    static void DragAcross(TImageForm& window)
    {
        QWidget* viewport = window.View()->viewport();
        const QPoint from = viewport->rect().center() - QPoint(20, 10);
        const QPoint to = viewport->rect().center() + QPoint(25, 15);
        QTest::mousePress(viewport, Qt::LeftButton, {}, from);
        for (int step = 1; step <= 4; ++step) QTest::mouseMove(viewport, from + (to - from) * step / 4);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, to);
        QTest::mouseClick(viewport, Qt::LeftButton, {}, to + QPoint(5, 5));
        Settle();
    }

    // The frame's own actions (its menus, tool bars and their drop-down menus), not those of the
    // windows and dialogs it holds, in a fixed order.
    static QList<QAction*> FrameActions(TMainForm& frame)
    {
        QList<QAction*> actions;
        for (QAction* action : frame.findChildren<QAction*>()) {
            bool ownedByAWindow = false;
            for (QObject* owner = action->parent(); owner != &frame && owner != nullptr; owner = owner->parent())
                ownedByAWindow = ownedByAWindow || qobject_cast<QMdiSubWindow*>(owner) || qobject_cast<QDialog*>(owner);
            if (!ownedByAWindow) actions << action;
        }
        std::sort(actions.begin(), actions.end(), [](const QAction* a, const QAction* b) { return a->objectName() < b->objectName(); });
        return actions;
    }

    // Every frame action but "Exit" triggered with the window active; a drawing tool is also used
    // on the picture.
    void TriggerFrameActions(TMainForm& frame, QPointer<QMdiSubWindow> window)
    {
        for (QAction* action : FrameActions(frame)) {
            if (action->isSeparator() || action->text() == "&Exit") continue;
            if (window.isNull()) return;
            SCOPED_TRACE(action->objectName().toStdString() + " " + action->text().toStdString());
            frame.MdiArea()->setActiveSubWindow(window);
            if (!action->isEnabled()) continue;
            action->trigger();
            Settle();
            if (auto* picture = qobject_cast<TImageForm*>(window.data()); picture != nullptr && action->isCheckable() &&
                                                                          action->isChecked())
                DragAcross(*picture);
        }
    }

    // Every menu and tool button menu of the browser shown, every action of it triggered; the
    // buttons without an action clicked.
    void UseBrowser(TDirForm& browser)
    {
        for (QMenu* menu : browser.findChildren<QMenu*>()) ShowMenu(*menu);
        QList<QAction*> actions = browser.findChildren<QAction*>();
        std::sort(actions.begin(), actions.end(), [](const QAction* a, const QAction* b) { return a->objectName() < b->objectName(); });
        QPointer<TDirForm> alive(&browser);
        for (QAction* action : actions) {
            if (alive.isNull()) return;
            if (action->isSeparator() || !action->isEnabled()) continue;
            SCOPED_TRACE("browser " + action->objectName().toStdString() + " " + action->text().toStdString());
            action->trigger();
            Settle();
        }
    }

    // Each file of the list clicked in turn, as a user looking through a folder does: the preview
    // shows each one.
    static void ClickEveryFile(TDirForm& browser)
    {
        QAbstractItemView* view = browser.DirView();
        ASSERT_TRUE(QTest::qWaitFor([&] { return view->model()->rowCount(view->rootIndex()) > 1; }, test::kEventWaitMs));
        for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row) {
            const QModelIndex index = view->model()->index(row, 0, view->rootIndex());
            view->scrollTo(index);
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
            Settle();
        }
    }

    test::TTempDir m_dir;
    test::TScopedSettingsFile m_settings;
    TDialogAnswerer m_answerer;
};

TEST_F(EveryActionTest, EveryMenuActionAndToolSurvivesOnPicturesOfEachMode)
{
    WriteBytes(m_dir / "photo.png", EncodePng(MakePhoto(400, 260)));
    std::vector<std::filesystem::path> files{m_dir / "photo.png"};
    for (const std::filesystem::path& sample : SampleFiles()) {
        std::filesystem::copy_file(sample, m_dir / sample.filename());
        std::filesystem::permissions(m_dir / sample.filename(), std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::add);
        files.push_back(m_dir / sample.filename());
    }

    TMainForm frame;
    frame.resize(1200, 900);
    frame.show();
    Settle();
    for (QMenu* menu : frame.menuBar()->findChildren<QMenu*>()) ShowMenu(*menu);

    for (const std::filesystem::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        QPointer<QMdiSubWindow> window = frame.OpenPictureWindow(file);
        Settle();
        if (window.isNull()) {
            // A disk image opens as a list in the browser: the browser gets used instead.
            if (auto* browser = qobject_cast<TDirForm*>(frame.MdiArea()->currentSubWindow())) UseBrowser(*browser);
            continue;
        }
        TriggerFrameActions(frame, window);
        for (QMenu* menu : frame.menuBar()->findChildren<QMenu*>()) ShowMenu(*menu);
    }
    QList<QPointer<TDirForm>> browsers;
    for (QMdiSubWindow* window : frame.MdiArea()->subWindowList())
        if (auto* browser = qobject_cast<TDirForm*>(window)) browsers << browser;
    for (const QPointer<TDirForm>& browser : browsers) {
        if (browser.isNull()) continue;
        browser->SetFolder(QString::fromStdString(m_dir.Path().string()));
        ClickEveryFile(*browser);
        UseBrowser(*browser);
    }

    frame.close();
    Settle();
    EXPECT_TRUE(frame.MdiArea()->subWindowList().isEmpty()) << m_answerer.Answered().join('\n').toStdString();
    // The saves the dialogs were answered with left files in the output folder.
    EXPECT_FALSE(std::filesystem::is_empty(m_dir / "out")) << m_answerer.Answered().join('\n').toStdString();
}

}  // namespace
}  // namespace velkar
