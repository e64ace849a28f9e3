#include "TestSupport.h"
#include "NamedPictures.h"
#include "app/TMainForm.h"
#include "core/TIniFile.h"
#include "core/TPictureRegistry.h"
#include "disk/CbmNameText.h"
#include "disk/D64TestImage.h"
#include "formats/geos/TScrapPages.h"
#include "ui/browser/FileOperations.h"
#include "ui/browser/TCbmFileListView.h"
#include "ui/browser/TDirForm.h"
#include "ui/browser/TBatchForm.h"
#include "ui/browser/TDirViewModel.h"
#include "ui/browser/TPreviewImage.h"
#include "ui/browser/TFolderRootsModel.h"
#include "ui/browser/TThumbnailCache.h"
#include "ui/C64FontNames.h"
#include "ui/image/TImageForm.h"

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QScrollBar>
#include <QTimer>
#include <QTreeView>
#include <QComboBox>
#include <QLabel>
#include <QListView>
#include <QCoreApplication>
#include <QHeaderView>
#include <QFontMetrics>
#include <QIcon>
#include <QMdiArea>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

namespace velkar {
namespace {

using test::TNamedPic;


// These serve as template arguments of TNamedPic. A string literal cannot be one, but an array
// with static storage can, so each class name has an array of its own.
inline constexpr char kPc[] = "TPcPic";
inline constexpr char kIni[] = "TIniPic";
inline constexpr char kIfli[] = "TIfliPic";
inline constexpr char kAmica[] = "TAmicaPic";

// A GEOS document whose first byte (in a GEOS stream built from a disk: the first byte of its first
// record) is its number of entries; 0 makes it a geoPaint page.
class TFakeGeoPic : public TGraphicOf<TFakeGeoPic>, public TScrapPages {
public:
    static constexpr const char* kClassName = "TGeoPic";

    // Part of the paging interface. The browser sets index and first-entry flag through it, and
    // the tests read them back with the two getters that the interface does not have.
    const std::string& Kind() const override { return m_kind; }
    void SetKind(std::string kind) override { m_kind = std::move(kind); }
    std::uint8_t ScrapCount() const override { return m_count; }
    void SetScrapIndex(std::uint8_t index) override { m_index = index; }
    void SetShowFirstScrap(bool showFirst) override { m_showFirst = showFirst; }
    std::uint8_t ScrapIndex() const { return m_index; }
    bool ShowFirstScrap() const { return m_showFirst; }

protected:
    void DecodeStream(std::span<const std::uint8_t> bytes) override
    {
        // Tells the two kinds of stream apart by length alone. The one-byte file "\x03" gives 3
        // from its first byte; a longer stream from a disk gives the byte at 762; an empty one
        // gives 0.
        constexpr std::size_t kFirstRecordByte = 762;
        m_count = bytes.size() > kFirstRecordByte ? bytes[kFirstRecordByte] : bytes.empty() ? 0 : bytes[0];
        // A kind set beforehand is kept, so a reload does not overwrite it. Otherwise a count of 0
        // gives "GeoPaint" and any other count "GeoAlbum 2.1".
        if (m_kind.empty()) m_kind = m_count == 0 ? "GeoPaint" : "GeoAlbum 2.1";
        m_indexMap.SetSize(16, 8);
        m_picture.SetSize(16, 8);
    }

private:
    std::string m_kind;
    std::uint8_t m_count = 0;
    // Index 0 and "show the first entry" are the untouched state. The album tests expect 1 and
    // false, values that can come only from a call by the browser.
    std::uint8_t m_index = 0;
    bool m_showFirst = true;
};

// A file its class does not recognise (shown black), or one that holds no picture at all.
template <bool kRecognised>
class TPictureLessPic : public TGraphicOf<TPictureLessPic<kRecognised>> {
public:
    static constexpr const char* kClassName = "TFliPic";

protected:
    void DecodeStream(std::span<const std::uint8_t>) override
    {
        // The true case leaves a picture of no size, the false case a full-size one marked as
        // unrecognised; thumbnails must refuse both. The this-> is needed because the base class
        // depends on the template parameter.
        if constexpr (kRecognised) {
            this->m_picture.SetSize(0, 0);
        } else {
            this->m_picture.SetSize(320, 200);
            this->MarkUnrecognised();
        }
    }
};

// An opaque 320 x 200 picture whose colours come from the file's bytes: the first byte picks the
// colour of the top half, the last byte that of the bottom half, so every file shows its own. When
// freed it paints its pixels over first, so that whatever still shows them shows that.
class TContentPic : public TGraphicOf<TContentPic> {
public:
    static constexpr const char* kClassName = "TIniPic";
    static constexpr TColour32 kFreedColour = Colour32(0xEE, 0xEE, 0xEE);

    // Declaring the copy constructor takes away the implicit default one, so it is asked for here.
    // With copies and a destructor declared there are no move operations either, and a move copies
    // the pixels.
    TContentPic() = default;
    TContentPic(const TContentPic&) = default;
    TContentPic& operator=(const TContentPic&) = default;
    // Changes the pixels while they are still allocated. A preview that merely pointed at them
    // would turn to kFreedColour or worse, instead of passing by luck on memory not yet reused.
    ~TContentPic() override { m_picture.Clear(kFreedColour); }

    // The tests call these two functions for the expected colours, so the bytes in a file name and
    // its picture stay tied by one formula.
    static TColour32 TopColour(std::uint8_t first) { return Colour32(first, 0x40, 0x80); }
    static TColour32 BottomColour(std::uint8_t last) { return Colour32(0x10, last, 0x20); }

protected:
    void DecodeStream(std::span<const std::uint8_t> bytes) override
    {
        m_indexMap.SetSize(320, 200);
        m_picture.SetSize(320, 200);
        // front() and back() must not be called on an empty span; an empty file counts as two zero
        // bytes.
        const std::uint8_t first = bytes.empty() ? 0 : bytes.front();
        const std::uint8_t last = bytes.empty() ? 0 : bytes.back();
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 320; ++x) m_picture.SetPixel(x, y, y < 100 ? TopColour(first) : BottomColour(last));
    }
};

// The smallest settings the frame is given here: one palette and one format. The format's
// extension is what the browser shows as format name for a .koa file, as the case rules test
// expects.
constexpr const char* kSettings =
    "[Palettes]\nNum=1\n[Palette1]\nc1=$00FFFFFF\n"
    "[Formats]\nNum=1\n[Format1]\nName=Koala\nFileExt=.koa\n";

// Points the home folder (QDir::homePath follows $HOME) at a folder of the test's own, "user" in a
// temporary folder, for the test's lifetime.
class TScopedHome {
public:
    // m_parent is declared first, so the temporary folder exists before Path() is used and before
    // HOME changes. Whether HOME was set is kept apart from its value, since an empty variable and
    // a missing one both read as empty.
    TScopedHome() : m_hadHome(qEnvironmentVariableIsSet("HOME")), m_oldHome(qgetenv("HOME"))
    {
        std::filesystem::create_directories(Path());
        qputenv("HOME", QByteArray::fromStdString(Path().string()));
    }
    // Puts back exactly what was there: the old value, or no variable at all. Later tests in the
    // same process see the real home folder again.
    ~TScopedHome()
    {
        if (m_hadHome)
            qputenv("HOME", m_oldHome);
        else
            qunsetenv("HOME");
    }
    // A copy would restore HOME a second time, and at the wrong moment, when it is destroyed.
    TScopedHome(const TScopedHome&) = delete;
    TScopedHome& operator=(const TScopedHome&) = delete;

    std::filesystem::path Path() const { return m_parent / "user"; }
    const std::filesystem::path& Parent() const { return m_parent.Path(); }

private:
    test::TTempDir m_parent;
    bool m_hadHome;
    QByteArray m_oldHome;
};

// Gives each test a shown frame with its first browser in an empty temporary folder. Tests check
// m_browser for null before using it, since the constructor cannot stop a test.
class TDirFormTest : public ::testing::Test {
protected:
    // The frame is already built when this body runs, but its browser is not: SaveDir and the
    // picture classes must be in place before show(), which opens the first browser in the stored
    // folder.
    TDirFormTest()
    {
        TIniFile ini(m_settings.Path());
        ini.WriteString("Pos", "SaveDir", m_dir.Path().string());
        ini.UpdateFile();
        TPictureRegistry& registry = PictureRegistry();
        registry.Register<TFakeGeoPic>("geo", "GEOS");
        // Two extensions share one class name here, as the browser checks the class it gets back
        // and not the extension alone.
        registry.Register<TNamedPic<kPc>>("png", "PNG");
        registry.Register<TNamedPic<kPc>>("bmp", "BMP");
        registry.Register<TNamedPic<kIni>>("koa", "Koala");
        registry.Register<TNamedPic<kIfli>>("fun", "Funpaint");
        registry.Register<TNamedPic<kAmica>>("ami", "Amica Paint");
        m_frame.show();
        m_browser = FirstBrowser();
        // Reports are collected in m_errors. Browsers made later by a test do not have this
        // handler unless the test sets it.
        if (m_browser != nullptr)
            m_browser->SetErrorReport([this](const QString& text) { m_errors << text; });
    }
    // The body runs while the frame and its browsers still exist, so their caches can be found and
    // waited for; clearing the registry first would pull it away from a worker in the middle of a
    // thumbnail.
    ~TDirFormTest() override
    {
        // The registry is written only while no thumbnail worker reads it.
        for (TThumbnailCache* cache : m_frame.findChildren<TThumbnailCache*>()) cache->WaitForWorkers();
        PictureRegistry().Clear();
    }

    // Goes through the subwindows because browsers and picture windows live side by side in the
    // area; gives null when there is no browser.
    TDirForm* FirstBrowser() const
    {
        for (QMdiSubWindow* window : m_frame.MdiArea()->subWindowList())
            if (auto* browser = qobject_cast<TDirForm*>(window)) return browser;
        return nullptr;
    }

    QString MakeFile(const std::string& name, const std::string& content = "x") const
    {
        test::WriteTextFile(m_dir / name, content);
        return QString::fromStdString((m_dir / name).string());
    }

    // Gives null for a window that is not a picture window, so the tests check the result before
    // they look at the document.
    static TImageForm* Picture(QMdiSubWindow* window) { return dynamic_cast<TImageForm*>(window); }

    // The order of these members matters: folder, settings and home are built before the frame and
    // destroyed after it, so the frame finds them both when it starts and when it goes.
    test::TTempDir m_dir;
    test::TScopedSettingsFile m_settings{kSettings};
    TScopedHome m_home;  // before the frame: the browser's tree takes the home folder when made
    TMainForm m_frame;
    TDirForm* m_browser = nullptr;
    QStringList m_errors;
};

// Every picture window opens at the one place stored for them all: a window opened while another
// is there moves down and right by a title bar, so that it does not hide it, and the next once more.
TEST_F(TDirFormTest, APictureWindowDoesNotOpenOverAnotherOne)
{
    ASSERT_NE(m_browser, nullptr);
    // A roomy frame leaves space for the shifted windows, so their places are not bent by its
    // edges.
    m_frame.resize(1600, 1000);
    TIniFile ini(m_settings.Path());
    ini.WriteString("ImgForm", "NormPos", "100,80,500,440");
    ini.UpdateFile();
    const QString file = MakeFile("p.png");
    QList<QPoint> places;
    for (int n = 0; n < 3; ++n) {
        // The same file three times gives three windows; opening it again does not bring the old
        // one to the front.
        const QList<QMdiSubWindow*> opened = m_browser->OpenFile(file);
        ASSERT_EQ(opened.size(), 1);
        places << opened.front()->pos();
    }
    EXPECT_EQ(places[0], QPoint(100, 80));
    // The step is measured, not assumed, because the height of a title bar depends on the style.
    // It must be above 0, or three windows on one spot would pass the comparisons below.
    const int step = places[1].x() - places[0].x();
    EXPECT_GT(step, 0);
    EXPECT_EQ(places[1], places[0] + QPoint(step, step));
    EXPECT_EQ(places[2], places[1] + QPoint(step, step));
    EXPECT_TRUE(m_errors.isEmpty()) << m_errors.join("\n").toStdString();
}

TEST_F(TDirFormTest, TheFrameOpensTheFirstBrowserInTheStoredFolder)
{
    ASSERT_NE(m_browser, nullptr);
    EXPECT_EQ(m_browser->windowTitle(), "Select file");
    EXPECT_EQ(m_browser->CurrentFolder().toStdString(), m_dir.Path().string());
    EXPECT_FALSE(m_browser->D64ListShown());
    // The font switch concerns the D64 list only: it is disabled while a folder is shown, yet
    // keeps its tick.
    EXPECT_FALSE(m_browser->FindAction("FontBtn")->isEnabled());
    EXPECT_TRUE(m_browser->FindAction("FontBtn")->isChecked());
    EXPECT_EQ(m_frame.FindAction("NewBrowser")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_N));
}

TEST_F(TDirFormTest, EveryToolBarButtonShowsInTheWindowsOwnSize)
{
    ASSERT_NE(m_browser, nullptr);
    m_browser->resize(696, 563);
    // Lets the layout take in the new size before the geometries are read.
    QCoreApplication::processEvents();
    int buttons = 0;
    for (QToolBar* bar : m_browser->findChildren<QToolBar*>()) {
        for (QAction* action : bar->actions()) {
            const QWidget* button = bar->widgetForAction(action);
            // Each action must have a widget in its bar; one without would otherwise be passed on
            // to the visibility checks as null.
            ASSERT_NE(button, nullptr);
            EXPECT_TRUE(button->isVisible()) << action->text().toStdString();
            // A button that did not fit would be moved to the bar's extension menu or cut off at
            // its edge, so it must lie wholly inside.
            EXPECT_TRUE(bar->rect().contains(button->geometry())) << action->text().toStdString();
            ++buttons;
        }
    }
    // Pins the number of buttons as well: with no tool bars found, the loops above would have
    // checked nothing.
    EXPECT_EQ(buttons, 8);
}

TEST_F(TDirFormTest, FilesAndFoldersHaveIconsWithoutAnIconTheme)
{
    ASSERT_NE(m_browser, nullptr);
    MakeFile("a.png");
    std::filesystem::create_directories(m_dir / "sub");
    TDirViewModel* files = m_browser->FileModel();
    m_browser->SetFolder(QString::fromStdString(m_dir.Path().string()));
    // Asked for again on each use, because a plain QModelIndex may no longer hold after the model
    // has loaded or sorted rows.
    const auto root = [&] { return files->IndexOf(m_browser->CurrentFolder()); };
    // Waits for both the file and the folder, so the loop below sees one item of each kind.
    ASSERT_TRUE(QTest::qWaitFor([&] { return files->rowCount(root()) == 2; }, test::kEventWaitMs));
    for (int row = 0; row < 2; ++row) {
        const QModelIndex item = files->index(row, 0, root());
        EXPECT_FALSE(files->data(item, Qt::DecorationRole).value<QIcon>().isNull()) << item.data().toString().toStdString();
    }
    const QModelIndex top = m_browser->DirTree()->model()->index(0, 0);
    EXPECT_FALSE(top.data(Qt::DecorationRole).value<QIcon>().isNull());
}

TEST_F(TDirFormTest, DispatchCaseRules)
{
    ASSERT_NE(m_browser, nullptr);
    // Six names show the rule: a wholly upper-case or lower-case extension opens, a mixed one such
    // as ".Geo" or ".Bmp" does not. A row with 0 windows has no format name to compare.
    const struct {
        const char* name;
        int windows;
        const char* formatName;
    } cases[] = {{"PIC.GEO", 1, "GeoPaint"}, {"pic.Geo", 0, ""}, {"X.PNG", 1, "PNG"},
                 {"X.Bmp", 0, ""},           {"X.BMP", 1, "Windows-Bitmap"}, {"A.KOA", 1, ".koa"}};
    for (const auto& c : cases) {
        const QString path = MakeFile(c.name);
        const QList<QMdiSubWindow*> opened = m_browser->OpenFile(path);
        ASSERT_EQ(opened.size(), c.windows) << c.name;
        // A refused name has no window to look at; that it also causes no report is checked after
        // the loop.
        if (c.windows == 0) continue;
        TImageForm* window = Picture(opened.back());
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->windowTitle(), path);
        EXPECT_EQ(window->Document().FileName(), path.toStdString());
        EXPECT_EQ(window->Document().FormatName(), c.formatName) << c.name;
    }
    EXPECT_TRUE(m_errors.isEmpty()) << m_errors.join('\n').toStdString();
    // Opening files also moved the caption from "Select file" to the folder they lie in, written
    // with a closing slash.
    EXPECT_EQ(m_browser->windowTitle().toStdString(), "Directory: " + m_dir.Path().string() + "/");
}

TEST_F(TDirFormTest, AFileOfAnotherClassIsRefused)
{
    ASSERT_NE(m_browser, nullptr);
    // ".fun" opens through the registry and must yield TIfliPic; here the registry has a PC class.
    PictureRegistry().Register<TNamedPic<kPc>>("fun", "not IFLI");
    // Registering the same extension again has replaced the first class. The object read has the
    // wrong class name for ".fun", so no window opens and the mismatch is reported once.
    EXPECT_TRUE(m_browser->OpenFile(MakeFile("a.fun")).isEmpty());
    ASSERT_EQ(m_errors.size(), 1);
    EXPECT_TRUE(m_errors.front().contains("Invalid class typecast"));
}

TEST_F(TDirFormTest, ClosingABrowserClosesItsOwnPictureWindowsOnly)
{
    ASSERT_NE(m_browser, nullptr);
    const QList<QMdiSubWindow*> ifli = m_browser->OpenFile(MakeFile("a.fun"));
    const QList<QMdiSubWindow*> amica = m_browser->OpenFile(MakeFile("b.ami"));
    ASSERT_EQ(ifli.size(), 1);
    ASSERT_EQ(amica.size(), 1);
    EXPECT_EQ(Picture(ifli[0])->Document().ColourCount(), 136);
    EXPECT_EQ(Picture(amica[0])->Document().FormatName(), "Amica Paint");
    // The ".fun" window belongs to the browser and the ".ami" window does not, although one call
    // opened each; ownership decides what closes with the browser.
    EXPECT_EQ(m_browser->OwnedWindows(), ifli);
    // A QPointer turns null when its object is deleted, so the three can be asked after the
    // browser is gone, when m_browser itself no longer may be used.
    const QPointer<QMdiSubWindow> own(ifli[0]);
    const QPointer<QMdiSubWindow> frames(amica[0]);
    const QPointer<TDirForm> browser(m_browser);
    EXPECT_TRUE(m_browser->close());
    // Closing only posts the deletion. With no event loop running in the test, the posted
    // deletions have to be delivered by hand before the pointers can turn null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(browser.isNull());
    EXPECT_TRUE(own.isNull());
    EXPECT_FALSE(frames.isNull());
}

TEST_F(TDirFormTest, ChangeDirGoesUpAndStopsAtTheRoot)
{
    ASSERT_NE(m_browser, nullptr);
    std::filesystem::create_directories(m_dir / "a" / "b");
    m_browser->SetFolder(QString::fromStdString((m_dir / "a" / "b").string()));
    m_browser->DirBackClick();
    EXPECT_EQ(m_browser->CurrentFolder().toStdString(), (m_dir / "a").string());
    EXPECT_EQ(m_browser->windowTitle().toStdString(), "Directory: " + (m_dir / "a").string() + "/");
    // The root has no parent: the command must leave both folder and caption alone, so the caption
    // is taken before the click and compared after it.
    m_browser->SetFolder("/");
    const QString title = m_browser->windowTitle();
    m_browser->DirBackClick();
    EXPECT_EQ(m_browser->CurrentFolder(), "/");
    EXPECT_EQ(m_browser->windowTitle(), title);
}

QString PathText(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

// Callers rely on the tree having this model type: the cast is not checked at run time.
TFolderRootsModel& TreeModel(const TDirForm& browser) { return *static_cast<TFolderRootsModel*>(browser.DirTree()->model()); }

// Tells under which top-level item an index lies, 0 for the root folder and 1 for the home folder,
// by climbing to the item without a parent. An invalid index gives -1, which matches neither.
int TopLevelRowOf(QModelIndex index)
{
    while (index.parent().isValid()) index = index.parent();
    return index.row();
}

TEST_F(TDirFormTest, TheTreeHasTheRootAndTheHomeFolderAtTheTop)
{
    ASSERT_NE(m_browser, nullptr);
    const TFolderRootsModel& tree = TreeModel(*m_browser);
    // Both lie at the top level, though the home folder can also be reached under the root; a
    // folder inside home therefore has two places in this tree.
    ASSERT_EQ(tree.rowCount(), 2);
    EXPECT_EQ(tree.FilePath(tree.index(0, 0)), "/");
    EXPECT_EQ(tree.FilePath(tree.index(1, 0)), PathText(m_home.Path()));
    // The stored folder lies outside home: it is selected under the root.
    const QModelIndex current = m_browser->DirTree()->currentIndex();
    EXPECT_EQ(tree.FilePath(current).toStdString(), m_dir.Path().string());
    EXPECT_EQ(TopLevelRowOf(current), 0);
}

TEST_F(TDirFormTest, AFolderInsideHomeIsSelectedAndOpenedUnderTheHomeFolder)
{
    ASSERT_NE(m_browser, nullptr);
    // Home is a temporary folder through TScopedHome, so its content is known and the real home
    // folder is not touched.
    std::filesystem::create_directories(m_home.Path() / "pics" / "sub");
    const QString pics = PathText(m_home.Path() / "pics");
    m_browser->SetFolder(pics);
    QTreeView* treeView = m_browser->DirTree();
    // A persistent index follows its item while the tree goes on loading; a plain one could point
    // elsewhere by the time it is used.
    const QPersistentModelIndex current = treeView->currentIndex();
    EXPECT_EQ(TreeModel(*m_browser).FilePath(current), pics);
    // Of the two places this folder has in the tree, the one under home is chosen.
    EXPECT_EQ(TopLevelRowOf(current), 1);
    EXPECT_TRUE(treeView->isExpanded(current));
    // The parent must be open too, or the selected item would be hidden inside a closed branch.
    EXPECT_TRUE(treeView->isExpanded(current.parent()));
    // Its subfolder comes in under it, while the tree's loading keeps the item and the file list
    // on the folder.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            // Both conditions are asked in one step: the current item must still be the folder at
            // the moment its subfolder has come in.
            const QModelIndex item = treeView->currentIndex();
            return TreeModel(*m_browser).FilePath(item) == pics && TreeModel(*m_browser).rowCount(item) == 1;
        },
        test::kEventWaitMs));
    EXPECT_EQ(m_browser->CurrentFolder(), pics);
}

TEST_F(TDirFormTest, AFolderChosenUnderEitherTopLevelFolderDrivesTheFileList)
{
    ASSERT_NE(m_browser, nullptr);
    std::filesystem::create_directories(m_home.Path() / "pics");
    const QString pics = PathText(m_home.Path() / "pics");
    const TFolderRootsModel& tree = TreeModel(*m_browser);
    for (int root : {0, 1}) {
        // Starts each round from another folder, so that choosing the item is a real change in
        // both rounds and not a repeat of the folder already shown.
        m_browser->SetFolder(PathText(m_dir.Path()));
        // Asks for the place of the same folder under the given top-level item, so the two rounds
        // choose two different items with one path.
        const QModelIndex item = tree.IndexUnder(root, pics);
        ASSERT_TRUE(item.isValid()) << root;
        m_browser->DirTree()->setCurrentIndex(item);
        // Checked three ways: the browser's folder, the root of the file list and the place in the
        // tree. A selection that jumped to the other branch would pass the first two.
        EXPECT_EQ(m_browser->CurrentFolder(), pics) << root;
        EXPECT_EQ(m_browser->FileModel()->FilePath(m_browser->DirView()->rootIndex()), pics) << root;
        // The choice stays where the user made it.
        EXPECT_EQ(TopLevelRowOf(m_browser->DirTree()->currentIndex()), root);
    }
}

// The removed folder may have been the only one in its parent (the tree is then left with no
// current item at all) or go together with its parents: the list ends in the nearest folder left.
TEST_F(TDirFormTest, AFolderRemovedFromTheDiskLeavesTheFileListInTheNearestFolderLeft)
{
    ASSERT_NE(m_browser, nullptr);
    struct TCase {
        const char* shown;
        const char* removed;
        const char* sibling;  // another folder beside the removed one, or none
    };
    for (const TCase& c : {TCase{"gone", "gone", nullptr}, TCase{"gone too", "gone too", "kept"},
                           TCase{"outer/inner", "outer", nullptr}}) {
        // The three cases: the only folder goes; one of two goes; a folder goes together with its
        // parent. All three must end in the fixture's own folder, the nearest one left.
        SCOPED_TRACE(c.shown);
        if (c.sibling != nullptr) std::filesystem::create_directories(m_dir / c.sibling);
        std::filesystem::create_directories(m_dir / c.shown);
        const QString shown = PathText(m_dir / c.shown);
        m_browser->SetFolder(shown);
        // The folder must be selected before it is removed, or there would be no selection to
        // lose.
        ASSERT_EQ(TreeModel(*m_browser).FilePath(m_browser->DirTree()->currentIndex()), shown);
        std::filesystem::remove_all(m_dir / c.removed);
        // The watchers' words arrive when the machine gets to them, one folder at a time, and other
        // programs change the parent folder meanwhile: the tree may lose its item for a moment
        // between two of them. What counts is where list and tree settle.
        const QString left = PathText(m_dir.Path());
        // Reads the tree afresh at each poll. List and tree must agree on the same folder in one
        // poll, not one after the other.
        const auto treeFolder = [&] { return TreeModel(*m_browser).FilePath(m_browser->DirTree()->currentIndex()); };
        EXPECT_TRUE(QTest::qWaitFor([&] { return m_browser->CurrentFolder() == left && treeFolder() == left; }, test::kEventWaitMs))
            << m_browser->CurrentFolder().toStdString() << " / " << treeFolder().toStdString();
        // Leaves the temporary folder empty again, so the next case starts with no folder beside
        // its own.
        if (c.sibling != nullptr) std::filesystem::remove_all(m_dir / c.sibling);
    }
}

TEST_F(TDirFormTest, ChangeDirGoesFromTheHomeFolderToItsParentUnderTheRoot)
{
    ASSERT_NE(m_browser, nullptr);
    // Chooses the home folder at its own top-level place, row 1. Its parent does not lie in that
    // branch, so going up has to cross to the branch of the root, row 0.
    m_browser->DirTree()->setCurrentIndex(TreeModel(*m_browser).index(1, 0));
    EXPECT_EQ(m_browser->CurrentFolder(), PathText(m_home.Path()));
    m_browser->DirBackClick();
    EXPECT_EQ(m_browser->CurrentFolder(), PathText(m_home.Parent()));
    const QModelIndex current = m_browser->DirTree()->currentIndex();
    EXPECT_EQ(TreeModel(*m_browser).FilePath(current), PathText(m_home.Parent()));
    EXPECT_EQ(TopLevelRowOf(current), 0);
}

TEST_F(TDirFormTest, GeosAlbumsStepThroughTheirEntriesOnlyWithMoreThanOne)
{
    ASSERT_NE(m_browser, nullptr);
    QAction* up = m_frame.FindAction("UpBtn");
    QAction* down = m_frame.FindAction("DownBtn");
    // The file is the single byte 1, which TFakeGeoPic takes as its count. One entry leaves
    // nothing to step through, so the window offers no pager and both actions stay hidden.
    const QList<QMdiSubWindow*> single = m_browser->OpenFile(MakeFile("one.geo", std::string(1, '\x01')));
    ASSERT_EQ(single.size(), 1);
    EXPECT_EQ(Picture(single[0])->GeoPicture(), nullptr);
    EXPECT_FALSE(up->isVisible());
    EXPECT_FALSE(down->isVisible());

    // Shown by hand first, so that finding it hidden after the album has opened proves that
    // opening it hid it.
    down->setVisible(true);
    const QList<QMdiSubWindow*> three = m_browser->OpenFile(MakeFile("three.geo", std::string(1, '\x03')));
    ASSERT_EQ(three.size(), 1);
    const auto* pager = dynamic_cast<const TFakeGeoPic*>(Picture(three[0])->GeoPicture());
    ASSERT_NE(pager, nullptr);
    EXPECT_EQ(pager->Kind(), "GeoAlbum 2.1");
    // The album opens at entry 1 with the first-entry display off, both set by the browser. At the
    // start of an album only one direction makes sense, so one action shows and the other does
    // not.
    EXPECT_EQ(pager->ScrapIndex(), 1);
    EXPECT_FALSE(pager->ShowFirstScrap());
    EXPECT_EQ(pager->ScrapCount(), 3);  // loaded from the file
    EXPECT_TRUE(up->isVisible());
    EXPECT_FALSE(down->isVisible());
}

TEST_F(TDirFormTest, OpenedWindowIsLaidOutAroundItsPicture)
{
    ASSERT_NE(m_browser, nullptr);
    const QList<QMdiSubWindow*> opened = m_browser->OpenFile(MakeFile("p.png"));
    ASSERT_EQ(opened.size(), 1);
    // The palette box follows the active window: it is off for the PNG picture and on for the
    // Amica Paint one, whose colours go through a palette.
    EXPECT_FALSE(m_frame.PaletteBox()->isEnabled());
    const QList<QMdiSubWindow*> mapped = m_browser->OpenFile(MakeFile("p.ami"));
    ASSERT_EQ(mapped.size(), 1);
    EXPECT_TRUE(m_frame.PaletteBox()->isEnabled());
    // The window opened last is the active one, which is why the palette box follows it.
    EXPECT_EQ(m_frame.MdiArea()->activeSubWindow(), mapped[0]);
}

// An image with a REL file, an Amica Paint picture (load address $4000) and a BASIC program.
std::vector<std::uint8_t> AmicaDisk()
{
    // The entries go into the first directory sector, track 18 sector 1, in slots 0 to 2. Tests
    // refer to them by these rows: 1 is the picture, 2 the program.
    test::TD64Builder disk;
    disk.SetEntry({18, 1}, 0, {"ZREL", test::kRel, {17, 0}, 3, {}, 254});
    disk.SetEntry({18, 1}, 1, {"[B]PIC", test::kPrg, {9, 0}, 12});
    disk.SetEntry({18, 1}, 2, {"ABASIC", test::kPrg, {1, 0}, 1});
    // The first two bytes of a program file are its load address, low byte first: 00 40 is $4000,
    // which is how the picture is recognised.
    const std::vector<std::uint8_t> amica{0x00, 0x40, 0xC2, 0x01};
    disk.WriteChain({{9, 0}}, amica);
    // 01 08 is $0801, the usual start of a BASIC program, so this file must not be taken for a
    // picture.
    const std::vector<std::uint8_t> basic{0x01, 0x08, 0x00};
    disk.WriteChain({{1, 0}}, basic);
    return disk.Bytes();
}

TEST_F(TDirFormTest, D64ListOpensAmicaPicturesAndPreviewsThem)
{
    ASSERT_NE(m_browser, nullptr);
    const std::vector<std::uint8_t> bytes = AmicaDisk();
    const QString path = MakeFile("DISK.D64", std::string(bytes.begin(), bytes.end()));
    // An image gives no picture window; the browser shows its directory in place of the folder
    // list.
    EXPECT_TRUE(m_browser->OpenFile(path).isEmpty());
    ASSERT_TRUE(m_browser->D64ListShown());
    EXPECT_TRUE(m_browser->FindAction("FontBtn")->isEnabled());
    QTreeWidget* list = m_browser->CbmView()->Report();
    ASSERT_EQ(list->topLevelItemCount(), 3);
    EXPECT_EQ(list->topLevelItem(0)->text(8), "");  // a REL file's record length is no structure

    list->setCurrentItem(list->topLevelItem(1));
    // Selecting alone fills the preview, and selecting a file that is no picture empties it again,
    // so no old picture stays beside the wrong name.
    EXPECT_FALSE(m_browser->PreviewImage()->pixmap().isNull());
    list->setCurrentItem(list->topLevelItem(2));
    EXPECT_TRUE(m_browser->PreviewImage()->pixmap().isNull());

    // The double-click handler works on the current item, so the picture has to be selected again
    // after the program.
    list->setCurrentItem(list->topLevelItem(1));
    const int before = m_frame.MdiArea()->subWindowList().size();
    m_browser->CbmViewDblClick();
    ASSERT_EQ(m_frame.MdiArea()->subWindowList().size(), before + 1);
    ASSERT_EQ(m_browser->OwnedWindows().size(), 1);
    TImageForm* window = Picture(m_browser->OwnedWindows().front());
    // The window is named after the directory entry, not after the path of the image.
    EXPECT_EQ(window->windowTitle(), "[B]PIC");
    EXPECT_EQ(window->Document().FormatName(), "Amica Paint");
    EXPECT_EQ(window->Document().ColourCount(), 4);
    EXPECT_TRUE(window->Document().PaletteMapped());
    // The BASIC program opens nothing.
    list->setCurrentItem(list->topLevelItem(2));
    m_browser->CbmViewDblClick();
    EXPECT_EQ(m_browser->OwnedWindows().size(), 1);

    // Going back from a D64 list leads to the folder the image lies in, not to the folder above
    // it.
    m_browser->DirBackClick();
    EXPECT_FALSE(m_browser->D64ListShown());
    EXPECT_FALSE(m_browser->FindAction("FontBtn")->isEnabled());
    EXPECT_EQ(m_browser->CurrentFolder().toStdString(), m_dir.Path().string());
}

// The list's text of a name: code point n for byte n of the upper-case set, the lower/upper-case
// set's bytes above its base.
QString LowerCaseSetText(const std::string& codes)
{
    // The byte goes through unsigned char because char may be signed: \xD0 would otherwise be -48
    // and be taken off the base, where it should add 208.
    QString text;
    for (const char c : codes) text += QChar(static_cast<char16_t>(kLowerCaseSetBase + static_cast<unsigned char>(c)));
    return text;
}

TEST_F(TDirFormTest, GeosNamesAreListedInTheLowerCaseSet)
{
    ASSERT_NE(m_browser, nullptr);
    test::TD64Builder disk;
    // The file type written for the GEOS entry. The second entry leaves it out and so counts as a
    // plain CBM file, whose name is listed in the other set.
    constexpr std::uint8_t kGeosDocument = 7;
    disk.SetEntry({18, 1}, 0, {"Pad Col", test::kUsr, {9, 0}, 1, {9, 1}, 0, kGeosDocument});
    disk.SetEntry({18, 1}, 1, {"HELLO", test::kPrg, {1, 0}, 1});
    // The info block sits in the sector that the entry names as its info, 9/1; both places have to
    // agree for the file to be read as GEOS.
    disk.WriteInfoBlock({9, 1}, "Paint Image V1.1", "geoPaint V2.0");
    const std::vector<std::uint8_t> bytes = disk.Bytes();
    m_browser->OpenFile(MakeFile("GEOS.D64", std::string(bytes.begin(), bytes.end())));
    const QTreeWidget* list = m_browser->CbmView()->Report();
    ASSERT_EQ(list->topLevelItemCount(), 2);
    // The ASCII name "Pad Col" becomes D0 41 44 20 C3 4F 4C: capitals move up by $80 and small
    // letters take the codes of capitals. The literal is split after \xD0 because the letters A
    // and D would otherwise be read as further hex digits.
    EXPECT_TRUE(list->topLevelItem(0)->text(0).startsWith(LowerCaseSetText("\xD0" "AD \xC3OL")));
    EXPECT_TRUE(list->topLevelItem(1)->text(0).startsWith("HELLO"));
    // Both faces of the font switch draw them.
    for (int i = 0; i < 2; ++i) {
        // Two triggers show both fonts once and leave the switch as it was found.
        m_browser->FindAction("FontBtn")->trigger();
        const QFontMetrics metrics(list->font());
        for (const QChar c : list->topLevelItem(0)->text(0)) EXPECT_TRUE(metrics.inFont(c)) << list->font().family().toStdString();
    }
}

TEST_F(TDirFormTest, AnImageOfNoD64SizeListsNothingAndSaysWhy)
{
    ASSERT_NE(m_browser, nullptr);
    const std::vector<std::uint8_t> bytes = AmicaDisk();
    const std::string whole(bytes.begin(), bytes.end());
    // Cutting 1000 bytes gives a length that matches none of the four valid sizes, whichever of
    // them the whole image has.
    m_browser->OpenFile(MakeFile("CUT.D64", whole.substr(0, whole.size() - 1000)));
    ASSERT_TRUE(m_browser->D64ListShown());
    EXPECT_EQ(m_browser->CbmView()->Report()->topLevelItemCount(), 0);
    // The reason goes to the status line and names the file; the list is shown but empty. It is
    // not an error report, as the last check confirms.
    EXPECT_EQ(m_browser->StatusText(),
              "CUT.D64: not a D64 image: its size is none of 174848, 175531, 196608 and 197376 bytes");
    // A whole image lists its files and has nothing to say; going back clears the line too.
    m_browser->OpenFile(MakeFile("DISK.D64", whole));
    EXPECT_GT(m_browser->CbmView()->Report()->topLevelItemCount(), 0);
    EXPECT_EQ(m_browser->StatusText(), "");
    // Writes over the same file with only 100 bytes, so the status line is filled again and
    // DirBackClick has something to clear.
    m_browser->OpenFile(MakeFile("CUT.D64", whole.substr(0, 100)));
    m_browser->DirBackClick();
    EXPECT_EQ(m_browser->StatusText(), "");
    EXPECT_TRUE(m_errors.isEmpty()) << m_errors.join('\n').toStdString();
}

TEST_F(TDirFormTest, APictureShownBlackSaysSoInItsWindow)
{
    ASSERT_NE(m_browser, nullptr);
    PictureRegistry().Register<TPictureLessPic<false>>("fli", "FLI");
    const QList<QMdiSubWindow*> black = m_browser->OpenFile(MakeFile("noise.fli"));
    // Content that is not recognised still opens a window. Only the text panel tells it from a
    // picture that really is black.
    ASSERT_EQ(black.size(), 1);
    EXPECT_EQ(Picture(black.front())->PanelText(7), "FLI (.fli): content not recognised, shown black");
    const QList<QMdiSubWindow*> plain = m_browser->OpenFile(MakeFile("a.koa"));
    ASSERT_EQ(plain.size(), 1);
    // The panel stays empty for a picture that was recognised, so the notice is not simply shown
    // for all.
    EXPECT_EQ(Picture(plain.front())->PanelText(7), "");
}

TEST_F(TDirFormTest, D64AlbumsPageThroughAPrivateCopyOfTheirStream)
{
    ASSERT_NE(m_browser, nullptr);
    test::TD64Builder disk;
    // The first byte of the record, 3, is the number of entries. In the stream built from the disk
    // TFakeGeoPic finds it at offset 762.
    const std::vector<std::uint8_t> record{3, 0, 0};
    disk.WriteChain({{20, 0}}, record);
    // The record index at 19/0 leads to the record's chain at 20/0. The directory entry below
    // points at the index, not at the data, and says so with structure 1.
    disk.WriteRecordIndex({19, 0}, {{20, 0}});
    disk.WriteInfoBlock({19, 1}, "Photo Album V2.1", "geoPaint    V2.0");
    disk.SetEntry({18, 1}, 0,
                  {.name = "ALBUM", .type = test::kUsr, .first = {19, 0}, .blocks = 3, .info = {19, 1}, .structure = 1,
                   .geosType = 7});
    const std::vector<std::uint8_t>& bytes = disk.Bytes();
    m_browser->OpenFile(MakeFile("geos.d64", std::string(bytes.begin(), bytes.end())));
    QTreeWidget* list = m_browser->CbmView()->Report();
    ASSERT_EQ(list->topLevelItemCount(), 1);
    // The class name from the info block is listed in capitals, whatever its spelling on the disk.
    EXPECT_EQ(list->topLevelItem(0)->text(9), "PHOTO ALBUM V2.1");
    list->setCurrentItem(list->topLevelItem(0));
    m_browser->CbmViewDblClick();
    ASSERT_EQ(m_browser->OwnedWindows().size(), 1) << m_errors.join('\n').toStdString();
    TImageForm* window = Picture(m_browser->OwnedWindows().front());
    EXPECT_EQ(window->windowTitle(), "ALBUM");
    const auto* pager = dynamic_cast<const TFakeGeoPic*>(window->GeoPicture());
    ASSERT_NE(pager, nullptr);
    EXPECT_EQ(pager->ScrapCount(), 3);
    EXPECT_FALSE(pager->ShowFirstScrap());
    // The window pages through a private copy, named as its file; it goes with the window.
    const std::filesystem::path copy = window->Document().FileName();
    // Paging reads the file again, so it must stay on the disk as long as the window is open.
    EXPECT_TRUE(std::filesystem::exists(copy));
    // The copy must not lie beside the image, where it would turn up in the user's folder.
    EXPECT_NE(copy.parent_path(), m_dir.Path());
    EXPECT_TRUE(m_frame.FindAction("UpBtn")->isVisible());
    window->close();
    // The file goes when the window is deleted, and that deletion is only posted by close();
    // without this call the copy would still be there.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(std::filesystem::exists(copy));
}

TEST_F(TDirFormTest, D64ListOfASampleImageHasElevenColumnsAndSorts)
{
    ASSERT_NE(m_browser, nullptr);
    const auto sample = std::filesystem::path(VELKAR_SAMPLES_DIR) / "d64" / "geou__GeoUTools.d64";
    // The samples may not be at hand on a machine, so the test is skipped there and not failed.
    if (!std::filesystem::exists(sample)) GTEST_SKIP() << "no samples folder";
    m_browser->OpenFile(QString::fromStdString(sample.string()));
    TCbmFileListView* view = m_browser->CbmView();
    QTreeWidget* list = view->Report();
    ASSERT_TRUE(m_browser->D64ListShown());
    // Reads the same image a second time without the browser, which gives an independent count and
    // order to compare the list with.
    const TCbmDirectory directory = ReadDirectory(TD64Image::FromFile(sample));
    ASSERT_EQ(list->columnCount(), kCbmColumnCount);
    for (int column = 0; column < kCbmColumnCount; ++column)
        EXPECT_EQ(list->headerItem()->text(column), kCbmColumnTitles[static_cast<std::size_t>(column)]);
    ASSERT_EQ(list->topLevelItemCount(), static_cast<int>(directory.entries.size()));
    ASSERT_GE(list->topLevelItemCount(), 3);
    // A GEOS application: its ASCII name in the lower/upper-case set.
    EXPECT_EQ(list->topLevelItem(0)->text(0), LowerCaseSetText(ShownCbmName(directory.entries[0].caption, true).codes));
    EXPECT_EQ(list->topLevelItem(0)->text(5), "APP");
    EXPECT_EQ(list->topLevelItem(0)->text(9), "GEOUMOUNT   V1.1");
    // GEOS files show their own icon, drawn from the info block.
    EXPECT_FALSE(list->topLevelItem(0)->icon(0).isNull());

    // Reads a column as numbers from top to bottom; a text that is no number counts as 0.
    const auto column = [&](int c) {
        std::vector<int> values;
        for (int row = 0; row < list->topLevelItemCount(); ++row) values.push_back(list->topLevelItem(row)->text(c).toInt());
        return values;
    };
    constexpr int kTrack = 2;
    constexpr int kBlocks = 4;
    // The first click sorts upwards by number. Compared as text, "17" would come before "9".
    view->ColumnClick(kTrack);
    std::vector<int> tracks = column(kTrack);
    EXPECT_TRUE(std::is_sorted(tracks.begin(), tracks.end()));  // numbers, so 9 before 17
    view->ColumnClick(kBlocks);
    std::vector<int> blocks = column(kBlocks);
    // Walking backwards and finding it sorted means the column runs downwards; equal numbers side
    // by side are accepted.
    EXPECT_TRUE(std::is_sorted(blocks.rbegin(), blocks.rend()));  // the second click reverses
    // The direction is carried from click to click, across columns too: up for the tracks, down
    // for the blocks, up again now.
    view->ColumnClick(kBlocks);
    blocks = column(kBlocks);
    EXPECT_TRUE(std::is_sorted(blocks.begin(), blocks.end()));

    m_browser->FontBtnClick();  // the button is still down: the directory font
    EXPECT_EQ(view->font().family(), "CBM-Directory-Charset/qz!");
    // setChecked does not count as a click by the user and emits no triggered signal, so the
    // handler is called by hand. It goes by the state of the button.
    m_browser->FindAction("FontBtn")->setChecked(false);
    m_browser->FontBtnClick();
    EXPECT_EQ(view->font().family(), "CBM-64");
}

// The view style items as the D64 list follows them: the style, the size of its icons, and whether
// its items flow in rows (else in columns).
struct TCbmStyleCase {
    // Object name of the browser's action, which the tests trigger to switch to the style.
    const char* item;
    TListStyle style;
    QSize iconSize;
    bool flowsInRows;
};
// The thumbnail item has no style of its own in a D64 list: it gives the same icons, size and flow
// as the large icons.
const TCbmStyleCase kCbmStyleCases[] = {
    {"LargeIcons1", TListStyle::Icons, {24, 21}, true},
    {"SmallIcons1", TListStyle::SmallIcons, {16, 16}, true},
    {"List1", TListStyle::List, {16, 16}, false},
    {"Details1", TListStyle::Report, {16, 16}, false},
    {"Thumbnails160x1001", TListStyle::Icons, {24, 21}, true},
};

// The rows of a view in the order the user reads them: line by line where the items flow in rows,
// column by column where they flow in columns (the report is one column).
std::vector<int> RowsAsLaidOut(const QAbstractItemView& view, bool flowsInRows)
{
    // Orders the rows by where they are drawn, not by their numbers, so it shows whether the view
    // lays them out in the model's order.
    std::vector<int> rows(static_cast<std::size_t>(view.model()->rowCount()));
    std::iota(rows.begin(), rows.end(), 0);
    const auto place = [&](int row) {
        const QRect rect = view.visualRect(view.model()->index(row, 0));
        // The pair's first part decides. Take one item at left 80, top 0 and another at left 0,
        // top 30: in rows the first comes first (0 before 30), in columns the second does (0
        // before 80).
        return flowsInRows ? std::pair(rect.top(), rect.left()) : std::pair(rect.left(), rect.top());
    };
    // Rows drawn at the same place keep the model's order, so the result does not depend on the
    // sort.
    std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) { return place(a) < place(b); });
    return rows;
}

TEST_F(TDirFormTest, D64ListShowsTheSameEntriesInTheSameOrderInEveryViewStyle)
{
    ASSERT_NE(m_browser, nullptr);
    const auto sample = test::SamplesDir() / "d64" / "geou__GeoUTools.d64";
    if (!std::filesystem::exists(sample)) GTEST_SKIP() << "no samples folder";
    m_browser->OpenFile(QString::fromStdString(sample.string()));
    TCbmFileListView* list = m_browser->CbmView();
    ASSERT_TRUE(m_browser->D64ListShown());
    constexpr int kBlocks = 4;
    // Sorts once before any style is chosen. The names taken here are the order that each style
    // must keep.
    list->ColumnClick(kBlocks);
    QStringList sorted;
    for (int row = 0; row < list->Report()->topLevelItemCount(); ++row) sorted << list->Report()->topLevelItem(row)->text(0);
    // With fewer than three entries, rows and columns could not be told apart reliably and the
    // order would prove little.
    ASSERT_GE(sorted.size(), 3);
    // The expected reading order is simply 0, 1, 2 and so on, as the views take their rows from
    // the sorted report.
    std::vector<int> inOrder(static_cast<std::size_t>(sorted.size()));
    std::iota(inOrder.begin(), inOrder.end(), 0);

    for (const TCbmStyleCase& c : kCbmStyleCases) {
        m_browser->FindAction(c.item)->trigger();
        EXPECT_EQ(list->ListStyle(), c.style) << c.item;
        QAbstractItemView* view = list->ShownView();
        EXPECT_TRUE(view->isVisible()) << c.item;
        // The report is a view of its own; the other styles must be shown by another one.
        EXPECT_EQ(view == list->Report(), c.style == TListStyle::Report) << c.item;
        EXPECT_EQ(view->iconSize(), c.iconSize) << c.item;
        // The items of the report, in its sorted order, each with its icon in the style's size.
        QAbstractItemModel* model = view->model();
        ASSERT_EQ(model->rowCount(), sorted.size()) << c.item;
        // Compares what is drawn with the row numbers; the names in those rows are compared
        // separately below.
        EXPECT_EQ(RowsAsLaidOut(*view, c.flowsInRows), inOrder) << c.item;
        for (int row = 0; row < model->rowCount(); ++row) {
            EXPECT_EQ(model->index(row, 0).data().toString(), sorted[row]) << c.item;
            const auto icon = model->index(row, 0).data(Qt::DecorationRole).value<QIcon>();
            // An icon without a picture of the asked size reports a smaller one, since QIcon does
            // not enlarge, so equality means that the size is really there.
            EXPECT_EQ(icon.actualSize(c.iconSize), c.iconSize) << c.item << " row " << row;
        }
        // The first two items show the direction of flow: the second stands to the right on the
        // same line, or below at the same left edge.
        const QRect first = view->visualRect(model->index(0, 0));
        const QRect second = view->visualRect(model->index(1, 0));
        if (c.flowsInRows) {
            EXPECT_EQ(second.top(), first.top()) << c.item;
            EXPECT_GT(second.left(), first.left()) << c.item;
        } else {
            EXPECT_EQ(second.left(), first.left()) << c.item;
            EXPECT_GT(second.top(), first.top()) << c.item;
        }
        // Large icons have their names under them, the other styles beside them.
        const int iconAndLine = c.iconSize.height() + view->fontMetrics().height();
        if (c.iconSize.height() > 16) {
            EXPECT_GE(first.height(), iconAndLine) << c.item;
        } else {
            EXPECT_LT(first.height(), iconAndLine) << c.item;
        }

        // The font switch reaches every style; the grid keeps room for a whole name.
        QAction* font = m_browser->FindAction("FontBtn");
        EXPECT_EQ(view->font().family(), "CBM-Directory-Charset/qz!") << c.item;
        // The switch is turned twice in each round, so the next style starts with the directory
        // font again.
        font->trigger();
        EXPECT_EQ(view->font().family(), "CBM-64") << c.item;
        // The report is no QListView and a list without a grid has an invalid grid size; both are
        // passed over. A CBM file name has up to 16 characters, hence the width of 16 times M.
        if (auto* icons = qobject_cast<QListView*>(view); icons != nullptr && icons->gridSize().isValid()) {
            EXPECT_GE(icons->gridSize().width(), view->fontMetrics().horizontalAdvance(QString(16, 'M'))) << c.item;
        }
        font->trigger();
        EXPECT_EQ(view->font().family(), "CBM-Directory-Charset/qz!") << c.item;
    }
}

TEST_F(TDirFormTest, D64ListOpensAndPreviewsWithTheMouseInEveryViewStyle)
{
    ASSERT_NE(m_browser, nullptr);
    const std::vector<std::uint8_t> bytes = AmicaDisk();
    m_browser->OpenFile(MakeFile("DISK.D64", std::string(bytes.begin(), bytes.end())));
    ASSERT_TRUE(m_browser->D64ListShown());
    // Row numbers in the directory made by AmicaDisk.
    constexpr int kPicture = 1;
    constexpr int kProgram = 2;
    for (const TCbmStyleCase& c : kCbmStyleCases) {
        m_browser->FindAction(c.item)->trigger();
        QAbstractItemView* view = m_browser->CbmView()->ShownView();
        // visualRect is in the coordinates of the viewport, which is also the widget that gets the
        // mouse events.
        const auto centreOf = [view](int row) { return view->visualRect(view->model()->index(row, 0)).center(); };
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, centreOf(kPicture));
        EXPECT_FALSE(m_browser->PreviewImage()->pixmap().isNull()) << c.item;
        // The program is clicked after the picture, so the empty preview proves that it was
        // cleared in this style and not just left empty.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, centreOf(kProgram));
        EXPECT_TRUE(m_browser->PreviewImage()->pixmap().isNull()) << c.item;

        // Windows opened in earlier styles stay open, so the count is compared with the one just
        // before, and the new window is the last in the list.
        const qsizetype before = m_browser->OwnedWindows().size();
        // A double click as the window system delivers it: press, release, double click, release.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, centreOf(kPicture));
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, centreOf(kPicture));
        QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, centreOf(kPicture));
        ASSERT_EQ(m_browser->OwnedWindows().size(), before + 1) << c.item;
        EXPECT_EQ(m_browser->OwnedWindows().back()->windowTitle(), "[B]PIC") << c.item;
    }
    EXPECT_TRUE(m_errors.isEmpty()) << m_errors.join('\n').toStdString();
}

TEST_F(TDirFormTest, SettingsFallBackAndAreWrittenOnClose)
{
    ASSERT_NE(m_browser, nullptr);
    // Moves the preview away from the bottom, where it starts, so the stored value differs from
    // the default.
    m_browser->ChangeViewClick();
    EXPECT_FALSE(m_browser->PreviewAtBottom());
    m_browser->FindAction("Thumbnails160x1001")->trigger();
    EXPECT_TRUE(m_browser->close());
    // Deletes the closed browser before the settings file is read, so nothing it writes on its way
    // out is missed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const TIniFile ini(m_settings.Path());
    EXPECT_EQ(ini.ReadString("Pos", "SaveDir", ""), m_dir.Path().string());
    // Read with true as the default: a missing key would fail this check, so false must really
    // have been written.
    EXPECT_FALSE(ini.ReadBool("Pos", "Design", true));
    EXPECT_EQ(ini.ReadString("DirForm", "Thumbnails160x1001.Checked", ""), "1");
    // The style items exclude one another, so ticking one also stores the others as unticked.
    EXPECT_EQ(ini.ReadString("DirForm", "LargeIcons1.Checked", ""), "0");

    // A stored folder that is gone: the folder the program was started from.
    TIniFile changed(m_settings.Path());
    changed.WriteString("Pos", "SaveDir", (m_dir / "gone").string());
    changed.UpdateFile();
    // A second browser in the same frame reads what the first one stored: the preview's place and
    // the view style come back even though the folder is gone.
    TDirForm browser(m_frame);
    EXPECT_EQ(browser.CurrentFolder(), QDir::currentPath());
    EXPECT_FALSE(browser.PreviewAtBottom());
    EXPECT_TRUE(browser.FindAction("Thumbnails160x1001")->isChecked());
    // Restoring the tick is not enough; the thumbnail size that goes with it must be set as well.
    EXPECT_EQ(browser.Thumbnails()->Size(), QSize(160, 100));
}

// Sets the process's current folder for the object's lifetime.
class TScopedCurrentFolder {
public:
    // The old folder is taken in the initialiser, before the body changes it; the other order
    // would remember the new folder.
    explicit TScopedCurrentFolder(const QString& folder) : m_old(QDir::currentPath()) { QDir::setCurrent(folder); }
    ~TScopedCurrentFolder() { QDir::setCurrent(m_old); }
    // A copy would switch the folder back a second time when it is destroyed.
    TScopedCurrentFolder(const TScopedCurrentFolder&) = delete;
    TScopedCurrentFolder& operator=(const TScopedCurrentFolder&) = delete;

private:
    QString m_old;
};

TEST_F(TDirFormTest, WithNoStoredFolderABrowserOpensWhereTheProgramWasStarted)
{
    TIniFile ini(m_settings.Path());
    // Removes the key itself. A missing key and a stored folder that no longer exists are two
    // cases, and the latter is tested with the settings above.
    ini.DeleteKey("Pos", "SaveDir");
    ini.UpdateFile();
    std::filesystem::create_directories(m_dir / "started here");
    struct TCase {
        QString current;
        QString opened;
    };
    // A start from the desktop leaves the program at the root: the home folder then.
    for (const TCase& c : {TCase{PathText(m_dir / "started here"), PathText(m_dir / "started here")},
                           TCase{"/", PathText(m_home.Path())}}) {
        // Declared before the browser, so the process is in the folder when the browser starts,
        // and goes back only after the browser is destroyed.
        const TScopedCurrentFolder current(c.current);
        TDirForm browser(m_frame);
        EXPECT_EQ(browser.CurrentFolder(), c.opened) << c.current.toStdString();
        EXPECT_EQ(browser.PathEdit()->text(), c.opened) << c.current.toStdString();
        // The caption keeps its starting text, although the folder is known: it changes with the
        // first move.
        EXPECT_EQ(browser.windowTitle(), "Select file");
    }
}

TEST_F(TDirFormTest, TheCaptionAndThePathFieldNameTheFolderShownAfterEveryMove)
{
    ASSERT_NE(m_browser, nullptr);
    std::filesystem::create_directories(m_dir / "a" / "b");
    m_browser->SetFolder(PathText(m_dir.Path()));
    // Builds the expected caption from the folder, with the closing slash the browser adds.
    const auto captionOf = [](const std::filesystem::path& folder) { return "Directory: " + PathText(folder) + "/"; };
    EXPECT_EQ(m_browser->windowTitle(), captionOf(m_dir.Path()));

    // A double click on a folder in the file list.
    QAbstractItemView* view = m_browser->DirView();
    const QString a = PathText(m_dir / "a");
    // The item must be in the model before its place can be clicked; an invalid index would have
    // an empty rectangle.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_browser->FileModel()->IndexOf(a).isValid(); }, 5000));
    const QModelIndex item = m_browser->FileModel()->IndexOf(a);
    // As the window system delivers a double click: a click, then the double click.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(item).center());
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(item).center());
    EXPECT_EQ(m_browser->CurrentFolder(), a);
    EXPECT_EQ(m_browser->windowTitle(), captionOf(m_dir / "a"));
    EXPECT_EQ(m_browser->PathEdit()->text(), a);

    // A folder typed into the path field, then a typo, then "Change dir".
    QLineEdit* path = m_browser->PathEdit();
    // Selecting the old text makes the typed path replace it and not join it.
    path->selectAll();
    QTest::keyClicks(path, PathText(m_dir / "a" / "b"));
    QTest::keyClick(path, Qt::Key_Return);
    EXPECT_EQ(m_browser->CurrentFolder(), PathText(m_dir / "a" / "b"));
    EXPECT_EQ(m_browser->windowTitle(), captionOf(m_dir / "a" / "b"));
    path->selectAll();
    QTest::keyClicks(path, PathText(m_dir / "nowhere"));
    QTest::keyClick(path, Qt::Key_Return);
    // A path that does not exist leaves folder and caption as they were and is answered in the
    // status line.
    EXPECT_EQ(m_browser->CurrentFolder(), PathText(m_dir / "a" / "b"));
    EXPECT_EQ(m_browser->StatusText(), "No such folder or file: " + PathText(m_dir / "nowhere"));
    // The typo left in the field must not count as the place to go up from: the command starts
    // from the folder shown, a/b, and leads to a.
    m_browser->FindAction("DirBack")->trigger();
    EXPECT_EQ(m_browser->windowTitle(), captionOf(m_dir / "a"));
    EXPECT_EQ(m_browser->PathEdit()->text(), a);
    // The frame keeps its own caption.
    EXPECT_EQ(m_frame.windowTitle(), "Velkar (Beta)");
}

TEST_F(TDirFormTest, AFileTypedIntoThePathFieldOpensInItsFolder)
{
    ASSERT_NE(m_browser, nullptr);
    std::filesystem::create_directories(m_dir / "pics");
    test::WriteTextFile(m_dir / "pics" / "p.koa", "x");
    QLineEdit* path = m_browser->PathEdit();
    path->selectAll();
    QTest::keyClicks(path, PathText(m_dir / "pics" / "p.koa"));
    QTest::keyClick(path, Qt::Key_Return);
    // A path to a file is split in two: the browser moves to its folder and the file opens in a
    // picture window of its own.
    EXPECT_EQ(m_browser->CurrentFolder(), PathText(m_dir / "pics"));
    ASSERT_EQ(m_browser->OwnedWindows().size(), 1);
    EXPECT_EQ(m_browser->OwnedWindows().front()->windowTitle(), PathText(m_dir / "pics" / "p.koa"));
}

TEST_F(TDirFormTest, ABrowserStaysWhollyInsideASmallFrame)
{
    ASSERT_NE(m_browser, nullptr);
    // The fixture's browser makes room for the new ones; m_browser must not be used from here on,
    // since closing deletes it.
    m_browser->close();
    // Smaller than the 696 x 563 that the tool bar test gives a browser, so the new windows have
    // to be made to fit.
    m_frame.resize(520, 420);
    QCoreApplication::processEvents();
    const QMdiArea* area = m_frame.MdiArea();
    // The first one at the area's corner, the next where the area places it.
    for (int i = 0; i < 2; ++i) {
        TDirForm* browser = m_frame.NewBrowser(PathText(m_dir.Path()));
        QCoreApplication::processEvents();
        // Subwindows are placed relative to the viewport, so the room starts at 0, 0 and has the
        // viewport's size, without the area's frame.
        const QRect room(QPoint(0, 0), area->viewport()->size());
        EXPECT_TRUE(room.contains(browser->geometry())) << i << ": " << browser->geometry().x() << ","
                                                        << browser->geometry().y() << " " << browser->width() << "x"
                                                        << browser->height();
    }
}

TEST_F(TDirFormTest, SortItemsFlipTheDirection)
{
    ASSERT_NE(m_browser, nullptr);
    m_browser->FindAction("Size1")->trigger();
    EXPECT_TRUE(m_browser->FindAction("Size1")->isChecked());
    // The starting direction is not assumed; only the change from one trigger to the next is
    // checked.
    const Qt::SortOrder first = m_browser->FileModel()->sortOrder();
    m_browser->FindAction("Size1")->trigger();
    EXPECT_NE(m_browser->FileModel()->sortOrder(), first);
}

TEST_F(TDirFormTest, FoldersComeFirstInEitherDirection)
{
    ASSERT_NE(m_browser, nullptr);
    std::filesystem::create_directory(m_dir / "sub");
    // The sizes 3, 1 and 2 bytes give an order that differs from the order of the names, so
    // sorting by the wrong column shows.
    MakeFile("a.fli", "xxx");
    MakeFile("b.fli", "x");
    MakeFile("c.fli", "xx");
    TDirViewModel* model = m_browser->FileModel();
    m_browser->SetFolder(QString::fromStdString(m_dir.Path().string()));
    const auto rows = [&] { return model->rowCount(model->IndexOf(m_browser->CurrentFolder())); };
    ASSERT_TRUE(QTest::qWaitFor([&] { return rows() == 4; }, test::kEventWaitMs)) << rows();
    const auto names = [&] {
        // The root index is looked up again for each list, as sorting rearranges the model between
        // the calls.
        const QModelIndex root = model->IndexOf(m_browser->CurrentFolder());
        QStringList list;
        for (int row = 0; row < model->rowCount(root); ++row) list << model->index(row, 0, root).data().toString();
        return list;
    };
    model->SortBy(TDirViewModel::kBySize, Qt::AscendingOrder);
    // 1, 2, 3 bytes: b, c, a.
    EXPECT_EQ(names(), (QStringList{"sub", "b.fli", "c.fli", "a.fli"}));
    model->SortBy(TDirViewModel::kBySize, Qt::DescendingOrder);
    // Simply reversing the whole list would put the folder last; it must stay in front while the
    // files turn round.
    EXPECT_EQ(names(), (QStringList{"sub", "a.fli", "c.fli", "b.fli"}));
    model->SortBy(TDirViewModel::kByName, Qt::AscendingOrder);
    EXPECT_EQ(names(), (QStringList{"sub", "a.fli", "b.fli", "c.fli"}));
}

TEST_F(TDirFormTest, ThumbnailsAreMadeOnWorkersCentredAndCached)
{
    const QString picture = MakeFile("t.png");
    // 8 x 2 into 160 x 100: scaled to 160 x 40, standing 30 lines down.
    const QImage thumbnail = TThumbnailCache::MakeThumbnail(picture, QSize(160, 100));
    ASSERT_EQ(thumbnail.size(), QSize(160, 100));
    EXPECT_EQ(thumbnail.pixel(80, 50), 0xFF010203u);
    EXPECT_EQ(qAlpha(thumbnail.pixel(80, 10)), 0);
    // No class is registered for the extension, so there is nothing to make a thumbnail from.
    EXPECT_TRUE(TThumbnailCache::MakeThumbnail(MakeFile("t.txt"), QSize(40, 25)).isNull());
    PictureRegistry().Register<TPictureLessPic<false>>("fli", "FLI");
    PictureRegistry().Register<TPictureLessPic<true>>("bfl", "BFLI");
    // A picture shown black because its content was not recognised gives no thumbnail, and neither
    // does one without any size: both fall back to the icon of the file type.
    EXPECT_TRUE(TThumbnailCache::MakeThumbnail(MakeFile("noise.fli"), QSize(40, 25)).isNull());
    EXPECT_TRUE(TThumbnailCache::MakeThumbnail(MakeFile("nothing.bfl"), QSize(40, 25)).isNull());

    TThumbnailCache cache;
    cache.SetSize(QSize(40, 25));
    QSignalSpy ready(&cache, &TThumbnailCache::ThumbnailReady);
    // The first request has no answer yet: it returns an empty optional and hands the work to a
    // worker.
    EXPECT_FALSE(cache.Thumbnail(picture).has_value());
    EXPECT_FALSE(cache.Thumbnail(MakeFile("u.txt")).has_value());
    cache.WaitForWorkers();
    // The workers' signals are delivered through the event loop of this thread, so waiting for the
    // workers alone would leave the count at 0.
    QCoreApplication::processEvents();
    // The text file counts too: a failed attempt is announced like a finished one.
    EXPECT_EQ(ready.count(), 2);
    const auto made = cache.Thumbnail(picture);
    ASSERT_TRUE(made.has_value());
    EXPECT_EQ(made->size(), QSize(40, 25));
    const auto failed = cache.Thumbnail(QString::fromStdString((m_dir / "u.txt").string()));
    // A failure is kept as a value holding a null image. That sets it apart from the empty
    // optional of a thumbnail not made yet, so the file need not be tried again.
    ASSERT_TRUE(failed.has_value());
    EXPECT_TRUE(failed->isNull());  // shows the file-type icon
}

// Clicks the file's item in the file list, as the user selects it.
void ClickFileItem(TDirForm& browser, const QString& path)
{
    // The model must have loaded the file before this is called. The item is scrolled into view
    // first, because the rectangle of an item out of sight lies outside the viewport and the click
    // would miss it.
    QAbstractItemView* view = browser.DirView();
    const QModelIndex index = browser.FileModel()->IndexOf(path);
    view->scrollTo(index);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
}

TEST_F(TDirFormTest, ThePreviewShowsThePixelsOfTheSelectedFileAfterItsPictureIsGone)
{
    ASSERT_NE(m_browser, nullptr);
    PictureRegistry().Register<TContentPic>("kla", "Koala");
    // The first and last bytes decide the colours. The space after the escape matters: in "\x05
    // blue" the letter b would otherwise be read as a third hex digit.
    const QString red = MakeFile("red.kla", "\xF0 red \x11");
    const QString blue = MakeFile("blue.kla", "\x05 blue \xA0");
    m_browser->SetFolder(QString::fromStdString(m_dir.Path().string()));
    QAbstractItemView* view = m_browser->DirView();
    // Clicking needs both files in the view, and the model reads the folder in the background.
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->model()->rowCount(view->rootIndex()) == 2; }, 5000));
    m_browser->show();
    struct TSelection {
        QString path;
        std::uint8_t first, last;
    };
    // Each selection loads and frees its picture; the preview keeps the pixels it was shown.
    for (const TSelection& selection : {TSelection{red, 0xF0, 0x11}, TSelection{blue, 0x05, 0xA0},
                                        TSelection{red, 0xF0, 0x11}}) {
        // Red is selected twice with blue in between, so the last round shows that the preview
        // follows the selection back again.
        ClickFileItem(*m_browser, selection.path);
        const QImage shown = m_browser->PreviewImage()->pixmap().toImage();
        ASSERT_EQ(shown.size(), QSize(320, 200)) << selection.path.toStdString();
        EXPECT_EQ(shown.pixel(5, 5), TContentPic::TopColour(selection.first)) << selection.path.toStdString();
        EXPECT_EQ(shown.pixel(300, 150), TContentPic::BottomColour(selection.last)) << selection.path.toStdString();
    }
}

// The preview shows the picture at its own size, scrolled in its pane; asked to, it shows it whole,
// fitted to the pane with its proportions kept. It goes when the browser leaves the folder.
TEST_F(TDirFormTest, ThePreviewFitsItsPaneOnRequestAndGoesWithTheFolder)
{
    ASSERT_NE(m_browser, nullptr);
    PictureRegistry().Register<TContentPic>("kla", "Koala");
    const QString red = MakeFile("red.kla", "\xF0 red \x11");
    m_browser->SetFolder(QString::fromStdString(m_dir.Path().string()));
    QAbstractItemView* view = m_browser->DirView();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->model()->rowCount(view->rootIndex()) == 1; }, 5000));
    m_browser->show();
    ClickFileItem(*m_browser, red);
    TPreviewImage* preview = m_browser->PreviewImage();
    ASSERT_FALSE(preview->pixmap().isNull());
    // A widget inside a scroll area has the viewport as its parent, and the viewport has the area
    // as its own.
    const auto* area = qobject_cast<const QAbstractScrollArea*>(preview->parentWidget()->parentWidget());
    ASSERT_NE(area, nullptr);
    // Where the picture shows in the pane's visible part.
    const auto drawnInPane = [&] {
        // The picture's rectangle is in the preview's coordinates; mapped to the viewport it also
        // shows how far the pane is scrolled.
        const QRect drawn = preview->PictureRect();
        return QRect(preview->mapTo(area->viewport(), drawn.topLeft()), drawn.size());
    };
    const QRect pane = area->viewport()->rect();
    EXPECT_EQ(drawnInPane().size(), QSize(320, 200));
    // Makes sure that fitting has something to do: if the picture were wholly visible already, the
    // checks below could pass without it.
    EXPECT_FALSE(pane.contains(drawnInPane())) << "the pane is smaller than the picture";

    QAction* fit = m_browser->FindAction("FitPreview");
    ASSERT_NE(fit, nullptr);
    ASSERT_TRUE(preview->actions().contains(fit)) << "offered on the preview's own menu";
    fit->trigger();
    QCoreApplication::processEvents();
    // Taken again after fitting, since the viewport grows when the scroll bars go.
    const QRect visible = area->viewport()->rect();
    const QRect drawn = drawnInPane();
    ASSERT_FALSE(drawn.isEmpty());
    EXPECT_TRUE(visible.contains(drawn));
    // Inside the pane and touching it in one direction at least: the largest size that keeps the
    // proportions.
    EXPECT_TRUE(drawn.width() == visible.width() || drawn.height() == visible.height());
    // Allows for rounding to whole pixels, one line at most. With a width of 200 the exact height
    // is 125; a height of 124 gives 40000 - 39680 = 320 and still passes.
    EXPECT_LE(std::abs(drawn.width() * 200 - drawn.height() * 320), 320) << drawn.width() << "x" << drawn.height();
    EXPECT_FALSE(area->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(area->verticalScrollBar()->isVisible());
    const QImage shown = area->viewport()->grab().toImage();
    // A quarter of the height above and below the centre is the middle of each colour half, well
    // away from the border between them.
    const QPoint quarter(0, drawn.height() / 4);
    EXPECT_EQ(shown.pixel(drawn.center() - quarter), TContentPic::TopColour(0xF0));
    EXPECT_EQ(shown.pixel(drawn.center() + quarter), TContentPic::BottomColour(0x11));

    m_browser->FindAction("DirBack")->trigger();
    EXPECT_TRUE(preview->pixmap().isNull());
}

// A new browser's tree has the folder shown chosen and in sight, though it was chosen before the
// window showed and while the folders on its way down were still being read.
TEST_F(TDirFormTest, ANewBrowsersTreeShowsItsFolder)
{
    // Its place moves down as the many folders before it come in.
    for (int i = 0; i < 60; ++i) std::filesystem::create_directory(m_dir / ("f" + std::to_string(100 + i)));
    // Sorts behind f100 to f159, so its row starts near the top of the tree and is pushed down as
    // those are loaded.
    const std::filesystem::path folder = m_dir / "last";
    std::filesystem::create_directories(folder);
    TDirForm* browser = m_frame.NewBrowser(QString::fromStdString(folder.string()));
    QTreeView* tree = browser->DirTree();
    EXPECT_EQ(TreeModel(*browser).FilePath(tree->currentIndex()).toStdString(), folder.string());
    // An item that is not laid out has an empty rectangle, whose centre could still fall inside
    // the viewport, so that case is ruled out first.
    const auto folderInSight = [tree] {
        const QRect row = tree->visualRect(tree->currentIndex());
        return !row.isEmpty() && tree->viewport()->rect().contains(row.center());
    };
    // Waits, because the tree has to scroll again after each batch of folders that comes in above
    // the chosen one.
    EXPECT_TRUE(QTest::qWaitFor(folderInSight, 5000));
}

// Opened from a browser, the batch dialog lists the browser's folder, and its tree has that folder
// chosen and in sight.
TEST_F(TDirFormTest, TheBatchDialogStartsInTheBrowsersFolder)
{
    ASSERT_NE(m_browser, nullptr);
    const std::filesystem::path folder = m_dir / "deep" / "down";
    std::filesystem::create_directories(folder);
    // The name carries the subfolders, which were created just above.
    MakeFile("deep/down/a.koa");
    m_browser->SetFolder(QString::fromStdString(folder.string()));
    TBatchForm& batch = m_frame.BatchForm();
    QString listed;
    QString chosen;
    bool inSight = false;
    // Opening the dialog blocks until it is closed, so the checks are queued beforehand and run
    // inside the dialog's own event loop. They store their findings in the locals above, which
    // outlive the dialog.
    QTimer::singleShot(0, &batch, [&] {
        QTreeView* tree = batch.SelTree();
        const auto* folders = qobject_cast<const QFileSystemModel*>(tree->model());
        const auto folderInSight = [&] {
            const QRect row = tree->visualRect(tree->currentIndex());
            return !row.isEmpty() && tree->viewport()->rect().contains(row.center());
        };
        // This nested wait keeps events running, which lets the tree load and scroll while the
        // dialog is open.
        inSight = QTest::qWaitFor(folderInSight, 5000);
        chosen = folders->filePath(tree->currentIndex());
        const auto* files = qobject_cast<const QFileSystemModel*>(batch.SelView()->model());
        listed = files->filePath(batch.SelView()->rootIndex());
        // Ends the dialog; without it the trigger below would not return. The comparisons come
        // afterwards, so a failing one cannot leave the dialog open.
        batch.done(QDialog::Rejected);
    });
    m_browser->FindAction("BatchBtn")->trigger();
    const QString expected = QString::fromStdString(folder.string());
    EXPECT_EQ(listed, expected);
    EXPECT_EQ(chosen, expected);
    EXPECT_TRUE(inSight);
}

TEST_F(TDirFormTest, TheFrameOpensFilesThroughItsBrowser)
{
    ASSERT_NE(m_browser, nullptr);
    QMdiSubWindow* window = m_frame.OpenPictureWindow((m_dir / "c.fun").string());
    // The frame passes the request to its browser, which is why the report ends up in the handler
    // the fixture gave that browser.
    EXPECT_EQ(window, nullptr);  // no such file: reported, nothing opened
    EXPECT_EQ(m_errors.size(), 1);
    MakeFile("c.fun");
    window = m_frame.OpenPictureWindow((m_dir / "c.fun").string());
    ASSERT_NE(window, nullptr);
    // The window belongs to the browser as if it had been opened there, so it will close together
    // with it.
    EXPECT_EQ(m_browser->OwnedWindows(), QList<QMdiSubWindow*>{window});
    EXPECT_EQ(m_frame.OpenPictureWindow((m_dir / "c.Bmp").string()), nullptr);
}

TEST_F(TDirFormTest, OptionsSetHotTrackingWithoutStoringIt)
{
    ASSERT_NE(m_browser, nullptr);
    // The dialog is not modal: the call returns at once and the test can work its box directly.
    m_browser->OptionsClick();
    auto* options = m_browser->findChild<QDialog*>("OptionsForm");
    ASSERT_NE(options, nullptr);
    EXPECT_TRUE(options->isVisible());
    EXPECT_FALSE(options->isModal());
    EXPECT_EQ(options->windowTitle(), "Options");
    auto* box = options->findChild<QCheckBox*>("HotTrackBox");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), "Hottracking");
    box->setChecked(true);
    options->reject();  // "Abort"
    // Rejecting leaves the views as they were, although the box was ticked.
    EXPECT_FALSE(m_browser->DirTree()->hasMouseTracking());
    m_browser->OptionsClick();
    // The same dialog comes back, so box is still good; its tick is set anew from the setting in
    // force, not from the abandoned choice.
    EXPECT_FALSE(box->isChecked());
    box->setChecked(true);
    options->accept();  // "OK"
    // Accepting reaches the folder tree and both views of the D64 list, also the ones not shown at
    // the moment.
    EXPECT_TRUE(m_browser->DirTree()->hasMouseTracking());
    EXPECT_TRUE(m_browser->CbmView()->Report()->hasMouseTracking());
    EXPECT_TRUE(m_browser->CbmView()->IconList()->hasMouseTracking());
}

TEST_F(TDirFormTest, OnlyTheVisibleThumbnailsAreMade)
{
    ASSERT_NE(m_browser, nullptr);
    constexpr int kFiles = 300;
    // Numbers from 1000 up have equal length, so the names sort in the order of the numbers.
    for (int i = 0; i < kFiles; ++i) MakeFile("p" + std::to_string(1000 + i) + ".png");
    // A small window shows only a few of the 300 files at 160 x 100 each.
    m_browser->resize(500, 400);
    m_browser->SetFolder(QString::fromStdString(m_dir.Path().string()));
    m_browser->FindAction("Thumbnails160x1001")->trigger();
    QSignalSpy ready(m_browser->Thumbnails(), &TThumbnailCache::ThumbnailReady);
    // The folder is read on the model's own thread; paint until its files are listed.
    const auto listed = [&] { return m_browser->DirView()->model()->rowCount(m_browser->DirView()->rootIndex()); };
    ASSERT_TRUE(QTest::qWaitFor([&] { return listed() == kFiles; }, test::kEventWaitMs)) << listed();
    // Painting is what asks for thumbnails. grab() draws the window once with all files listed, so
    // the items in sight have been asked for before the workers are waited for.
    m_browser->grab();
    m_browser->Thumbnails()->WaitForWorkers();
    QCoreApplication::processEvents();
    EXPECT_GT(ready.count(), 0);
    // Fewer than 75 of the 300: the bound leaves room for different styles and screens and still
    // fails if the whole folder is done.
    EXPECT_LT(ready.count(), kFiles / 4);
}

TEST(FileOperations, PastingNeverReplacesAFileAndMovesOnlyAfterCopying)
{
    test::TTempDir from;
    test::TTempDir to;
    test::WriteTextFile(from / "a.fli", "new");
    test::WriteTextFile(from / "b.fli", "b");
    test::WriteTextFile(to / "a.fli", "mine");
    const QString a = QString::fromStdString((from / "a.fli").string());
    const QString b = QString::fromStdString((from / "b.fli").string());
    // The last argument asks for a move. The result lists the sources that could not be pasted,
    // here a.fli, whose name is taken at the target.
    const QStringList failed = PasteInto({a, b}, QString::fromStdString(to.Path().string()), true);
    EXPECT_EQ(failed, QStringList{a});
    EXPECT_EQ(test::ReadTextFile(to / "a.fli"), "mine");
    EXPECT_EQ(test::ReadTextFile(to / "b.fli"), "b");
    // A source is removed only once its copy stands at the target: a.fli was not copied and stays,
    // b.fli was and goes.
    EXPECT_TRUE(std::filesystem::exists(from / "a.fli"));
    EXPECT_FALSE(std::filesystem::exists(from / "b.fli"));
}

TEST(FileOperations, AFolderIsNeverPastedIntoItself)
{
    test::TTempDir dir;
    std::filesystem::create_directories(dir / "pics" / "inner");
    test::WriteTextFile(dir / "pics" / "a.fli", "a");
    const QString pics = QString::fromStdString((dir / "pics").string());
    const QString inner = QString::fromStdString((dir / "pics" / "inner").string());
    // Copying a folder into its own subfolder would meet its own copy again and again, and moving
    // it would take away the place it goes to. Both are refused and reported as failed.
    EXPECT_EQ(PasteInto({pics}, inner, false), QStringList{pics});
    EXPECT_EQ(PasteInto({pics}, inner, true), QStringList{pics});
    EXPECT_FALSE(std::filesystem::exists(dir / "pics" / "inner" / "pics"));
    // The refused move has not removed anything from the source.
    EXPECT_TRUE(std::filesystem::exists(dir / "pics" / "a.fli"));
}

TEST(FileOperations, DeletingAsksFirst)
{
    test::TTempDir dir;
    test::WriteTextFile(dir / "keep.fli", "x");
    const QString path = QString::fromStdString((dir / "keep.fli").string());
    QStringList asked;
    // The question is a callback that gets the paths and decides. Answering false ends the matter
    // before a file is touched, and counts as no failure, so the returned list is empty.
    EXPECT_TRUE(MoveToTrash({path}, [&](const QStringList& paths) {
                    asked = paths;
                    return false;
                }).isEmpty());
    EXPECT_EQ(asked, QStringList{path});
    EXPECT_TRUE(std::filesystem::exists(dir / "keep.fli"));
}

}  // namespace
}  // namespace velkar
