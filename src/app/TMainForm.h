#pragma once

#include "ui/TFormStorage.h"
#include "ui/image/TFrameControls.h"
#include "ui/image/TPictureDialogs.h"
#include "ui/image/TPictureCommands.h"

#include <filesystem>
#include <functional>

#include <QMainWindow>
#include <QMap>

class QActionGroup;
class QComboBox;
class QFontComboBox;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QSlider;
class QToolBar;
class QToolButton;

namespace velkar {

class TDirForm;
class TBatchForm;
class TUpdateCheck;
struct TUpdateResult;

// The filters of the Open dialog: every picture format, D64 images, and all of them together.
QStringList PictureFileFilters();

// The frame window: it holds the browser and picture windows in an MDI area, carries the menu and
// every tool bar, and forwards each picture command to the active picture window (a child that
// implements TPictureCommands); with any other child active a command does nothing.
class TMainForm : public QMainWindow, public TFrameControls {
    Q_OBJECT

public:
    explicit TMainForm(QWidget* parent = nullptr);
    ~TMainForm() override;

    QMdiArea* MdiArea() const { return m_mdiArea; }
    TPictureCommands* ActivePictureWindow() const;

    // The controls the picture windows read and set, by their object names ("vertical", "Render2").
    QAction* FindAction(const QString& objectName) const override;
    QSlider* ScaleBar() const override { return m_scaleBar; }
    QComboBox* PaletteBox() const override { return m_paletteBox; }
    QFontComboBox* FontBox() const override { return m_fontBox; }
    QComboBox* SizeBox() const override { return m_sizeBox; }
    const QList<QToolBar*>& BandBar() const { return m_bandBar; }
    void SetBandBarEnabled(bool enabled) override;
    TPictureDialogs& PictureDialogs() override { return m_pictureDialogs; }

    // Opens a file as a double click in a browser does, through the active browser (or the first,
    // or a new one): the windows of its dispatch rows, or the D64 list for a disk image. A file that
    // cannot be opened is reported in a message box. Returns the last window opened, or nullptr.
    QMdiSubWindow* OpenPictureWindow(const std::filesystem::path& fileName);
    // A new browser showing the folder (its stored folder when empty).
    TDirForm* NewBrowser(const QString& folder = QString());
    // The batch dialog, made on first use and kept for the run.
    TBatchForm& BatchForm();
    // "New Browser": asks for a folder and opens a browser there.
    void NewBrowserClick();
    // "Open": asks for picture files and opens each as a double click in a browser does.
    void OpenBtnClick();
    // Replaces the Open dialog (tests answer it themselves): given the filters, the chosen files.
    using TAskOpenFiles = std::function<QStringList(const QStringList& filters)>;
    void SetOpenFilesQuestion(TAskOpenFiles ask) { m_askOpenFiles = std::move(ask); }

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private slots:
    void SubWindowActivated(QMdiSubWindow* window);
    void CheckForNewVersion();
    void UpdateCheckFinished(const velkar::TUpdateResult& result);
    void InfoClick();
    void FillWindowMenu();

private:
    using THandler = void (TPictureCommands::*)();

    struct TOption {
        const char* objectName;
        const char* caption;
        THandler handler;
        bool checked;
    };

    void BuildMenus();
    void BuildTopToolBar();
    void BuildBandBar();
    void BuildImageBar();
    void BuildZoomBar();
    void BuildPaletteBar();
    // Beside the palette box: a palette file (.vpl) read in as one more palette of the user's
    // settings, and the box's palette written out as one.
    void ImportPaletteClick();
    void ExportPaletteClick();
    void BuildEditBar();
    void BuildEffectsBar();
    void BuildDrawBar();
    struct TMethodMenus {
        QList<QMenu*> common;  // method, dither, strength
        QMenu* flicker;
        QMenu* fitting;
    };
    TMethodMenus BuildMethodMenus();
    // Adds the method menus to a conversion's drop-down; the flicker menu to interlaced ones only.
    void AddMethodMenus(QMenu* to, const TMethodMenus& menus, bool interlaced);
    // A titled menu of exclusive choices, the one with checkedValue checked.
    template <class TChoices, class TValue>
    QMenu* AddChoiceMenu(const QString& title, const TChoices& choices, TValue checkedValue);
    void ListStoredControls();

    QToolBar* AddBandToolBar(const QString& title);
    QAction* MakeAction(const char* objectName, const QString& hint);
    QAction* AddCommand(QToolBar* bar, const char* objectName, const QString& hint, THandler handler);
    // A command button with a drop-down menu of options that form one radio group.
    QMenu* AddDropDown(QToolBar* bar, QAction* command);
    QActionGroup* AddOptionGroup(QMenu* menu, std::initializer_list<TOption> options);
    QAction* AddCheckOption(QMenu* menu, const TOption& option);
    void ConnectCheckCommand(QAction* action, THandler handler);
    QAction* AddCheckButton(QToolBar* bar, const char* objectName, const QString& hint, THandler handler);
    void Forward(THandler handler);
    bool ConfirmClosingPictures();
    TDirForm* BrowserForOpening();
    void EditFocused(void (*edit)(QWidget*));

    QMdiArea* m_mdiArea;
    QMenu* m_windowMenu = nullptr;
    QList<QAction*> m_windowActions;
    QList<QToolBar*> m_bandBar;
    QSlider* m_scaleBar = nullptr;
    QComboBox* m_paletteBox = nullptr;
    QFontComboBox* m_fontBox = nullptr;
    QComboBox* m_sizeBox = nullptr;
    QMap<QActionGroup*, QAction*> m_lastChecked;
    QList<QAction*> m_methodActions;  // the choices of the method menus, stored with the frame
    TUpdateCheck* m_updateCheck;
    TBatchForm* m_batchForm = nullptr;  // created once, shown from every browser
    TFormStorage m_storage;
    TPictureDialogs m_pictureDialogs{*this};
    bool m_firstBrowserMade = false;
    TAskOpenFiles m_askOpenFiles;
};

}  // namespace velkar
