/*
 * Builds the application's main window around an MDI area and routes commands from its menus and
 * tool bars to the active subwindow. A picture command goes through Forward, which looks up the
 * current window as a TPictureCommands and calls the given member function on it; with no such
 * window nothing happens. The actions are children of the frame and are found again by object
 * name, which also forms their keys in the stored settings. The constructor therefore builds menus
 * and bars first, then registers the stored controls, then restores them. Files to open go through
 * a browser window, which creates the picture windows.
 */
#include "app/TMainForm.h"

#include "app/C64Fonts.h"
#include "app/MdiArrangement.h"
#include "app/TAboutBox.h"
#include "app/TUpdateCheck.h"
#include "convert/ConvertChoices.h"
#include "core/SettingsLocation.h"
#include "core/TIniFile.h"
#include "core/TPictureRegistry.h"
#include "core/VicePalette.h"
#include "ui/browser/TDirForm.h"
#include "ui/browser/TBatchForm.h"
#include "ui/image/MenuOptions.h"
#include "ui/image/PixelMenu.h"
#include "ui/image/TImageForm.h"
#include "ui/WindowPlacement.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QMimeData>
#include <QComboBox>
#include <QFontComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QSlider>
#include <QStatusBar>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>

#include <utility>
#include <vector>

namespace velkar {
namespace {

using P = TPictureCommands;

// These bounds apply to entries the settings file does not have, so a first start opens at 0,0
// with 686 by 565 pixels, as far as the visible screen allows.
constexpr int kDefaultLeft = 0;
constexpr int kDefaultTop = 0;
constexpr int kDefaultWidth = 686;
constexpr int kDefaultHeight = 565;
constexpr int kScaleBarStart = 50;
constexpr const char* kFontSizes[] = {"8", "9", "10", "11", "12", "14", "16", "18", "20",
                                      "22", "24", "26", "28", "30", "40", "50", "60", "80"};

// The frame's bounds, section Pos of the user's settings file, kept on the visible screen (a
// screen may have gone since they were stored).
QRect ReadFramePosition()
{
    const TIniFile ini(SettingsFilePath());
    const QRect stored(ini.ReadInteger("Pos", "Left", kDefaultLeft), ini.ReadInteger("Pos", "Top", kDefaultTop),
                       ini.ReadInteger("Pos", "Width", kDefaultWidth), ini.ReadInteger("Pos", "Height", kDefaultHeight));
    return KeptInside(stored, VisibleScreenArea(stored));
}

void WriteFramePosition(const QRect& position)
{
    // The section and key names must match those in ReadFramePosition, or the stored bounds are
    // lost at the next start.
    TIniFile ini(SettingsFilePath());
    ini.WriteInteger("Pos", "Top", position.top());
    ini.WriteInteger("Pos", "Left", position.left());
    ini.WriteInteger("Pos", "Width", position.width());
    ini.WriteInteger("Pos", "Height", position.height());
    ini.UpdateFile();
}

// The standard edit commands act on whatever text control has the focus.
void CutText(QWidget* widget)
{
    // None of the three classes derives from another, so at most one cast succeeds. For any other
    // widget, such as a slider, all three fail and the command does nothing. CopyText and
    // PasteText work the same way.
    if (auto* line = qobject_cast<QLineEdit*>(widget)) line->cut();
    if (auto* text = qobject_cast<QTextEdit*>(widget)) text->cut();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(widget)) plain->cut();
}
void CopyText(QWidget* widget)
{
    if (auto* line = qobject_cast<QLineEdit*>(widget)) line->copy();
    if (auto* text = qobject_cast<QTextEdit*>(widget)) text->copy();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(widget)) plain->copy();
}
void PasteText(QWidget* widget)
{
    if (auto* line = qobject_cast<QLineEdit*>(widget)) line->paste();
    if (auto* text = qobject_cast<QTextEdit*>(widget)) text->paste();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(widget)) plain->paste();
}

// Buttons that keep their places on the bar while one of them is hidden: were the next button to
// move into a hidden one's place, a second click meant for the same button would hit the other.
// The group takes no room while all of them are hidden.
void AddButtonsInTheirPlaces(QToolBar& bar, std::initializer_list<QAction*> actions)
{
    auto* group = new QWidget(&bar);
    auto* layout = new QHBoxLayout(group);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    std::vector<std::pair<QAction*, QToolButton*>> buttons;
    for (QAction* action : actions) {
        auto* button = new QToolButton(group);
        button->setDefaultAction(action);
        button->setAutoRaise(true);
        QSizePolicy policy = button->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        button->setSizePolicy(policy);
        layout->addWidget(button);
        buttons.emplace_back(action, button);
    }
    // A widget on a tool bar is shown and hidden through the action that addWidget returns, not
    // through the widget itself, so this action is kept for the follow function.
    QAction* place = bar.addWidget(group);
    const auto follow = [buttons, place] {
        bool anyShown = false;
        for (const auto& [action, button] : buttons) {
            button->setVisible(action->isVisible());
            anyShown = anyShown || action->isVisible();
        }
        place->setVisible(anyShown);
    };
    // The changed signal also comes when only the visibility of an action changes. With the group
    // as context object the connections end together with the buttons that the lambda points to.
    for (QAction* action : actions) QObject::connect(action, &QAction::changed, group, follow);
    // Actions may already be hidden when they are handed in, and no signal tells of that, so the
    // state is taken over once here.
    follow();
}

QStringList AskForPictureFiles(QWidget* parent)
{
    QFileDialog dialog(parent, "Open");
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setNameFilters(PictureFileFilters());
    // A cancelled dialog gives an empty list, which makes the caller's loop do nothing.
    if (dialog.exec() != QDialog::Accepted) return {};
    return dialog.selectedFiles();
}

}  // namespace

QStringList PictureFileFilters()
{
    QStringList patterns;
    QStringList filters;
    for (const TPictureFormat& format : PictureRegistry().Formats()) {
        const QString pattern = "*." + QString::fromStdString(format.extension);
        // Several formats may share an extension. The filter then shows the description of the
        // format registered first, and the pattern appears once in the list of all pictures.
        if (patterns.contains(pattern)) continue;
        patterns << pattern;
        filters << QString("%1 (%2)").arg(QString::fromStdString(format.description), pattern);
    }
    patterns << "*.d64";
    filters << "D64 disk images (*.d64)";
    // This entry needs the finished pattern list, so it is built last and then put in front, where
    // the dialog takes it as its first choice.
    filters.prepend(QString("All pictures (%1)").arg(patterns.join(' ')));
    filters << "All files (*)";
    return filters;
}

TMainForm::TMainForm(QWidget* parent)
    : QMainWindow(parent), m_mdiArea(new QMdiArea(this)), m_updateCheck(new TUpdateCheck(this)),
      m_storage(SettingsFilePath(), "MainForm")
{
    setObjectName("MainForm");
    setWindowTitle("Velkar (Beta)");
    m_mdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // A maximised browser stays so while a picture opens over it.
    m_mdiArea->setOption(QMdiArea::DontMaximizeSubWindowOnActivation);
    RaiseWindowsOnClick(*m_mdiArea);
    setCentralWidget(m_mdiArea);
    setAcceptDrops(true);
    statusBar();
    BuildMenus();
    BuildTopToolBar();
    BuildBandBar();
    // From here on the order matters. The controls must exist before they are listed, since they
    // are looked up by name, and must be listed before Restore can set them. The fonts are
    // installed before Restore as well, so that a stored font family is available when the font
    // box is set to it.
    ListStoredControls();
    setGeometry(ReadFramePosition());
    InstallC64Fonts(ShippedDataFolder());
    m_storage.Restore(nullptr);
    // Restore may change the checks while no picture window is active, and the toggled handlers of
    // AddOptionGroup record nothing then. The restored choices are therefore read back here;
    // without this a refused click would bring back the built-in default instead of the user's
    // stored choice.
    for (auto it = m_lastChecked.begin(); it != m_lastChecked.end(); ++it) it.value() = it.key()->checkedAction();
    // No picture window exists yet. SubWindowActivated enables the bars once one becomes active.
    SetBandBarEnabled(false);
    connect(m_mdiArea, &QMdiArea::subWindowActivated, this, &TMainForm::SubWindowActivated);
    connect(m_updateCheck, &TUpdateCheck::Finished, this, &TMainForm::UpdateCheckFinished);
}

TMainForm::~TMainForm()
{
    // The children go after this object's own part is gone; none may call back into it.
    disconnect(m_mdiArea, nullptr, this, nullptr);
    // The slider is a child widget and outlives this destructor's body. Its late events would
    // otherwise reach eventFilter, which uses members that are gone by then.
    m_scaleBar->removeEventFilter(this);
}

TPictureCommands* TMainForm::ActivePictureWindow() const
{
    // The commands may be implemented by the subwindow itself or by the widget inside it, so both
    // are tried. The result is null when no window is current or neither one implements them, and
    // callers must check for that.
    QMdiSubWindow* window = m_mdiArea->currentSubWindow();
    if (window == nullptr) return nullptr;
    if (auto* commands = dynamic_cast<TPictureCommands*>(window)) return commands;
    return dynamic_cast<TPictureCommands*>(window->widget());
}

QAction* TMainForm::FindAction(const QString& objectName) const
{
    return findChild<QAction*>(objectName);
}

void TMainForm::SetBandBarEnabled(bool enabled)
{
    // The list holds the bars made by AddBandToolBar. The top tool bar is not among them, so
    // opening files and arranging windows stay available without a picture.
    for (QToolBar* bar : m_bandBar) bar->setEnabled(enabled);
}

// Every changed picture is asked about before anything closes; one Cancel keeps the whole frame,
// and the windows already answered ask again next time.
bool TMainForm::ConfirmClosingPictures()
{
    QList<TImageForm*> confirmed;
    for (QMdiSubWindow* window : m_mdiArea->subWindowList()) {
        auto* picture = qobject_cast<TImageForm*>(window);
        if (picture == nullptr) continue;
        if (!picture->ConfirmClose()) {
            // With three changed pictures, a Cancel at the third takes back the answers given for
            // the first two. Without this they would keep their confirmation although the frame
            // stays open, and could later close without asking.
            for (TImageForm* answered : confirmed) answered->RevokeCloseConfirmation();
            return false;
        }
        confirmed << picture;
    }
    return true;
}

void TMainForm::closeEvent(QCloseEvent* event)
{
    if (!ConfirmClosingPictures()) {
        event->ignore();
        return;
    }
    // A maximised or minimised frame stores the bounds it returns to, not those of the full screen
    // or the icon. The settings are written after the questions but before the windows close, so a
    // Cancel leaves the stored ones untouched.
    WriteFramePosition(isMaximized() || isMinimized() ? normalGeometry() : geometry());
    m_storage.Save(this);
    m_mdiArea->closeAllSubWindows();
    // A subwindow that is still in the list has refused to close, and the frame then stays open
    // with it. The settings have been saved by this point and are saved again at the next attempt.
    if (!m_mdiArea->subWindowList().isEmpty()) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_scaleBar && event->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // The picture window is told of the press before the slider handles it. A right press ends
        // here, so the slider does not move its handle for it; other buttons go on to the slider
        // as usual.
        if (auto* target = ActivePictureWindow()) target->ScaleBarMouseDown(mouse->button() == Qt::RightButton);
        if (mouse->button() == Qt::RightButton) return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void TMainForm::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // A frame can be shown more than once, for example after it was hidden, and only the first
    // time adds a browser. The flag is set before NewBrowser runs, so a show event arriving
    // meanwhile cannot add a second one.
    if (m_firstBrowserMade) return;
    m_firstBrowserMade = true;
    NewBrowser();
}

TBatchForm& TMainForm::BatchForm()
{
    // The dialog is made at its first use and then kept as a child of the frame. It receives a
    // function instead of finished options, so each call reads the menus as they are at that
    // moment.
    if (m_batchForm == nullptr) m_batchForm = new TBatchForm([this] { return ConvertOptionsFromMenus(*this); }, this);
    return *m_batchForm;
}

TDirForm* TMainForm::NewBrowser(const QString& folder)
{
    auto* browser = new TDirForm(*this);
    // With no folder given, the browser keeps the one it chose itself.
    if (!folder.isEmpty()) browser->SetFolder(folder);
    // The dialog starts in the folder of the browser it is opened from.
    browser->SetBatchDialog([this](const QString& folder) {
        BatchForm().SetFolder(folder);
        BatchForm().exec();
    });
    m_mdiArea->addSubWindow(browser);
    browser->show();
    m_mdiArea->setActiveSubWindow(browser);
    return browser;
}

void TMainForm::NewBrowserClick()
{
    const QString folder = QFileDialog::getExistingDirectory(this, "New Browser");
    // A cancelled dialog returns an empty name. It must stop here, because NewBrowser would take
    // the empty name as a request for a browser without a given folder.
    if (folder.isEmpty()) return;
    NewBrowser(folder);
    setWindowTitle(folder);
}

TDirForm* TMainForm::BrowserForOpening()
{
    // The active browser is preferred, then the first one in the area's list, and a new one is
    // made only when there is none. This also lets files open after the user has closed every
    // browser.
    if (auto* active = qobject_cast<TDirForm*>(m_mdiArea->currentSubWindow())) return active;
    for (QMdiSubWindow* window : m_mdiArea->subWindowList())
        if (auto* browser = qobject_cast<TDirForm*>(window)) return browser;
    return NewBrowser();
}

QMdiSubWindow* TMainForm::OpenPictureWindow(const std::filesystem::path& fileName)
{
    // One file can lead to several windows. The last of them is returned, or null when the browser
    // opened none.
    const QList<QMdiSubWindow*> opened = BrowserForOpening()->OpenFile(QString::fromStdString(fileName.string()));
    return opened.isEmpty() ? nullptr : opened.back();
}

void TMainForm::OpenBtnClick()
{
    // When m_askOpenFiles is set, it takes the place of the file dialog and gets the same filters.
    // Either way an empty list opens nothing.
    const QStringList files = m_askOpenFiles ? m_askOpenFiles(PictureFileFilters()) : AskForPictureFiles(this);
    for (const QString& file : files) OpenPictureWindow(file.toStdString());
}

void TMainForm::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void TMainForm::dropEvent(QDropEvent* event)
{
    // A drag is accepted as soon as it carries URLs of any kind; the choice is made here, where
    // URLs that do not name a local file are passed over.
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile()) OpenPictureWindow(url.toLocalFile().toStdString());
    event->acceptProposedAction();
}

void TMainForm::SubWindowActivated(QMdiSubWindow*)
{
    // The window passed by the signal is not needed, since ActivePictureWindow asks the area
    // itself. The signal also comes with a null window when none is active any more, and the bars
    // are then disabled.
    SetBandBarEnabled(ActivePictureWindow() != nullptr);
}

void TMainForm::Forward(THandler handler)
{
    // The handler is a pointer to a member function of TPictureCommands, called on whichever
    // window is active at the time of the click. Without a picture window the command is dropped
    // silently.
    if (auto* target = ActivePictureWindow()) (target->*handler)();
}

void TMainForm::EditFocused(void (*edit)(QWidget*))
{
    if (QWidget* focused = QApplication::focusWidget()) edit(focused);
}

// Menus ------------------------------------------------------------------------------------------

void TMainForm::BuildMenus()
{
    QMenu* file = menuBar()->addMenu("&File");
    QAction* newBrowser = file->addAction("&New Browser");
    newBrowser->setObjectName("NewBrowser");
    newBrowser->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    connect(newBrowser, &QAction::triggered, this, &TMainForm::NewBrowserClick);
    // "Open" has no command of its own in the old design; here it opens picture files.
    QAction* open = file->addAction("&Open...");
    open->setObjectName("OpenBtn");
    open->setToolTip("Open");
    open->setStatusTip("Open");
    open->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    connect(open, &QAction::triggered, this, &TMainForm::OpenBtnClick);
    QAction* newVersion = file->addAction("Get new version from internet");
    connect(newVersion, &QAction::triggered, this, &TMainForm::CheckForNewVersion);
    file->addSeparator();
    QAction* exit = file->addAction("&Exit");
    exit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    connect(exit, &QAction::triggered, this, &QWidget::close);

    QMenu* edit = menuBar()->addMenu("Edit");
    QAction* cut = edit->addAction("Cut");
    cut->setShortcut(QKeySequence::Cut);
    connect(cut, &QAction::triggered, this, [this] { EditFocused(CutText); });
    QAction* copy = edit->addAction("Copy");
    copy->setShortcut(QKeySequence::Copy);
    connect(copy, &QAction::triggered, this, [this] { EditFocused(CopyText); });
    QAction* paste = edit->addAction("Paste");
    paste->setShortcut(QKeySequence::Paste);
    connect(paste, &QAction::triggered, this, [this] { EditFocused(PasteText); });

    m_windowMenu = menuBar()->addMenu("Window");
    connect(m_windowMenu, &QMenu::aboutToShow, this, &TMainForm::FillWindowMenu);
    // The arrangement commands belong to the frame: refilling the menu deletes only the entries
    // the menu made itself (the list of windows), never these.
    const auto addWindowAction = [this](const char* caption, auto arrange) {
        auto* action = new QAction(caption, this);
        m_windowMenu->addAction(action);
        connect(action, &QAction::triggered, this, [this, arrange] { arrange(*m_mdiArea); });
        m_windowActions.append(action);
    };
    addWindowAction("Cascading", Cascade);
    addWindowAction("Arrange horizontally", ArrangeHorizontally);
    addWindowAction("Arrange vertically", ArrangeVertically);
    addWindowAction("Iconize all", IconizeAll);
    addWindowAction("Arrange all", ArrangeIcons);

    QMenu* help = menuBar()->addMenu("Help");
    QAction* info = help->addAction("&Info...");
    connect(info, &QAction::triggered, this, &TMainForm::InfoClick);
}

void TMainForm::FillWindowMenu()
{
    // The menu is filled anew each time it is about to show, so titles and the check mark are
    // current and closed windows have no entry. The entries hold plain window pointers, which is
    // another reason not to keep them from one opening to the next.
    m_windowMenu->clear();
    for (QAction* action : m_windowActions) m_windowMenu->addAction(action);
    const QList<QMdiSubWindow*> windows = m_mdiArea->subWindowList();
    if (!windows.isEmpty()) m_windowMenu->addSeparator();
    for (QMdiSubWindow* window : windows) {
        QAction* entry = m_windowMenu->addAction(window->windowTitle());
        entry->setCheckable(true);
        entry->setChecked(window == m_mdiArea->currentSubWindow());
        connect(entry, &QAction::triggered, this, [this, window] { m_mdiArea->setActiveSubWindow(window); });
    }
}

void TMainForm::BuildTopToolBar()
{
    QToolBar* bar = addToolBar("Main");
    bar->setObjectName("ToolBar1");
    // These are the same actions as in the File menu, so the command, shortcut and enabled state
    // are shared. BuildMenus must have run before, or the lookup by name finds nothing.
    bar->addAction(findChild<QAction*>("NewBrowser"));
    bar->addAction(findChild<QAction*>("OpenBtn"));
    bar->addSeparator();
    QAction* cascade = MakeAction("CascadeBtn", "Cascade");
    connect(cascade, &QAction::triggered, this, [this] { Cascade(*m_mdiArea); });
    QAction* horizontal = MakeAction("TileHorBtn", "Arrange horizontally");
    connect(horizontal, &QAction::triggered, this, [this] { ArrangeHorizontally(*m_mdiArea); });
    QAction* vertical = MakeAction("TileVerBtn", "Arrange vertically");
    connect(vertical, &QAction::triggered, this, [this] { ArrangeVertically(*m_mdiArea); });
    bar->addActions({cascade, horizontal, vertical});
    bar->addSeparator();
    QAction* check = MakeAction("UpdateBtn", "Check for new versions");
    connect(check, &QAction::triggered, this, &TMainForm::CheckForNewVersion);
    bar->addAction(check);
    QAction* showToolbar = MakeAction("FloatBtn", "Show toolbar");
    showToolbar->setCheckable(true);
    showToolbar->setEnabled(false);  // nothing enables it
    bar->addAction(showToolbar);
}

// The band bar -----------------------------------------------------------------------------------

QToolBar* TMainForm::AddBandToolBar(const QString& title)
{
    QToolBar* bar = addToolBar(title);
    // The title becomes part of the object name, so "Image" gives "ImageBar". Being added to
    // m_bandBar puts the bar under SetBandBarEnabled.
    bar->setObjectName(title + "Bar");
    bar->setMovable(true);
    bar->setFloatable(true);
    m_bandBar.append(bar);
    return bar;
}

QAction* TMainForm::MakeAction(const char* objectName, const QString& hint)
{
    // The frame must be the parent, because FindAction searches its children. The object name
    // serves as the key in the stored settings too: renaming an action loses its stored state, and
    // ListStoredControls must be changed along with it.
    auto* action = new QAction(hint, this);
    action->setObjectName(objectName);
    action->setToolTip(hint);
    action->setStatusTip(hint);
    return action;
}

QAction* TMainForm::AddCommand(QToolBar* bar, const char* objectName, const QString& hint, THandler handler)
{
    QAction* action = MakeAction(objectName, hint);
    connect(action, &QAction::triggered, this, [this, handler] { Forward(handler); });
    bar->addAction(action);
    return action;
}

// A check item forwards its command; with no picture window to take it, its check flips back.
void TMainForm::ConnectCheckCommand(QAction* action, THandler handler)
{
    action->setCheckable(true);
    connect(action, &QAction::triggered, this, [this, action, handler](bool checked) {
        if (ActivePictureWindow() == nullptr) {
            // The action has already switched when triggered arrives, so the opposite of the new
            // state is the former one. setChecked does not emit triggered, so this does not call
            // the handler again.
            action->setChecked(!checked);
            return;
        }
        Forward(handler);
    });
}

QAction* TMainForm::AddCheckButton(QToolBar* bar, const char* objectName, const QString& hint, THandler handler)
{
    QAction* action = MakeAction(objectName, hint);
    ConnectCheckCommand(action, handler);
    bar->addAction(action);
    return action;
}

QMenu* TMainForm::AddDropDown(QToolBar* bar, QAction* command)
{
    auto* menu = new QMenu(this);
    command->setMenu(menu);
    // The bar has a button for the command only after the action was added to it, so AddDropDown
    // must come after that. In this mode a click on the button runs the command and its arrow
    // opens the menu.
    if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(command)))
        button->setPopupMode(QToolButton::MenuButtonPopup);
    return menu;
}

QActionGroup* TMainForm::AddOptionGroup(QMenu* menu, std::initializer_list<TOption> options)
{
    auto* group = new QActionGroup(this);
    group->setExclusive(true);
    // The null entry stands for a group without a choice so far. It also registers the group for
    // the loop in the constructor that reads the restored choices.
    m_lastChecked.insert(group, nullptr);
    for (const TOption& option : options) {
        QAction* action = MakeAction(option.objectName, option.caption);
        action->setCheckable(true);
        action->setChecked(option.checked);
        group->addAction(action);
        menu->addAction(action);
        if (option.checked) m_lastChecked[group] = action;
        const THandler handler = option.handler;
        // An option only checks itself, and only while a picture window takes it; otherwise the
        // group's former choice comes back.
        connect(action, &QAction::triggered, this, [this, group, action, handler] {
            if (ActivePictureWindow() == nullptr) {
                // The click has already checked the new option by now. Checking the former one
                // makes the exclusive group uncheck the new one; with Resize current, a refused
                // click on Select area ends with Resize checked again. A group that had no choice
                // yet goes back to none.
                if (QAction* former = m_lastChecked.value(group))
                    former->setChecked(true);
                else
                    action->setChecked(false);
                return;
            }
            m_lastChecked[group] = action;
            if (handler != nullptr) Forward(handler);
        });
        // A picture window may set a choice itself; that choice is then the one to come back to.
        connect(action, &QAction::toggled, this, [this, group, action](bool on) {
            // A click emits toggled before triggered. Without a picture window nothing may be
            // recorded here, or the refused option would count as the former choice and the
            // triggered handler could not go back. The uncheck of the old option, which arrives
            // with on false, is ignored.
            if (on && ActivePictureWindow() != nullptr) m_lastChecked[group] = action;
        });
    }
    return group;
}

QAction* TMainForm::AddCheckOption(QMenu* menu, const TOption& option)
{
    QAction* action = MakeAction(option.objectName, option.caption);
    action->setChecked(option.checked);
    ConnectCheckCommand(action, option.handler);
    menu->addAction(action);
    return action;
}

void TMainForm::BuildBandBar()
{
    // Three rows under the top tool bar, so that every control shows on a desktop 1280 pixels
    // wide instead of hiding behind the bars' overflow buttons.
    addToolBarBreak();
    BuildImageBar();
    BuildZoomBar();
    BuildPaletteBar();
    addToolBarBreak();
    BuildEditBar();
    addToolBarBreak();
    BuildEffectsBar();
    BuildDrawBar();
}

void TMainForm::BuildImageBar()
{
    QToolBar* bar = AddBandToolBar("Image");
    QAction* save = AddCommand(bar, "SaveBtn", "Save", &P::SaveBtnClick);
    save->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    AddOptionGroup(AddDropDown(bar, save), {{"Resize1", "Resize", &P::Resize1Click, true},
                                            {"Selectarea1", "Select area", &P::Selectarea1Click, false}});
    QAction* down = MakeAction("DownBtn", "One scrap down");
    connect(down, &QAction::triggered, this, [this] { Forward(&P::DownBtnClick); });
    QAction* up = MakeAction("UpBtn", "One scrap up");
    connect(up, &QAction::triggered, this, [this] { Forward(&P::UpBtnClick); });
    // Both actions start hidden, so the group made from them below takes no room on the bar until
    // one is shown.
    down->setVisible(false);
    up->setVisible(false);
    AddButtonsInTheirPlaces(*bar, {down, up});
}

void TMainForm::BuildZoomBar()
{
    QToolBar* bar = AddBandToolBar("Zoom");
    AddCheckButton(bar, "ZoomBtn", "Show magnifying glass", &P::ZoomBtnClick);
    constexpr const char* kFlickerHint =
        "Show the two frames of an interlaced picture in turn, 50 a second, as the C64 does";
    QAction* flicker = AddCheckButton(bar, "FlickerBtn", kFlickerHint, &P::FlickerBtnClick);
    flicker->setText("Interlace flicker");
    m_scaleBar = new QSlider(Qt::Horizontal, this);
    m_scaleBar->setObjectName("ScaleBar");
    m_scaleBar->setRange(0, 100);
    m_scaleBar->setValue(kScaleBarStart);
    m_scaleBar->setFixedWidth(120);
    m_scaleBar->setToolTip("Magnify (right click for orig. size)");
    m_scaleBar->setStatusTip("Magnify (right click for orig. size)");
    m_scaleBar->installEventFilter(this);
    // The handler gets no value, so the picture window has to read the slider itself. The
    // connection follows setValue, so setting the start position forwards nothing.
    connect(m_scaleBar, &QSlider::valueChanged, this, [this] { Forward(&P::ScaleBarChange); });
    bar->addWidget(m_scaleBar);
}

void TMainForm::BuildPaletteBar()
{
    QToolBar* bar = AddBandToolBar("Palette");
    m_paletteBox = new QComboBox(this);
    m_paletteBox->setObjectName("PaletteBox");
    m_paletteBox->addItems({"aus der Ini1", "aus der Ini2"});  // the picture windows fill it from velkar.ini
    m_paletteBox->setMinimumContentsLength(16);
    m_paletteBox->setToolTip("Select palette");
    m_paletteBox->setStatusTip("Select palette");
    // The activated signal comes when the user picks an entry, not when code fills the box or sets
    // its index. Code that changes the palette must forward the command itself, as
    // ImportPaletteClick does.
    connect(m_paletteBox, &QComboBox::activated, this, [this] { Forward(&P::PaletteBoxChange); });
    bar->addWidget(m_paletteBox);
    QAction* import = MakeAction("ImportPaletteBtn", "Import palette...");
    connect(import, &QAction::triggered, this, &TMainForm::ImportPaletteClick);
    bar->addAction(import);
    QAction* exportAction = MakeAction("ExportPaletteBtn", "Export palette...");
    connect(exportAction, &QAction::triggered, this, &TMainForm::ExportPaletteClick);
    bar->addAction(exportAction);
}

void TMainForm::ImportPaletteClick()
{
    const QString file = QFileDialog::getOpenFileName(this, "Import palette", {}, "VICE palettes (*.vpl);;All files (*)");
    if (file.isEmpty()) return;
    try {
        const std::filesystem::path path = file.toStdString();
        // The import runs before the box is cleared, so when it throws, the list and the current
        // choice stay as they were and the user sees the message.
        const int number = ImportVicePalette(path, SettingsFilePath());
        // The box is filled again from the settings; choosing the new palette shows the active
        // picture in it.
        m_paletteBox->clear();
        for (const std::string& name : ReadPaletteNames(TIniFile(SettingsFilePath())))
            m_paletteBox->addItem(QString::fromStdString(name));
        // Palette numbers start at 1 and box entries at 0, so palette 3 is entry 2. Setting the
        // index does not emit activated, hence the explicit Forward after it.
        m_paletteBox->setCurrentIndex(number - 1);
        Forward(&P::PaletteBoxChange);
    } catch (const std::exception& error) {
        QMessageBox::warning(this, "Velkar", QString::fromStdString(error.what()));
    }
}

void TMainForm::ExportPaletteClick()
{
    const QString file = QFileDialog::getSaveFileName(this, "Export palette", m_paletteBox->currentText() + ".vpl",
                                                      "VICE palettes (*.vpl)");
    if (file.isEmpty()) return;
    try {
        // The entry index is turned back into a palette number, so the first entry, index 0,
        // exports palette 1. An exception is shown as a message here, as it must not pass out of
        // the slot into Qt's event loop.
        ExportVicePalette(SettingsFilePath(), m_paletteBox->currentIndex() + 1, file.toStdString());
    } catch (const std::exception& error) {
        QMessageBox::warning(this, "Velkar", QString::fromStdString(error.what()));
    }
}

void TMainForm::BuildEditBar()
{
    QToolBar* bar = AddBandToolBar("Edit");
    QAction* ifli = AddCommand(bar, "Btn136Col", "136 colors (IFLI)", &P::Btn136ColClick);
    QMenu* render = AddDropDown(bar, ifli);
    AddOptionGroup(render, {{"Render1", "Render 16", &P::Render1Click, false},
                            {"Render2", "Render 136", &P::Render2Click, true}});
    QAction* mci = AddCommand(bar, "ColMCIBtn", "136 colors (MCI)", &P::ColMCIBtnClick);
    QAction* godot = AddCommand(bar, "Btn16Col", "16 colors (GoDot)", &P::Btn16ColClick);
    QAction* fli = AddCommand(bar, "BtnFliCol", "16 colors (Multicolor-FLI)", &P::BtnFliColClick);
    QAction* multicolour = AddCommand(bar, "BtnMcCol", "16 colors (Multicolor)", &P::BtnMcColClick);
    QMenu* dither = AddDropDown(bar, multicolour);
    // The second option has no handler: choosing it sets the check but forwards nothing. The
    // commands lie in the submenu added below, on its two pixel options.
    QActionGroup* ditherGroup = AddOptionGroup(dither, {{"Ditherto16colors1", "Dither to 16 colors", &P::Ditherto16colors1Click, true},
                                                        {"Ditherto256colors1", "Dither to 256 colors", nullptr, false}});
    auto* pixels = new QMenu(this);
    // The submenu goes to the last action of the group, which is the 256 colour option. An option
    // added after that one would take the submenu over. Neither pixel option starts checked, so
    // this group has no former choice at first.
    ditherGroup->actions().last()->setMenu(pixels);
    AddOptionGroup(pixels, {{"Onsinglepixels1", "On single pixels", &P::Onsinglepixels1Click, false},
                            {"Ondoublepixels1", "On double pixels", &P::Ondoublepixels1Click, false}});
    QAction* twoColours = AddCommand(bar, "Btn2Col", "Two colors", &P::Btn2ColClick);
    QMenu* pairs = AddDropDown(bar, twoColours);
    AddOptionGroup(pairs, {{"ca", "black/white", &P::caClick, true},
                           {"cb", "blue/white", &P::cbClick, false},
                           {"cc", "red/white", &P::ccClick, false}});
    QAction* grey = AddCommand(bar, "BtnGrey", "Grayscale", &P::BtnGreyClick);
    // The method menus: the multicolour and two-colour drop-downs carry them below their options,
    // and the other conversions the method applies to show them in drop-downs of their own. The
    // flicker allowance only concerns the two interlaced conversions, so only they show it.
    const TMethodMenus methodMenus = BuildMethodMenus();
    for (QMenu* menu : {dither, pairs}) {
        menu->addSeparator();
        AddMethodMenus(menu, methodMenus, false);
    }
    for (QAction* conversion : {godot, fli, grey}) AddMethodMenus(AddDropDown(bar, conversion), methodMenus, false);
    AddMethodMenus(AddDropDown(bar, mci), methodMenus, true);
    render->addSeparator();
    AddMethodMenus(render, methodMenus, true);
    QAction* undo = AddCommand(bar, "UndoBtn", "Undo", &P::UndoBtnClick);
    undo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    // Undo and redo start disabled, apart from the bar's own state, because there is no step to
    // take back or repeat yet.
    undo->setEnabled(false);
    AddUndoStepsItem(AddDropDown(bar, undo), this);
    QAction* redo = AddCommand(bar, "RedoBtn", "Redo", &P::RedoBtnClick);
    redo->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    redo->setEnabled(false);
}

template <class TChoices, class TValue>
QMenu* TMainForm::AddChoiceMenu(const QString& title, const TChoices& choices, TValue checkedValue)
{
    auto* menu = new QMenu(title, this);
    auto* group = new QActionGroup(this);
    group->setExclusive(true);
    // A choice table needs the fields objectName, caption and value. The action whose value equals
    // checkedValue starts checked; if no value matches, none does. No command is connected, so the
    // check itself is the setting.
    for (const auto& choice : choices) {
        QAction* action = MakeAction(choice.objectName, choice.caption);
        action->setCheckable(true);
        action->setChecked(choice.value == checkedValue);
        group->addAction(action);
        menu->addAction(action);
        // ListStoredControls goes through this list, so a choice added to one of the tables is
        // stored without a further change there.
        m_methodActions << action;
    }
    return menu;
}

// The conversion method, the perceptual method's dither and strength, and the fitting of a
// picture saved to the screen's size: frame-wide choices that every picture window and the batch
// dialog read, so they check themselves whether or not a picture window is active.
TMainForm::TMethodMenus TMainForm::BuildMethodMenus()
{
    // The braces fill TMethodMenus in the order of its fields: the three common menus first, then
    // flicker, then fitting. Reordering the fields of that type would swap menus here without an
    // error, as they all have the same pointer type.
    return {{AddChoiceMenu("Method", kMethodChoices, TConvertMethod::Classic),
             AddChoiceMenu("Perceptual dither", kDitherChoices, TDitherMethod::FloydSteinberg),
             AddChoiceMenu("Dither strength", kStrengthChoices, 100)},
            AddChoiceMenu("Flicker", kFlickerChoices, kDefaultFlicker),
            AddChoiceMenu("Fitting", kFitChoices, TPictureFit::Stretch)};
}

void TMainForm::AddMethodMenus(QMenu* to, const TMethodMenus& menus, bool interlaced)
{
    // addMenu does not take ownership. The menus belong to the frame, so they can sit in several
    // drop-downs and do not go away with one of them.
    for (QMenu* menu : menus.common) to->addMenu(menu);
    if (interlaced) to->addMenu(menus.flicker);
    to->addMenu(menus.fitting);
}

void TMainForm::BuildEffectsBar()
{
    QToolBar* bar = AddBandToolBar("Effects");
    AddCommand(bar, "ResizeBtn", "Resize", &P::ResizeBtnClick);
    QAction* mirror = AddCommand(bar, "MirrorBtn", "Mirror", &P::MirrorBtnClick);
    AddOptionGroup(AddDropDown(bar, mirror), {{"vertical", "vertical", &P::verticalClick, true},
                                              {"horizontal", "horizontal", &P::horizontalClick, false}});
    QAction* rotate = AddCommand(bar, "RotBtn", "Rotate", &P::RotBtnClick);
    AddOptionGroup(AddDropDown(bar, rotate),
                   {{"ScaleRot", "Scale rotated picture into image", &P::ScaleRotClick, false},
                    {"ResizeRot", "Resize image to hold rotated picture", &P::ResizeRotClick, false},
                    {"CutRot", "Cut rotated picture into image", &P::CutRotClick, true}});
    AddCommand(bar, "LumiBtn", "brightness, contrast, gamma", &P::LumiBtnClick);
    AddCommand(bar, "EffectBtn", "Create effects", &P::EffectBtnClick);
}

void TMainForm::BuildDrawBar()
{
    QToolBar* bar = AddBandToolBar("Draw");
    // This action has no command of its own. The button is switched to InstantPopup below,
    // replacing the split button that AddDropDown sets, so a click anywhere on it opens the tool
    // menu.
    QAction* draw = MakeAction("DrawBtn", "Draw");
    bar->addAction(draw);
    QMenu* tools = AddDropDown(bar, draw);
    if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(draw)))
        button->setPopupMode(QToolButton::InstantPopup);
    AddOptionGroup(tools, {{"Pen", "Pen", &P::PenClick, false},
                           {"Line", "Line", &P::LineClick, false},
                           {"Square", "Square", &P::SquareClick, false},
                           {"Ellipse", "Ellipse", &P::EllipseClick, false},
                           {"Text", "Text", &P::TextClick, false},
                           {"Fill", "Fill", &P::FillClick, false},
                           {"Spray", "Spray", &P::SprayClick, false},
                           {"Stopdrawing", "Stop drawing", &P::StopdrawingClick, true}});
    tools->addSeparator();
    AddCheckOption(tools, {"FillShape", "Fill shape", &P::FillShapeClick, false});
    AddPixelPaintingItems(tools, this);
    AddCommand(bar, "ColBtn", "Change draw color", &P::ColBtnClick);
    AddCheckButton(bar, "RasterBtn", "Switch raster", &P::RasterBtnClick);
    m_fontBox = new QFontComboBox(this);
    m_fontBox->setObjectName("FontBox");
    // This is the font for a start without a stored one; Restore replaces it with the stored
    // family. Unlike the palette box, the font and size boxes forward nothing when they change.
    m_fontBox->setCurrentFont(QFont("Amaze"));
    m_fontBox->setToolTip("Fontname");
    m_fontBox->setStatusTip("Fontname");
    bar->addWidget(m_fontBox);
    m_sizeBox = new QComboBox(this);
    m_sizeBox->setObjectName("SizeBox");
    // The user can type a size that is not in the list. The box is therefore stored by its text,
    // not by an index.
    m_sizeBox->setEditable(true);
    for (const char* size : kFontSizes) m_sizeBox->addItem(size);
    m_sizeBox->setToolTip("Fontsize");
    m_sizeBox->setStatusTip("Fontsize");
    bar->addWidget(m_sizeBox);
}

// The check states and control values the frame keeps in its MainForm section.
void TMainForm::ListStoredControls()
{
    // Each name must match the object name given to the action, or FindAction returns null for it.
    // The key is the name with a suffix, such as "Pen.Checked"; the buttons further down use
    // ".Down" instead.
    for (const char* name : {"ca", "cb", "cc", "CutRot", "Ditherto16colors1", "Ditherto256colors1", "Ellipse", "Fill",
                             "FillShape", "horizontal", "Line", "Ondoublepixels1", "Onsinglepixels1", "Pen", "Render1",
                             "Render2", "ResizeRot", "ScaleRot", "Selectarea1", "Spray", "Square", "Stopdrawing",
                             "Text", "vertical"})
        m_storage.AddChecked(std::string(name) + ".Checked", FindAction(name));
    for (QAction* action : m_methodActions) m_storage.AddChecked(action->objectName().toStdString() + ".Checked", action);
    for (const char* name : {"FlickerBtn", "FloatBtn", "RasterBtn", "ZoomBtn"})
        m_storage.AddChecked(std::string(name) + ".Down", FindAction(name));
    m_storage.AddValue(
        "FontBox.FontName", [this] { return m_fontBox->currentFont().family(); },
        [this](const QString& family) { m_fontBox->setCurrentFont(QFont(family)); });
    for (const char* name : kStoredPixelItems) m_storage.AddChecked(std::string(name) + ".Checked", FindAction(name));
    // The number of steps is stored as text through a pair of functions. Each looks the action up
    // when it is called. On restoring, toInt turns text that is not a number into 0, and
    // SetUndoSteps gets that value.
    m_storage.AddValue(
        "UndoSteps.Value", [this] { return QString::number(UndoStepsOf(*FindAction(kUndoStepsItem))); },
        [this](const QString& steps) { SetUndoSteps(*FindAction(kUndoStepsItem), steps.toInt()); });
    m_storage.AddText("PaletteBox.Text", m_paletteBox);
    m_storage.AddText("SizeBox.Text", m_sizeBox);
}

// Frame commands ---------------------------------------------------------------------------------

void TMainForm::CheckForNewVersion()
{
    // Start shows no result here. The outcome comes back through the Finished signal, which the
    // constructor connected to UpdateCheckFinished.
    m_updateCheck->Start(ReadUpdateAddress());
}

void TMainForm::UpdateCheckFinished(const TUpdateResult& result)
{
    QMessageBox box(this);
    box.setWindowTitle("Velkar");
    box.setTextFormat(Qt::RichText);
    // With rich text and this interaction the user can follow links in the message and select its
    // text. A failed check shows the warning icon, any other outcome the information icon.
    box.setTextInteractionFlags(Qt::TextBrowserInteraction);
    box.setText(UpdateMessage(result));
    box.setIcon(result.outcome == TUpdateOutcome::Failed ? QMessageBox::Warning : QMessageBox::Information);
    box.exec();
}

void TMainForm::InfoClick()
{
    TAboutBox about(this);
    about.exec();
}

}  // namespace velkar
