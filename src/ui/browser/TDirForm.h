#pragma once

#include "convert/OpenPicture.h"
#include "ui/TFormStorage.h"
#include "ui/WindowPlacement.h"
#include "ui/browser/TCbmFileListView.h"

#include <QList>
#include <QMdiSubWindow>
#include <QPointer>
#include <QSize>

#include <functional>
#include <memory>
#include <vector>

class QAbstractItemView;
class QAction;
class QActionGroup;
class QDialog;
class QFileSystemModel;
class QLabel;
class QLineEdit;
class QListView;
class QMenu;
class QModelIndex;
class QScrollArea;
class QSplitter;
class QStackedWidget;
class QStatusBar;
class QTreeView;
class QVBoxLayout;

namespace velkar {

class TCurrentItemInSight;
class TDirViewModel;
class TFolderRootsModel;
class TFrameControls;
class TImageForm;
class TPreviewImage;
class TThumbnailCache;
class TThumbnailDelegate;

// The window through which the user finds and opens pictures: the folder tree, the file list of
// the chosen folder (icons, list, details or thumbnails), a preview of the selected file, and in
// place of the file list the directory of a D64 image. A double click opens a picture window by
// the file's extension; the windows of the "browser" rows belong to this browser and close with it.
class TDirForm : public QMdiSubWindow {
    Q_OBJECT

public:
    explicit TDirForm(TFrameControls& frame, QWidget* parent = nullptr);
    ~TDirForm() override;

    // Opens a file as a double click does: a ".d64" (any case) shows the D64 list, every other file
    // goes through the dispatch table; the last window opened is laid out. Returns the windows.
    QList<QMdiSubWindow*> OpenFile(const QString& path);

    QString CurrentFolder() const { return m_folder; }
    void SetFolder(const QString& folder);
    bool D64ListShown() const;
    TCbmFileListView* CbmView() const { return m_cbmView; }
    QAbstractItemView* DirView() const;
    QTreeView* DirTree() const { return m_dirTree; }
    QLineEdit* PathEdit() const { return m_pathEdit; }
    TDirViewModel* FileModel() const { return m_fileModel; }
    TThumbnailCache* Thumbnails() const { return m_thumbnails; }
    TPreviewImage* PreviewImage() const { return m_preview; }
    // The line under the panels: what the last opened file was found to be when that is worth a
    // word ("not a D64 image: ..."); empty otherwise.
    QString StatusText() const;
    // Whether the preview sits in the bottom panel (the other layout puts it under the tree).
    bool PreviewAtBottom() const { return m_previewAtBottom; }
    QList<QMdiSubWindow*> OwnedWindows() const;
    QAction* FindAction(const QString& objectName) const;

    // What "Batch conversion" runs, given the folder shown; without one the button is disabled.
    void SetBatchDialog(std::function<void(const QString& folder)> showBatchDialog);
    // How open errors are reported; a message box unless replaced.
    void SetErrorReport(std::function<void(const QString&)> report) { m_reportError = std::move(report); }

    // The handlers, by the controls and events they serve.
    void DirBackClick();
    void ChangeViewClick();
    void FontBtnClick();
    void UpdateClick();
    void OptionsClick();
    void DirViewDblClick(const QModelIndex& index);
    void DirViewSelectItem(const QModelIndex& index);
    void DirTreeChange(const QModelIndex& index);
    void CbmViewDblClick();
    void CbmViewSelectItem();
    // The view style menu's item (the style and, for thumbnails, their size), and the sort menu's.
    void SetViewStyle(TListStyle style, QSize thumbnailSize = QSize());
    void SortBy(int column);

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void BuildToolBar(QVBoxLayout* layout);
    QMenu* BuildViewMenu();
    QMenu* BuildSortMenu();
    void BuildViews();
    void ListStoredControls();
    void ReadSettings();
    void WriteSettings() const;
    void ApplyDesign(bool previewAtBottom);
    void ApplyHotTracking(bool on);
    void ReapplyCheckedViewStyle();
    void HideD64List();
    void ShowFolderInCaption();
    void GoToTypedPath();
    void SelectFolderInTree();
    void TreeRowsDropped();

    TImageForm* NewPictureWindow(TWindowOwner owner);
    void ShowPictureWindow(TImageForm* window);
    TImageForm* OpenRoute(const TOpenRoute& route, const QString& path);
    void AttachScrapStepping(TImageForm& window, const TGraphic& picture, const QString& path);
    void ShowScrapButtons();
    void ShowPreview(const TGraphic* picture);
    void FitPreviewClick();
    void ReportError(const QString& text) const;
    void ShowStatus(const QString& message);

    TFrameControls& m_frame;
    QString m_folder;
    std::vector<std::string> m_formatExtensions;
    std::vector<std::string> m_formatNames;

    QSplitter* m_splitter1 = nullptr;  // tree | list
    QSplitter* m_splitter2 = nullptr;  // top | bottom panel
    QSplitter* m_splitter3 = nullptr;  // tree | preview in the left panel
    QTreeView* m_dirTree = nullptr;
    TFolderRootsModel* m_folderRoots = nullptr;  // the tree: the file system root and the home folder
    TCurrentItemInSight* m_folderInSight = nullptr;  // the tree's folder, also while its rows load
    QFileSystemModel* m_files = nullptr;
    TThumbnailCache* m_thumbnails = nullptr;
    TDirViewModel* m_fileModel = nullptr;
    TThumbnailDelegate* m_thumbnailDelegate = nullptr;
    QStackedWidget* m_listStack = nullptr;
    QListView* m_iconView = nullptr;
    QTreeView* m_detailView = nullptr;
    TCbmFileListView* m_cbmView = nullptr;
    QWidget* m_panel1 = nullptr;  // the bottom panel
    QVBoxLayout* m_panel1Layout = nullptr;
    QScrollArea* m_previewArea = nullptr;
    TPreviewImage* m_preview = nullptr;
    QAction* m_fitPreview = nullptr;  // the preview's own menu: fitted to its pane, or at its size
    QLineEdit* m_pathEdit = nullptr;      // the folder shown, and where the user types one to go to
    bool m_captionFollowsFolder = false;  // from the end of building on
    QStatusBar* m_statusBar = nullptr;
    bool m_previewAtBottom = true;
    bool m_hotTracking = false;
    bool m_treeRowsDropping = false;  // the tree's model is dropping rows: its item moves by itself
    QActionGroup* m_viewGroup = nullptr;
    QActionGroup* m_sortGroup = nullptr;
    QAction* m_fontButton = nullptr;
    QAction* m_batchButton = nullptr;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    QDialog* m_options = nullptr;
    std::function<void(const QString& folder)> m_showBatchDialog;
    std::function<void(const QString&)> m_reportError;
    QList<QPointer<QMdiSubWindow>> m_ownedWindows;
    TFormStorage m_storage;
    TAreaFitting* m_areaFitting;  // keeps the whole browser in sight in the frame
};

}  // namespace velkar
