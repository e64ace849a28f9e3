#include "ui/browser/TDirForm.h"

#include "core/LoadStatusText.h"
#include "core/SettingsLocation.h"
#include "core/TIniFile.h"
#include "core/TPictureRegistry.h"
#include "core/SettingsFormats.h"
#include "disk/CbmNameText.h"
#include "disk/D64Opening.h"
#include "disk/TPrivateTempFile.h"
#include "formats/CharacterCells.h"
#include "ui/QtBitmap.h"
#include "ui/WindowPlacement.h"
#include "ui/TCurrentItemInSight.h"
#include "ui/browser/DesktopFileIcons.h"
#include "ui/browser/DiskImageCopy.h"
#include "ui/browser/FileOperations.h"
#include "ui/browser/TDirViewModel.h"
#include "ui/browser/TPreviewImage.h"
#include "ui/browser/TFolderRootsModel.h"
#include "ui/browser/TThumbnailCache.h"
#include "ui/browser/TThumbnailDelegate.h"
#include "ui/image/TFrameControls.h"
#include "ui/image/TImageForm.h"

#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QShowEvent>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMdiArea>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

namespace velkar {
namespace {

constexpr int kWidth = 696;
constexpr int kHeight = 563;
constexpr int kBottomPanelHeight = 110;
constexpr int kDefaultTreeWidth = 200;
constexpr const char* kCaptionPrefix = "Directory: ";
constexpr QSize kLargeIconSize(32, 32);
constexpr QSize kSmallIconSize(16, 16);
constexpr QSize kIconLabelSpace(48, 32);  // around an icon: room for its name under it
constexpr QSize kSmallIconCell(160, 20);

struct TViewItem {
    const char* objectName;
    const char* caption;
    TListStyle style;
    QSize thumbnail;  // empty: no thumbnails
};

// The view style menu in its order, with the object names under which the settings keep their check
// marks ("Thumbnails160x1001.Checked"); the five thumbnail sizes keep the C64 screen's 8:5 shape.
const TViewItem kViewItems[] = {
    {"LargeIcons1", "Large Icons", TListStyle::Icons, {}},
    {"SmallIcons1", "Small Icons", TListStyle::SmallIcons, {}},
    {"List1", "List", TListStyle::List, {}},
    {"Details1", "Details", TListStyle::Report, {}},
    {"Thumbnails40x251", "Thumbnails 40x25", TListStyle::Icons, {40, 25}},
    {"Thumbnails80x501", "Thumbnails 80x50", TListStyle::Icons, {80, 50}},
    {"Thumbnails120x751", "Thumbnails 120x75", TListStyle::Icons, {120, 75}},
    {"Thumbnails160x1001", "Thumbnails 160x100", TListStyle::Icons, {160, 100}},
    {"Thumbnails320x2001", "Thumbnails 320x200", TListStyle::Icons, {320, 200}},
};
constexpr int kFirstThumbnailItem = 4;

// The sort menu: captions, and the object names under which the settings keep their check marks.
const char* const kSortItems[] = {"Filename", "Size", "Type", "Modified", "Attributes"};
const char* const kSortItemNames[] = {"Filename1", "Size1", "Type1", "Modified1", "Attributes1"};

// Where a browser opens when no folder of an earlier run is there: the folder the program was
// started from, which a start from the desktop leaves at the root; the home folder then.
QString StartFolder()
{
    const QString current = QDir::currentPath();
    return QDir(current).isRoot() || !QFileInfo(current).isDir() ? QDir::homePath() : current;
}

// A folder as the caption names it: with its closing "/".
QString FolderText(const QString& folder) { return folder.endsWith('/') ? folder : folder + '/'; }

bool IsD64(const QString& path) { return QFileInfo(path).suffix().compare("d64", Qt::CaseInsensitive) == 0; }

// The extension as the dispatch table compares it: with its dot, as spelled.
std::string ExtensionOf(const QString& path)
{
    return std::filesystem::path(path.toStdString()).extension().string();
}

// The status bar's words on a loaded picture: a picture the window shows black, or only in part,
// says so, and so does a GEOS document without a picture to show; a file read as another layout than its name says names that layout; a sheet of
// characters or sprites names the one under the mouse.
void AnnotatePictureWindow(TImageForm& window, const TGraphic& picture)
{
    if (const auto nothingShown = NoScrapsText(picture))
        window.ShowLoadNote(QString::fromStdString(*nothingShown));
    else if (const auto note = LoadStatusText(picture))
        window.ShowLoadNote(QString::fromStdString(*note));
    else if (const std::string layout = ReadAsLayout(picture); !layout.empty())
        window.ShowLoadNote(QString::fromStdString("read as " + layout));
    const auto* sheet = dynamic_cast<const TItemSheet*>(&picture);
    if (sheet == nullptr || sheet->Items().numbers.empty()) return;
    window.SetItemNamer([items = sheet->Items()](const QPoint& pixel) {
        return QString::fromStdString(items.NameAt(pixel.x(), pixel.y()));
    });
}

// The C64 name as window text: the bytes as Latin-1 without the 0xA0 padding.
QString CbmNameText(const std::string& name) { return QString::fromLatin1(UnpaddedCbmName(name)); }

// The folder itself when it exists, else the closest of its parents that does. A folder removed
// together with its parents leaves the list at the first folder still there (at worst the root).
QString NearestExistingFolder(const QString& folder)
{
    QString path = QDir::cleanPath(folder);
    while (!QFileInfo(path).isDir()) {
        const QString parent = QFileInfo(path).absolutePath();
        if (parent == path) break;
        path = parent;
    }
    return path;
}

}  // namespace

TDirForm::TDirForm(TFrameControls& frame, QWidget* parent)
    : QMdiSubWindow(parent), m_frame(frame), m_reportError([this](const QString& text) {
          QMessageBox::warning(this, "Velkar", text);
      }),
      m_storage(SettingsFilePath(), "DirForm"), m_areaFitting(new TAreaFitting(*this))
{
    setObjectName("DirForm");
    setWindowTitle("Select file");
    setAttribute(Qt::WA_DeleteOnClose);
    auto* client = new QWidget;
    auto* layout = new QVBoxLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    BuildToolBar(layout);
    BuildViews();
    layout->addWidget(m_splitter2, 1);
    m_statusBar = new QStatusBar;
    m_statusBar->setObjectName("StatusBar");
    m_statusBar->setSizeGripEnabled(false);
    layout->addWidget(m_statusBar);
    setWidget(client);
    resize(kWidth, kHeight);
    ReadSettings();
    ListStoredControls();
    m_storage.Restore(this);
    ReapplyCheckedViewStyle();
    m_fileModel->SortBy(m_fileModel->SortKey(), m_sortOrder);
    m_captionFollowsFolder = true;
}

TDirForm::~TDirForm() = default;

// Building -----------------------------------------------------------------------------------------

void TDirForm::BuildToolBar(QVBoxLayout* layout)
{
    // Two rows: in the window's 696 pixels one row would hide the last buttons behind its
    // overflow button.
    auto* firstRow = new QToolBar(this);
    firstRow->setObjectName("ToolBar1");
    layout->addWidget(firstRow);
    auto* secondRow = new QToolBar(this);
    secondRow->setObjectName("ToolBar2");
    layout->addWidget(secondRow);
    const auto add = [this](QToolBar* bar, const char* objectName, const char* caption, auto handler) {
        QAction* action = bar->addAction(caption);
        action->setObjectName(objectName);
        action->setToolTip(caption);
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    QAction* back = add(firstRow, "DirBack", "Change dir", [this] { DirBackClick(); });
    back->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Backspace));
    back->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    const auto addMenuButton = [firstRow](const char* objectName, const char* caption, QMenu* menu) {
        auto* button = new QToolButton(firstRow);
        button->setObjectName(objectName);
        button->setText(caption);
        button->setToolTip(caption);
        button->setMenu(menu);
        button->setPopupMode(QToolButton::InstantPopup);
        firstRow->addWidget(button);
    };
    addMenuButton("DetailsBtn", "Set details", BuildViewMenu());
    addMenuButton("SortBtn", "Sort by", BuildSortMenu());
    add(firstRow, "UpdateBtn", "Update", [this] { UpdateClick(); });
    m_fontButton = add(firstRow, "FontBtn", "change d64 font", [this] { FontBtnClick(); });
    m_fontButton->setCheckable(true);
    m_fontButton->setChecked(true);
    m_fontButton->setEnabled(false);
    add(secondRow, "ChangeViewBtn", "Change view", [this] { ChangeViewClick(); });
    add(secondRow, "OptionsBtn", "Options", [this] { OptionsClick(); });
    m_batchButton = add(secondRow, "BatchBtn", "Batch conversion", [this] {
        if (m_showBatchDialog) m_showBatchDialog(m_folder);
    });
    m_batchButton->setEnabled(false);
    // The whole width for the folder's path, under the buttons.
    m_pathEdit = new QLineEdit(this);
    m_pathEdit->setObjectName("PathEdit");
    m_pathEdit->setToolTip("Folder: type one and press Enter to go there");
    layout->addWidget(m_pathEdit);
    connect(m_pathEdit, &QLineEdit::returnPressed, this, [this] { GoToTypedPath(); });
}

QMenu* TDirForm::BuildViewMenu()
{
    auto* menu = new QMenu(this);
    m_viewGroup = new QActionGroup(this);
    for (const TViewItem& item : kViewItems) {
        QAction* action = menu->addAction(item.caption);
        action->setObjectName(item.objectName);
        action->setCheckable(true);
        m_viewGroup->addAction(action);
        connect(action, &QAction::triggered, this, [this, item] { SetViewStyle(item.style, item.thumbnail); });
    }
    m_viewGroup->actions().front()->setChecked(true);
    return menu;
}

QMenu* TDirForm::BuildSortMenu()
{
    auto* menu = new QMenu(this);
    m_sortGroup = new QActionGroup(this);
    for (int column = 0; column < static_cast<int>(std::size(kSortItems)); ++column) {
        QAction* action = menu->addAction(kSortItems[column]);
        action->setObjectName(kSortItemNames[column]);
        action->setCheckable(true);
        m_sortGroup->addAction(action);
        connect(action, &QAction::triggered, this, [this, column] { SortBy(column); });
    }
    m_sortGroup->actions().front()->setChecked(true);
    return menu;
}

void TDirForm::BuildViews()
{
    m_folderRoots = new TFolderRootsModel({"/", QDir::homePath()},
                                          QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, this);
    // The file system models drop and add rows again as they load and watch folders; the tree then
    // moves its current item off a dropped row. That is no choice of the user's: the file list keeps
    // its folder and the tree gets it back. Connected before the tree takes the model, so that this
    // runs before the tree moves its item.
    connect(m_folderRoots, &QAbstractItemModel::rowsAboutToBeRemoved, this, [this] { m_treeRowsDropping = true; });
    connect(m_folderRoots, &QAbstractItemModel::rowsRemoved, this,
            [this] { QTimer::singleShot(0, this, &TDirForm::TreeRowsDropped); });
    m_dirTree = new QTreeView;
    m_dirTree->setObjectName("DirTree");
    m_dirTree->setModel(m_folderRoots);
    for (int column = 1; column < m_folderRoots->columnCount(); ++column) m_dirTree->hideColumn(column);
    m_dirTree->setHeaderHidden(true);
    m_folderInSight = new TCurrentItemInSight(*m_dirTree);
    m_dirTree->setEditTriggers(QAbstractItemView::EditKeyPressed);
    connect(m_dirTree->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { DirTreeChange(current); });
    connect(m_dirTree, &QTreeView::clicked, this, [this] { HideD64List(); });
    InstallFileOperations(*m_dirTree, [this](const QModelIndex& index) { return m_folderRoots->FilePath(index); },
                          [this] { return m_folder; });

    m_files = new QFileSystemModel(this);
    UseDesktopFileIcons(*m_files);
    m_files->setFilter(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    m_files->setReadOnly(false);
    m_thumbnails = new TThumbnailCache(this);
    m_fileModel = new TDirViewModel(m_files, this);
    m_fileModel->setDynamicSortFilter(true);

    m_iconView = new QListView;
    m_iconView->setObjectName("DirView");
    m_iconView->setModel(m_fileModel);
    m_thumbnailDelegate = new TThumbnailDelegate(
        *m_thumbnails, [this](const QModelIndex& index) { return m_fileModel->FilePath(index); },
        [this](const QModelIndex& index) { return m_files->isDir(m_fileModel->mapToSource(index)); }, this);
    m_iconView->setItemDelegate(m_thumbnailDelegate);
    connect(m_thumbnails, &TThumbnailCache::ThumbnailReady, this, [this](const QString& path) {
        m_iconView->update(m_fileModel->IndexOf(path));
    });
    m_iconView->setResizeMode(QListView::Adjust);
    m_iconView->setEditTriggers(QAbstractItemView::EditKeyPressed);
    m_detailView = new QTreeView;
    m_detailView->setObjectName("DirViewDetails");
    m_detailView->setModel(m_fileModel);
    m_detailView->setRootIsDecorated(false);
    m_detailView->setItemsExpandable(false);
    m_detailView->setEditTriggers(QAbstractItemView::EditKeyPressed);
    m_cbmView = new TCbmFileListView;
    for (QAbstractItemView* view : {static_cast<QAbstractItemView*>(m_iconView), static_cast<QAbstractItemView*>(m_detailView)}) {
        connect(view, &QAbstractItemView::doubleClicked, this, &TDirForm::DirViewDblClick);
        connect(view->selectionModel(), &QItemSelectionModel::currentChanged, this,
                [this](const QModelIndex& current) { DirViewSelectItem(current); });
        InstallFileOperations(*view, [this](const QModelIndex& index) { return m_fileModel->FilePath(index); },
                              [this] { return m_folder; });
        // Files are chosen several at a time, as in the desktop's file managers.
        view->setSelectionMode(QAbstractItemView::ExtendedSelection);
        InstallDiskImageCopy(*view, [this](const QModelIndex& index) { return m_fileModel->FilePath(index); },
                             [this] { return m_folder; },
                             {[this](const QString& text) { ReportError(text); }, [this](const QString& text) { ShowStatus(text); }});
    }
    connect(m_cbmView, &TCbmFileListView::ItemDoubleClicked, this, [this] { CbmViewDblClick(); });
    connect(m_cbmView, &TCbmFileListView::CurrentItemChanged, this, [this] { CbmViewSelectItem(); });
    // The D64 list takes the file list's place: one stack, so both always have the same rectangle.
    m_listStack = new QStackedWidget;
    m_listStack->addWidget(m_iconView);
    m_listStack->addWidget(m_detailView);
    m_listStack->addWidget(m_cbmView);

    m_preview = new TPreviewImage;
    m_preview->setObjectName("PreviewImage");
    m_preview->setToolTip("Right click: fit the preview to its pane, or show it at its own size");
    m_fitPreview = new QAction("Fit to pane", this);
    m_fitPreview->setObjectName("FitPreview");
    m_fitPreview->setCheckable(true);
    connect(m_fitPreview, &QAction::toggled, this, &TDirForm::FitPreviewClick);
    m_preview->addAction(m_fitPreview);
    m_preview->setContextMenuPolicy(Qt::ActionsContextMenu);
    m_previewArea = new QScrollArea;
    m_previewArea->setWidget(m_preview);
    m_previewArea->setWidgetResizable(true);

    m_splitter3 = new QSplitter(Qt::Vertical);
    m_splitter3->setObjectName("Panel2");
    m_splitter3->addWidget(m_dirTree);
    m_splitter1 = new QSplitter(Qt::Horizontal);
    m_splitter1->setObjectName("Splitter1");
    m_splitter1->addWidget(m_splitter3);
    m_splitter1->addWidget(m_listStack);
    m_splitter1->setStretchFactor(1, 1);
    m_panel1 = new QWidget;
    m_panel1->setObjectName("Panel1");
    m_panel1Layout = new QVBoxLayout(m_panel1);
    m_panel1Layout->setContentsMargins(0, 0, 0, 0);
    m_splitter2 = new QSplitter(Qt::Vertical);
    m_splitter2->setObjectName("Splitter2");
    m_splitter2->addWidget(m_splitter1);
    m_splitter2->addWidget(m_panel1);
    m_splitter2->setStretchFactor(0, 1);
    m_splitter1->setSizes({kDefaultTreeWidth, kWidth - kDefaultTreeWidth});
}

// Settings -------------------------------------------------------------------------------------------

void TDirForm::ReadSettings()
{
    const TIniFile ini(SettingsFilePath());
    for (const TSettingsFormatRow& row : ReadSettingsFormatRows(ini)) {
        m_formatExtensions.push_back(row.fileExt);
        m_formatNames.push_back(row.name);
    }
    QString folder = QString::fromStdString(ini.ReadString("Pos", "SaveDir", std::string()));
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) folder = StartFolder();
    SetFolder(folder);
    ApplyDesign(ini.ReadBool("Pos", "Design", true));
    ApplyHotTracking(ini.ReadBool("Folder browser", "Hottracking", false));
}

void TDirForm::ListStoredControls()
{
    m_storage.AddValue(
        "DirView.SortColumn", [this] { return QString::number(m_fileModel->SortKey()); },
        [this](const QString& text) { m_fileModel->SortBy(text.toInt(), m_sortOrder); });
    m_storage.AddValue(
        "DirView.SortDirection", [this] { return QString::number(m_sortOrder == Qt::AscendingOrder ? 0 : 1); },
        [this](const QString& text) { m_sortOrder = text.toInt() == 0 ? Qt::AscendingOrder : Qt::DescendingOrder; });
    for (QAction* action : m_viewGroup->actions()) m_storage.AddChecked(action->objectName().toStdString() + ".Checked", action);
    for (QAction* action : m_sortGroup->actions()) m_storage.AddChecked(action->objectName().toStdString() + ".Checked", action);
    const auto splitterValue = [this](const std::string& key, QSplitter*& splitter, int part) {
        m_storage.AddValue(
            key, [&splitter, part] { return QString::number(splitter->sizes().value(part)); },
            [&splitter, part](const QString& text) {
                QList<int> sizes = splitter->sizes();
                if (sizes.size() < 2) return;
                const int total = sizes[0] + sizes[1];
                const int value = std::clamp(text.toInt(), 0, total);
                sizes[part] = value;
                sizes[1 - part] = total - value;
                splitter->setSizes(sizes);
            });
    };
    splitterValue("Splitter2.Top", m_splitter2, 0);
    splitterValue("Splitter1.Left", m_splitter1, 0);
    splitterValue("Panel1.Height", m_splitter2, 1);
    splitterValue("Panel2.Width", m_splitter1, 0);
    splitterValue("Splitter3.Top", m_splitter3, 0);
    m_storage.AddChecked("FitPreview.Checked", m_fitPreview);
    m_storage.AddValue(
        "CbmView.HotTrack", [this] { return QString(m_hotTracking ? "1" : "0"); },
        [this](const QString& text) { ApplyHotTracking(text == "1"); });
    m_storage.AddValue(
        "CbmView.ViewStyle", [this] { return QString::number(static_cast<int>(m_cbmView->ListStyle())); },
        [this](const QString& text) {
            const int style = text.toInt();
            if (style >= 0 && style <= static_cast<int>(TListStyle::Report))
                m_cbmView->SetListStyle(static_cast<TListStyle>(style));
        });
}

void TDirForm::WriteSettings() const
{
    TIniFile ini(SettingsFilePath());
    ini.WriteString("Pos", "SaveDir", m_folder.toStdString());
    ini.WriteInteger("Pos", "Splitter1", m_splitter1->sizes().value(0));
    ini.WriteInteger("Pos", "Splitter2", m_splitter2->sizes().value(0));
    ini.WriteBool("Pos", "Design", m_previewAtBottom);
    ini.UpdateFile();
}

// The view items are re-applied in this order, so a restored thumbnail item wins over an icon
// item that a placement of an older version left checked as well.
void TDirForm::ReapplyCheckedViewStyle()
{
    const QList<QAction*> items = m_viewGroup->actions();
    std::vector<int> order;
    for (int i = kFirstThumbnailItem; i < items.size(); ++i) order.push_back(i);
    for (int i = 0; i < kFirstThumbnailItem; ++i) order.push_back(i);
    for (int i : order) {
        if (!items[i]->isChecked()) continue;
        SetViewStyle(kViewItems[i].style, kViewItems[i].thumbnail);
        return;
    }
}

void TDirForm::ApplyDesign(bool previewAtBottom)
{
    m_previewAtBottom = previewAtBottom;
    const int height = m_splitter2->height() > 0 ? m_splitter2->height() : kHeight;
    if (previewAtBottom) {
        m_panel1Layout->addWidget(m_previewArea);
        m_splitter2->setSizes({height - kBottomPanelHeight, kBottomPanelHeight});
    } else {
        m_splitter3->addWidget(m_previewArea);
        const int treeHeight = std::max(0, height - kBottomPanelHeight);
        m_splitter3->setSizes({treeHeight, kBottomPanelHeight});
        m_splitter2->setSizes({height, 0});
    }
}

void TDirForm::ApplyHotTracking(bool on)
{
    m_hotTracking = on;
    // The item under the mouse is highlighted: the tree's setting, copied by both lists.
    for (QAbstractItemView* view : {static_cast<QAbstractItemView*>(m_dirTree), static_cast<QAbstractItemView*>(m_iconView),
                                    static_cast<QAbstractItemView*>(m_detailView),
                                    static_cast<QAbstractItemView*>(m_cbmView->Report()),
                                    static_cast<QAbstractItemView*>(m_cbmView->IconList())}) {
        view->setMouseTracking(on);
        view->viewport()->setAttribute(Qt::WA_Hover, on);
    }
}

void TDirForm::SetBatchDialog(std::function<void(const QString& folder)> showBatchDialog)
{
    m_showBatchDialog = std::move(showBatchDialog);
    m_batchButton->setEnabled(static_cast<bool>(m_showBatchDialog));
}

void TDirForm::closeEvent(QCloseEvent* event)
{
    try {
        WriteSettings();
        m_storage.Save(this);
    } catch (const std::exception&) {
        // A settings file that cannot be written must not keep the window open.
    }
    // A picture window that stays open (its changes not to be lost) keeps its browser open too.
    for (const QPointer<QMdiSubWindow>& window : m_ownedWindows)
        if (!window.isNull() && window->isVisible() && !window->close()) {
            event->ignore();
            return;
        }
    m_ownedWindows.clear();
    QMdiSubWindow::closeEvent(event);
}

void TDirForm::showEvent(QShowEvent* event)
{
    QMdiSubWindow::showEvent(event);
    // Its stored place (put there just before showing), or where the area first put it.
    m_areaFitting->Want(geometry());
}

// Folders and views ------------------------------------------------------------------------------------

void TDirForm::SetFolder(const QString& folder)
{
    const QString previous = m_folder;
    m_folder = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    // The preview was of a file of the folder left.
    if (m_folder != previous) ShowPreview(nullptr);
    // The caption names the folder shown; a new browser keeps "Select file" until it is moved.
    if (m_captionFollowsFolder) ShowFolderInCaption();
    m_pathEdit->setText(m_folder);
    m_files->setRootPath(m_folder);
    const QModelIndex root = m_fileModel->IndexOf(m_folder);
    m_iconView->setRootIndex(root);
    m_detailView->setRootIndex(root);
    SelectFolderInTree();
}

void TDirForm::ShowFolderInCaption() { setWindowTitle(kCaptionPrefix + FolderText(m_folder)); }

// The folder chosen in the tree stays selected where the user chose it, under either top-level
// folder; any other folder is selected and opened under the innermost top-level folder holding it.
void TDirForm::SelectFolderInTree()
{
    if (m_folderRoots->FilePath(m_dirTree->currentIndex()) == m_folder) return;
    const QModelIndex treeIndex = m_folderRoots->IndexOf(m_folder);
    if (!treeIndex.isValid()) return;
    const QSignalBlocker blocker(m_dirTree->selectionModel());
    m_dirTree->setCurrentIndex(treeIndex);
    m_dirTree->expand(treeIndex);
    m_folderInSight->Follow();
}

// A folder that is gone from the disk leaves the file list to the nearest folder still there: the
// tree's own new current item is no guide, since a removed row that had no siblings leaves the tree
// with none. Any other folder goes back to its place in the tree.
void TDirForm::TreeRowsDropped()
{
    m_treeRowsDropping = false;
    if (QFileInfo(m_folder).isDir())
        SelectFolderInTree();
    else
        SetFolder(NearestExistingFolder(m_folder));
}

bool TDirForm::D64ListShown() const { return m_listStack->currentWidget() == m_cbmView; }

QAbstractItemView* TDirForm::DirView() const
{
    if (m_listStack->currentWidget() == m_detailView) return m_detailView;
    return m_iconView;
}

QList<QMdiSubWindow*> TDirForm::OwnedWindows() const
{
    QList<QMdiSubWindow*> windows;
    for (const QPointer<QMdiSubWindow>& window : m_ownedWindows)
        if (!window.isNull()) windows << window.data();
    return windows;
}

QAction* TDirForm::FindAction(const QString& objectName) const { return findChild<QAction*>(objectName); }

void TDirForm::HideD64List()
{
    if (!D64ListShown()) return;
    ShowPreview(nullptr);  // of a file on the disk left
    m_listStack->setCurrentWidget(m_iconView);
    ReapplyCheckedViewStyle();
    m_fontButton->setEnabled(false);
    m_statusBar->clearMessage();
}

void TDirForm::DirTreeChange(const QModelIndex& index)
{
    if (m_treeRowsDropping) return;
    HideD64List();
    if (index.isValid()) SetFolder(m_folderRoots->FilePath(index));
}

// A typed folder is shown; a typed file is opened in its folder as a double click opens it. "~"
// stands for the home folder, and a relative path starts in the folder shown.
void TDirForm::GoToTypedPath()
{
    QString typed = m_pathEdit->text().trimmed();
    if (typed == "~" || typed.startsWith("~/")) typed = QDir::homePath() + typed.mid(1);
    const QFileInfo target(QDir(m_folder).absoluteFilePath(typed));
    if (typed.isEmpty() || !target.exists()) {
        ShowStatus("No such folder or file: " + typed);
        return;
    }
    HideD64List();
    ShowStatus(QString());
    if (target.isDir()) {
        SetFolder(target.absoluteFilePath());
        return;
    }
    SetFolder(target.absolutePath());
    OpenFile(target.absoluteFilePath());
}

void TDirForm::DirBackClick()
{
    if (D64ListShown()) {
        HideD64List();
        return;
    }
    const QDir folder(m_folder);
    if (folder.isRoot()) return;
    SetFolder(QFileInfo(m_folder).path());
}

void TDirForm::SetViewStyle(TListStyle style, QSize thumbnailSize)
{
    const bool thumbnails = thumbnailSize.isValid() && !thumbnailSize.isEmpty();
    m_cbmView->SetListStyle(style);
    if (thumbnails) m_thumbnails->SetSize(thumbnailSize);
    m_thumbnailDelegate->SetThumbnailsShown(thumbnails);
    if (!D64ListShown()) m_listStack->setCurrentWidget(style == TListStyle::Report ? static_cast<QWidget*>(m_detailView)
                                                                                   : static_cast<QWidget*>(m_iconView));
    if (style == TListStyle::Report) return;
    // Icons stand in rows with their names under them; small icons in rows and the list in
    // columns, each name beside its icon.
    const bool icons = style == TListStyle::Icons;
    m_iconView->setViewMode(icons ? QListView::IconMode : QListView::ListMode);
    m_iconView->setFlow(style == TListStyle::List ? QListView::TopToBottom : QListView::LeftToRight);
    m_iconView->setWrapping(true);
    const QSize iconSize = thumbnails ? thumbnailSize : icons ? kLargeIconSize : kSmallIconSize;
    m_iconView->setIconSize(iconSize);
    if (icons)
        m_iconView->setGridSize(iconSize + kIconLabelSpace);
    else
        m_iconView->setGridSize(style == TListStyle::SmallIcons ? kSmallIconCell : QSize());
    // The items' sizes follow the new style.
    m_iconView->doItemsLayout();
}

void TDirForm::SortBy(int column)
{
    m_sortOrder = m_sortOrder == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    m_fileModel->SortBy(column, m_sortOrder);
    if (QAction* item = m_sortGroup->actions().value(column)) item->setChecked(true);
}

void TDirForm::UpdateClick()
{
    m_thumbnails->Clear();
    // A new root path makes the model read the folder again.
    m_files->setRootPath(QString());
    SetFolder(m_folder);
}

void TDirForm::FontBtnClick() { m_cbmView->SetDirectoryFont(m_fontButton->isChecked()); }

void TDirForm::ChangeViewClick() { ApplyDesign(!m_previewAtBottom); }

void TDirForm::OptionsClick()
{
    if (m_options == nullptr) {
        m_options = new QDialog(this);
        m_options->setObjectName("OptionsForm");
        m_options->setWindowTitle("Options");
        auto* layout = new QVBoxLayout(m_options);
        auto* hotTracking = new QCheckBox("Hottracking", m_options);
        hotTracking->setObjectName("HotTrackBox");
        layout->addWidget(hotTracking);
        auto* buttons = new QDialogButtonBox(m_options);
        buttons->addButton("OK", QDialogButtonBox::AcceptRole);
        buttons->addButton("Abort", QDialogButtonBox::RejectRole);
        layout->addWidget(buttons);
        connect(buttons, &QDialogButtonBox::accepted, m_options, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, m_options, &QDialog::reject);
        connect(m_options, &QDialog::accepted, this, [this, hotTracking] { ApplyHotTracking(hotTracking->isChecked()); });
    }
    if (auto* box = m_options->findChild<QCheckBox*>("HotTrackBox")) box->setChecked(m_hotTracking);
    m_options->show();
    m_options->raise();
}

// Opening -------------------------------------------------------------------------------------------

// The free share of graphics resources is a measure of old desktop systems; here it counts as
// 100 percent, so the low-resources refusal never applies.
void TDirForm::DirViewDblClick(const QModelIndex& index)
{
    if (!index.isValid()) return;
    const QString path = m_fileModel->FilePath(index);
    if (QFileInfo(path).isDir()) {
        SetFolder(path);
        return;
    }
    OpenFile(path);
}

QList<QMdiSubWindow*> TDirForm::OpenFile(const QString& path)
{
    ShowFolderInCaption();
    QList<QMdiSubWindow*> opened;
    if (IsD64(path)) {
        m_cbmView->SetD64Name(path);
        try {
            m_cbmView->ReadDirectory();
        } catch (const std::exception& error) {
            ReportError(QString::fromUtf8(error.what()));
            return opened;
        }
        // An image of another size lists nothing, which alone would look like an empty disk.
        ShowStatus(m_cbmView->ImageRecognised()
                       ? QString()
                       : QFileInfo(path).fileName() + ": " + QString::fromStdString(NotD64ImageText()));
        m_listStack->setCurrentWidget(m_cbmView);
        m_fontButton->setEnabled(true);
        return opened;
    }
    TImageForm* last = nullptr;
    for (const TOpenRoute& route : DispatchRoutes(ExtensionOf(path), m_formatExtensions))
        if (TImageForm* window = OpenRoute(route, path)) {
            opened << window;
            last = window;
        }
    if (last != nullptr) {
        last->LayOutForPicture();
        if (QMdiArea* area = last->mdiArea()) area->setActiveSubWindow(last);
    }
    return opened;
}

TImageForm* TDirForm::OpenRoute(const TOpenRoute& route, const QString& path)
{
    std::unique_ptr<TGraphic> picture;
    try {
        picture = LoadForRoute(route, path.toStdString());
    } catch (const std::exception& error) {
        ReportError(QString::fromUtf8(error.what()));
        return nullptr;
    }
    TImageForm* window = NewPictureWindow(route.owner);
    ShowRoutedPicture(*picture, route, path.toStdString(), window->Document());
    AnnotatePictureWindow(*window, *picture);
    window->setWindowTitle(path);
    if (route.stepsScraps) AttachScrapStepping(*window, *picture, path);
    ShowPictureWindow(window);
    return window;
}

void TDirForm::AttachScrapStepping(TImageForm& window, const TGraphic& picture, const QString& path)
{
    auto pager = MakeScrapPager(picture);
    if (!pager) return;
    try {
        pager->LoadFromFile(path.toStdString());
    } catch (const std::exception& error) {
        ReportError(QString::fromUtf8(error.what()));
        return;
    }
    window.SetGeoPicture(std::move(pager));
    ShowScrapButtons();
}

void TDirForm::ShowScrapButtons()
{
    if (QAction* up = m_frame.FindAction("UpBtn")) up->setVisible(true);
    if (QAction* down = m_frame.FindAction("DownBtn")) down->setVisible(false);
}

TImageForm* TDirForm::NewPictureWindow(TWindowOwner owner)
{
    auto* window = new TImageForm(m_frame);
    window->setAttribute(Qt::WA_DeleteOnClose);
    if (owner == TWindowOwner::Browser) m_ownedWindows << QPointer<QMdiSubWindow>(window);
    return window;
}

void TDirForm::ShowPictureWindow(TImageForm* window)
{
    if (QMdiArea* area = mdiArea()) area->addSubWindow(window);
    window->show();
    // Shown, the window has the place stored for picture windows, which another may have already.
    if (window->isMaximized()) return;
    const int titleHeight = window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window);
    window->move(ClearOfWindowsAt(window->pos(), OtherWindowPlaces(*window), titleHeight));
}

void TDirForm::CbmViewDblClick()
{
    const TCbmDirEntry* entry = m_cbmView->SelectedEntry();
    if (entry == nullptr) return;
    try {
        const std::vector<std::uint8_t> stream = m_cbmView->ExtractFile(entry->caption);
        std::optional<TD64OpenPlan> plan = DecideD64Open(*entry, stream);
        if (!plan) return;
        auto picture = LoadD64Picture(plan->picture, stream);
        auto pager = plan->pagesScraps ? MakeScrapPager(*picture) : nullptr;
        std::unique_ptr<TPrivateTempFile> pagingFile;
        if (pager) {
            pagingFile = PreparePagingFile(*plan, ScrapCountOf(*picture), stream);
            pager->LoadNamedStream("entry." + plan->picture.extension, stream);
        }
        TImageForm* window = NewPictureWindow(TWindowOwner::Browser);
        TImageDocument& document = window->Document();
        ShowLoadedPicture(*picture, plan->window.fileName, document);
        AnnotatePictureWindow(*window, *picture);
        document.SetPaletteMapped(plan->window.paletteMapped);
        document.SetColourCount(plan->window.colourCount);
        document.SetPictureMode(static_cast<TPictureMode>(plan->window.pictureMode));
        document.SetFormatName(plan->window.formatName);
        document.SetFileName(plan->window.fileName);
        window->setWindowTitle(CbmNameText(plan->window.caption));
        if (pager) {
            window->SetGeoPicture(std::move(pager), std::move(pagingFile));
            ShowScrapButtons();
        }
        ShowPictureWindow(window);
        window->LayOutForPicture();
        if (QMdiArea* area = window->mdiArea()) area->setActiveSubWindow(window);
    } catch (const std::exception& error) {
        ReportError(QString::fromUtf8(error.what()));
    }
}

// Preview ----------------------------------------------------------------------------------------------

void TDirForm::ShowPreview(const TGraphic* picture)
{
    if (picture == nullptr || picture->Picture().Empty()) {
        m_preview->clear();
        return;
    }
    // The picture is freed once shown: the pixmap must hold pixels of its own.
    m_preview->setPixmap(QPixmap::fromImage(ImageCopyOf(picture->Picture())));
}

// Fitted, the pane shows the whole picture and needs no scroll bars; at its own size the picture
// scrolls in the pane.
void TDirForm::FitPreviewClick()
{
    const bool fit = m_fitPreview->isChecked();
    m_preview->SetFitToPane(fit);
    const Qt::ScrollBarPolicy policy = fit ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded;
    m_previewArea->setHorizontalScrollBarPolicy(policy);
    m_previewArea->setVerticalScrollBarPolicy(policy);
}

void TDirForm::DirViewSelectItem(const QModelIndex& index)
{
    const QString path = m_fileModel->FilePath(index);
    if (!index.isValid() || QFileInfo(path).isDir()) {
        ShowPreview(nullptr);
        return;
    }
    try {
        const auto picture = PictureRegistry().LoadByName(path.toStdString());
        ShowPreview(picture.get());
    } catch (const std::exception&) {
        ShowPreview(nullptr);
    }
}

void TDirForm::CbmViewSelectItem()
{
    ShowPreview(nullptr);
    const TCbmDirEntry* entry = m_cbmView->SelectedEntry();
    if (entry == nullptr) return;
    try {
        const std::vector<std::uint8_t> stream = m_cbmView->ExtractFile(entry->caption);
        const auto choice = DecideD64Preview(*entry, stream);
        if (choice) ShowPreview(LoadD64Picture(*choice, stream).get());
    } catch (const std::exception&) {
        ShowPreview(nullptr);
    }
}

void TDirForm::ReportError(const QString& text) const
{
    if (m_reportError) m_reportError(text);
}

void TDirForm::ShowStatus(const QString& message)
{
    if (message.isEmpty())
        m_statusBar->clearMessage();
    else
        m_statusBar->showMessage(message);
}

QString TDirForm::StatusText() const { return m_statusBar->currentMessage(); }

}  // namespace velkar
