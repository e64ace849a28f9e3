/*
 * Runs the batch conversion dialog: a folder tree picks the folder shown in a file view, the
 * buttons carry files from there into m_fileList, and StartClick gathers the controls into one
 * settings value for RunBatch. The run happens on the GUI thread; its callbacks handle Qt's events
 * so that the window stays alive and Cancel can set m_cancelRequested, while m_running keeps a
 * second run and closing out. Construction builds the controls, lists the stored ones and only
 * then restores their values. Each showing through exec reads the formats again and starts with an
 * empty file list.
 */
#include "ui/browser/TBatchForm.h"

#include "convert/ConvertChoices.h"
#include "convert/SavePicture.h"
#include "ui/TCurrentItemInSight.h"
#include "ui/browser/DesktopFileIcons.h"
#include "convert/SelectionFile.h"
#include "convert/TBatchRun.h"
#include "core/SettingsFormats.h"
#include "core/SettingsLocation.h"
#include "core/TIniFile.h"
#include "prg/DiskImages.h"
#include "prg/PrgSave.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

namespace velkar {
namespace {

// Name filters of the file view. The model matches them without regard to case, as its filter
// lacks QDir::CaseSensitive, so "*.d64" also shows "GAME.D64".
constexpr const char* kFixedPatterns[] = {
    "*.4bt", "*.clp", "*.mci", "*.drl", "*.fp2", "*.fun", "*.gun", "*.afl", "*.afli", "*.bfl", "*.bfli",
    "*.geo", "*.d64", "*.ami", "*.bml", "*.hfc", "*.fli", "*.eci", "*.ecp", "*.gif", "*.bmp", "*.jpg",
    "*.png", "*.tif", "*.tiff", "*.tga", "*.pcx", "*.pcd", "*.ppm", "*.cut", "*.psd", "*.pdd", "*.psp",
    "*.bs", "*.gb", "*.pg", "*.psa", "*.psb", "*.ps", "*.pm", "*.vbm", "*.eps", "*.fgm"};
constexpr const char* kSelectionFilter = "Selections (*.sel)";

QString CaptionFor(int count)
{
    return QString("Batch conversion (%1 files selected)").arg(count);
}

// A box listing the choices by caption in the table's order, the one of value current shown.
template <class TChoices, class TValue>
QComboBox* ChoiceBox(const TChoices& choices, const char* objectName, TValue current, QWidget* parent)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(objectName);
    for (const auto& choice : choices) {
        box->addItem(choice.caption);
        // The item just added has index count - 1. When no value matches, the first item stays
        // current, since Qt selects index 0 when an empty box gets its first item.
        if (choice.value == current) box->setCurrentIndex(box->count() - 1);
    }
    return box;
}

template <class TChoices>
auto ChosenValue(const TChoices& choices, const QComboBox* box)
{
    // A box without a current item gives -1, which the clamp turns into the first choice. choices
    // must not be empty, or the upper bound falls below the lower one.
    const int index = std::clamp(box->currentIndex(), 0, static_cast<int>(choices.size()) - 1);
    return choices[static_cast<std::size_t>(index)].value;
}

QPushButton* ButtonWithHint(const QString& text, const QString& hint, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setToolTip(hint);
    button->setStatusTip(hint);
    return button;
}

}  // namespace

// The order matters: ListStoredControls hands the control pointers to m_storage, so they must
// exist by then, and Restore comes last because it writes into the listed controls. The options
// function is not called here but by RunOptions at each start, so a run uses what it returns at
// that moment.
TBatchForm::TBatchForm(std::function<TConvertOptions()> options, QWidget* parent)
    : QDialog(parent), m_options(std::move(options)), m_storage(SettingsFilePath(), "BatchForm")
{
    setObjectName("BatchForm");
    setWindowTitle(CaptionFor(0));
    resize(624, 558);
    BuildControls();
    ListStoredControls();
    const TIniFile ini(SettingsFilePath());
    QString start = QString::fromStdString(ini.ReadString("Pos", "SaveDir", ""));
    if (start.isEmpty() || !QDir(start).exists()) start = QString::fromStdString(ExecutableFolder().string());
    SetFolder(start);
    m_storage.Restore(this);
}

TBatchForm::~TBatchForm() = default;

void TBatchForm::BuildControls()
{
    m_folders = new QFileSystemModel(this);
    UseDesktopFileIcons(*m_folders);
    m_folders->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Hidden);
    m_folders->setRootPath("/");
    m_selTree = new QTreeView(this);
    m_selTree->setObjectName("SelTree");
    m_selTree->setModel(m_folders);
    for (int column = 1; column < m_folders->columnCount(); ++column) m_selTree->hideColumn(column);
    m_selTree->setHeaderHidden(true);

    // A model of its own, because a filter holds for a whole model: this one passes files only,
    // the tree's folders only.
    m_files = new QFileSystemModel(this);
    UseDesktopFileIcons(*m_files);
    m_files->setFilter(QDir::Files | QDir::Hidden);
    // Files that match no pattern are left out. By default the model would show them greyed, and
    // AddAllClick, which takes every row, would add them.
    m_files->setNameFilterDisables(false);
    m_selView = new QListView(this);
    m_selView->setObjectName("SelView");
    m_selView->setModel(m_files);
    m_selView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The list follows the tree's current folder, whether clicked or reached with the keys.
    connect(m_selTree->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& index) { ListFolder(m_folders->filePath(index)); });
    // Created after setModel, since it connects to the model the tree has at this moment; the
    // selection model used above also belongs to that model.
    m_folderInSight = new TCurrentItemInSight(*m_selTree);

    m_fileList = new QListWidget(this);
    m_fileList->setObjectName("FileList");
    m_fileList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_log = new QPlainTextEdit(this);
    m_log->setReadOnly(true);
    m_log->hide();

    auto* clear = ButtonWithHint("<<", "Clear list", this);
    auto* remove = ButtonWithHint("<", "Remove selected", this);
    auto* add = ButtonWithHint(">", "Add selected", this);
    auto* addAll = ButtonWithHint(">>", "Add all", this);
    auto* load = ButtonWithHint("Load", "Load selection", this);
    auto* save = ButtonWithHint("Save", "Save selection", this);
    connect(clear, &QPushButton::clicked, this, &TBatchForm::ClearListClick);
    connect(remove, &QPushButton::clicked, this, &TBatchForm::RemoveSelectedClick);
    connect(add, &QPushButton::clicked, this, &TBatchForm::AddSelectedClick);
    connect(addAll, &QPushButton::clicked, this, &TBatchForm::AddAllClick);
    connect(load, &QPushButton::clicked, this, &TBatchForm::LoadSelectionClick);
    connect(save, &QPushButton::clicked, this, &TBatchForm::SaveSelectionClick);
    auto* buttons = new QVBoxLayout;
    buttons->addStretch();
    for (QPushButton* button : {clear, remove, add, addAll, load, save}) buttons->addWidget(button);
    buttons->addStretch();

    auto* right = new QVBoxLayout;
    right->addWidget(m_fileList, 1);
    right->addWidget(m_log, 1);
    auto* lists = new QHBoxLayout;
    lists->addWidget(m_selTree, 2);
    lists->addWidget(m_selView, 2);
    lists->addLayout(buttons);
    lists->addLayout(right, 3);

    m_outputEdit = new QLineEdit(this);
    m_outputEdit->setObjectName("OutputEdit");
    auto* browse = new QPushButton("...", this);
    connect(browse, &QPushButton::clicked, this, [this] {
        const QString folder = QFileDialog::getExistingDirectory(this, "Output directory:", m_outputEdit->text());
        if (!folder.isEmpty()) m_outputEdit->setText(folder);
    });
    m_formatEdit = new QComboBox(this);
    m_formatEdit->setObjectName("FormatEdit");
    m_quiet = new QCheckBox("quiet", this);
    m_quiet->setObjectName("quiet");
    m_overwrite = new QCheckBox("overwrite", this);
    m_overwrite->setObjectName("overwrite");
    m_overwrite->setChecked(true);
    m_start = new QPushButton("Start", this);
    m_start->setDefault(true);
    auto* cancel = new QPushButton("Cancel", this);
    connect(m_start, &QPushButton::clicked, this, &TBatchForm::StartClick);
    connect(cancel, &QPushButton::clicked, this, &TBatchForm::reject);

    auto* output = new QGridLayout;
    output->addWidget(new QLabel("Output directory:", this), 0, 0);
    output->addWidget(m_outputEdit, 0, 1);
    output->addWidget(browse, 0, 2);
    output->addWidget(new QLabel("Output format:", this), 1, 0);
    output->addWidget(m_formatEdit, 1, 1, 1, 2);
    auto* checks = new QHBoxLayout;
    checks->addWidget(m_quiet);
    checks->addWidget(m_overwrite);
    checks->addStretch();
    checks->addWidget(m_start);
    checks->addWidget(cancel);
    output->addWidget(new QLabel("Method:", this), 2, 0);
    output->addLayout(BuildMethodRow(), 2, 1, 1, 2);
    output->addLayout(checks, 3, 0, 1, 3);

    QGroupBox* gallery = BuildGalleryPanel();

    m_progress = new QProgressBar(this);
    m_progress->setRange(0, 100);
    m_progress->setValue(0);

    auto* bottom = new QHBoxLayout;
    bottom->addLayout(output, 1);
    bottom->addWidget(gallery, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(lists, 1);
    layout->addLayout(bottom);
    layout->addWidget(m_progress);
}

// The conversion method of the run, with the perceptual method's dither, strength and flicker
// allowance (of the interlaced formats) and the fitting of pictures that are not of the screen's size.
QHBoxLayout* TBatchForm::BuildMethodRow()
{
    m_methodBox = ChoiceBox(kMethodChoices, "MethodBox", TConvertMethod::Classic, this);
    m_ditherBox = ChoiceBox(kDitherChoices, "DitherBox", TDitherMethod::FloydSteinberg, this);
    m_strengthEdit = new QSpinBox(this);
    m_strengthEdit->setObjectName("StrengthEdit");
    m_strengthEdit->setRange(0, 100);
    m_strengthEdit->setValue(100);
    m_strengthEdit->setSuffix(" %");
    m_strengthEdit->setToolTip("Dither strength");
    m_flickerBox = ChoiceBox(kFlickerChoices, "FlickerBox", kDefaultFlicker, this);
    m_flickerBox->setToolTip("Flicker");
    m_fitBox = ChoiceBox(kFitChoices, "FitBox", TPictureFit::Stretch, this);
    const auto enablePerceptual = [this] {
        const bool perceptual = ChosenValue(kMethodChoices, m_methodBox) == TConvertMethod::Perceptual;
        m_ditherBox->setEnabled(perceptual);
        m_strengthEdit->setEnabled(perceptual);
        m_flickerBox->setEnabled(perceptual);
    };
    connect(m_methodBox, &QComboBox::currentIndexChanged, this, enablePerceptual);
    enablePerceptual();
    auto* row = new QHBoxLayout;
    for (QWidget* control : std::initializer_list<QWidget*>{m_methodBox, m_ditherBox, m_strengthEdit, m_flickerBox, m_fitBox})
        row->addWidget(control);
    return row;
}

// Starts from what m_options supplies, or from the defaults when no function was given, and
// overwrites the five choices this dialog has itself. All other fields keep the supplied values.
// Dither, strength and flicker are set for every method, even while their controls are greyed.
TConvertOptions TBatchForm::RunOptions() const
{
    TConvertOptions options = m_options ? m_options() : TConvertOptions{};
    options.method = ChosenValue(kMethodChoices, m_methodBox);
    options.ditherMethod = ChosenValue(kDitherChoices, m_ditherBox);
    options.ditherStrength = m_strengthEdit->value();
    options.flicker = ChosenValue(kFlickerChoices, m_flickerBox);
    options.fit = ChosenValue(kFitChoices, m_fitBox);
    return options;
}

QGroupBox* TBatchForm::BuildGalleryPanel()
{
    auto* gallery = new QGroupBox(this);
    const auto check = [gallery](const char* text, const char* name) {
        auto* box = new QCheckBox(text, gallery);
        box->setObjectName(name);
        return box;
    };
    const auto spin = [gallery](int minimum, int maximum, int value, const char* name) {
        auto* box = new QSpinBox(gallery);
        box->setObjectName(name);
        box->setRange(minimum, maximum);
        box->setValue(value);
        return box;
    };
    m_createHtml = check("create HTML", "CreateHTML");
    m_gifPreview = check("... with GIF previews", "GifPreview");
    m_gifPreview->setChecked(true);
    m_xedit = spin(kGalleryMinColumns, kGalleryMaxColumns, 5, "xedit");
    m_yedit = spin(kGalleryMinRows, kGalleryMaxRows, 10, "yedit");
    m_fileCheck = check("filename", "FileCheck");
    m_sizeCheck = check("size", "SizeCheck");
    m_titleEdit = new QLineEdit(gallery);
    m_titleEdit->setObjectName("TitleEdit");
    m_bgPicEdit = new QLineEdit(gallery);
    m_bgPicEdit->setObjectName("BGPicEdit");
    auto* browseBackground = new QPushButton("...", gallery);
    connect(browseBackground, &QPushButton::clicked, this, [this] {
        const QString file = QFileDialog::getOpenFileName(this, "background (gif/jpg):", m_bgPicEdit->text(),
                                                          "GIF-files (*.gif);;JPEG-Giles (*.jpg)");
        if (!file.isEmpty()) m_bgPicEdit->setText(file);
    });
    m_useEmbed = check("use \"embed\" tag", "UseEmbed");
    m_copyC64 = check("copy c64 files", "CopyC64");
    // Nothing here uploads anywhere; the box stays for the settings it is stored in.
    m_uploadCheck = check("upload to web", "UploadCheck");
    m_uploadCheck->setEnabled(false);
    m_uploadCheck->setToolTip("Not available");
    m_uploadCheck->setStatusTip("Not available");

    auto* layout = new QGridLayout(gallery);
    layout->addWidget(m_createHtml, 0, 0);
    layout->addWidget(m_gifPreview, 0, 1, 1, 3);
    layout->addWidget(new QLabel("tablewidth:", gallery), 1, 0);
    layout->addWidget(m_xedit, 1, 1);
    layout->addWidget(new QLabel("tableheight:", gallery), 1, 2);
    layout->addWidget(m_yedit, 1, 3);
    layout->addWidget(m_fileCheck, 2, 0);
    layout->addWidget(m_sizeCheck, 2, 1);
    layout->addWidget(new QLabel("title:", gallery), 3, 0);
    layout->addWidget(m_titleEdit, 3, 1, 1, 3);
    layout->addWidget(new QLabel("background (gif/jpg):", gallery), 4, 0);
    layout->addWidget(m_bgPicEdit, 4, 1, 1, 2);
    layout->addWidget(browseBackground, 4, 3);
    layout->addWidget(m_useEmbed, 5, 0);
    layout->addWidget(m_copyC64, 5, 1);
    layout->addWidget(m_uploadCheck, 5, 2, 1, 2);

    // The gallery's own controls matter only while a gallery is made.
    const auto enableGalleryControls = [this, gallery, browseBackground](bool on) {
        // findChildren goes through labels and nested widgets as well. m_createHtml is left out so
        // that it can be switched on again, m_uploadCheck because it must stay disabled.
        for (QWidget* control : gallery->findChildren<QWidget*>())
            if (control != m_createHtml && control != m_uploadCheck) control->setEnabled(on);
        browseBackground->setEnabled(on);
    };
    connect(m_createHtml, &QCheckBox::toggled, this, enableGalleryControls);
    // A new check box is off and toggled fires only on a change, so the controls are greyed by
    // hand here; restoring a stored "1" later switches them on through the signal.
    enableGalleryControls(false);
    return gallery;
}

// An empty result means that no gallery is made, whatever the other controls hold. StartClick
// passes it straight into the run's settings.
std::optional<TGallerySettings> TBatchForm::GallerySettings() const
{
    if (!m_createHtml->isChecked()) return std::nullopt;
    TGallerySettings settings;
    settings.gifPreviews = m_gifPreview->isChecked();
    settings.columns = m_xedit->value();
    settings.rows = m_yedit->value();
    settings.showFileName = m_fileCheck->isChecked();
    settings.showSize = m_sizeCheck->isChecked();
    settings.title = m_titleEdit->text().toStdString();
    settings.background = m_bgPicEdit->text().trimmed().toStdString();
    settings.useEmbed = m_useEmbed->isChecked();
    settings.copyC64Files = m_copyC64->isChecked();
    return settings;
}

// Pairs each settings key with functions that read and write its control. The lambdas hold bare
// pointers, which stay good because the controls are children of the dialog that owns m_storage.
// One key serves both saving and restoring, so after a key is changed, values saved under the old
// one are no longer found.
void TBatchForm::ListStoredControls()
{
    const auto text = [this](const std::string& key, QLineEdit* edit) {
        m_storage.AddValue(key, [edit] { return edit->text(); }, [edit](const QString& value) { edit->setText(value); });
    };
    // Reads "0" and blank text as off and anything else as on, so " 0 " is off and "-1" is on; it
    // writes only "1" or "0".
    const auto check = [this](const std::string& key, QCheckBox* box) {
        m_storage.AddValue(
            key, [box] { return QString(box->isChecked() ? "1" : "0"); },
            [box](const QString& value) { box->setChecked(value.trimmed() != "0" && !value.trimmed().isEmpty()); });
    };
    // Text that is no number reads as 0, and setValue brings the number into the box's range:
    // "150" for the strength becomes 100.
    const auto spin = [this](const std::string& key, QSpinBox* box) {
        m_storage.AddValue(
            key, [box] { return QString::number(box->value()); }, [box](const QString& value) { box->setValue(value.toInt()); });
    };
    text("BGPicEdit.FileName", m_bgPicEdit);
    check("CopyC64.Checked", m_copyC64);
    check("CreateHTML.Checked", m_createHtml);
    check("FileCheck.Checked", m_fileCheck);
    m_storage.AddText("FormatEdit.Text", m_formatEdit);
    m_storage.AddText("MethodBox.Text", m_methodBox);
    m_storage.AddText("DitherBox.Text", m_ditherBox);
    spin("StrengthEdit.Value", m_strengthEdit);
    m_storage.AddText("FlickerBox.Text", m_flickerBox);
    m_storage.AddText("FitBox.Text", m_fitBox);
    check("GifPreview.Checked", m_gifPreview);
    text("OutputEdit.Text", m_outputEdit);
    check("overwrite.Checked", m_overwrite);
    check("quiet.Checked", m_quiet);
    check("SizeCheck.Checked", m_sizeCheck);
    text("TitleEdit.Text", m_titleEdit);
    check("UploadCheck.Checked", m_uploadCheck);
    check("UseEmbed.Checked", m_useEmbed);
    spin("xedit.Value", m_xedit);
    spin("yedit.Value", m_yedit);
}

// Both calls are needed: setRootPath makes the model read and watch the folder, setRootIndex makes
// the view show it.
void TBatchForm::ListFolder(const QString& folder)
{
    m_files->setRootPath(folder);
    m_selView->setRootIndex(m_files->index(folder));
}

// setCurrentIndex lists the folder too, through currentChanged, but only when the current index
// really changes, so the list is set directly first. Follow comes last because it scrolls to the
// index current at that moment, and it keeps the folder in sight while the tree is still being
// read.
void TBatchForm::SetFolder(const QString& folder)
{
    ListFolder(folder);
    const QModelIndex index = m_folders->index(folder);
    m_selTree->setCurrentIndex(index);
    m_folderInSight->Follow();
}

// The fixed patterns and output items, then each settings format's, read anew at every showing so
// that each is listed once.
void TBatchForm::ReadFormats()
{
    QStringList patterns;
    for (const char* pattern : kFixedPatterns) patterns << pattern;
    const TIniFile ini(SettingsFilePath());
    // A row without an extension is skipped, since its pattern would be "*" and let every file
    // through.
    for (const TSettingsFormatRow& row : ReadSettingsFormatRows(ini))
        if (!row.fileExt.empty()) patterns << QString::fromStdString("*" + row.fileExt);
    patterns.removeDuplicates();
    m_files->setNameFilters(patterns);
    // From here on the box and m_outputFormats must keep one order, because ChooseOutputFormat
    // uses the item's index as the index into the vector. The disk images go into the box only,
    // after all of these.
    m_outputFormats = BatchOutputFormats(SaveableSettingsFormats(ini));
    // Then each kind of program that shows the picture on a C64.
    for (const TViewerProgramChoice& choice : ViewerProgramChoices())
        m_outputFormats.push_back(TBatchFormat{choice.filter, false, choice.pictureExtension});
    m_formatEdit->clear();
    for (const TBatchFormat& format : m_outputFormats) m_formatEdit->addItem(QString::fromStdString(format.text));
    // Last, disk images holding the pictures.
    for (const TD64BatchChoice& choice : D64BatchChoices()) m_formatEdit->addItem(choice.text);
    m_formatEdit->setCurrentIndex(kDefaultBatchFormat);
}

// Resets what the last showing left behind. ReadFormats fills the format box and m_outputFormats
// anew, so settings changed in between take effect. The caption is updated after the list is
// cleared because it shows the count.
void TBatchForm::PrepareForShowing()
{
    ReadFormats();
    m_fileList->clear();
    ShowLog(false);
    UpdateCaption();
}

int TBatchForm::exec()
{
    PrepareForShowing();
    return QDialog::exec();
}

std::vector<std::string> TBatchForm::Entries() const
{
    std::vector<std::string> entries;
    for (int row = 0; row < m_fileList->count(); ++row) entries.push_back(m_fileList->item(row)->text().toStdString());
    return entries;
}

// Adds each path at most once, comparing the whole text with case: "a.gif" and "A.gif" both go in,
// a second "a.gif" does not. Paths repeated within one call are caught too, since each is added
// before the next is looked up.
void TBatchForm::AddFiles(const std::vector<std::string>& paths)
{
    for (const std::string& path : paths) {
        const QString text = QString::fromStdString(path);
        if (m_fileList->findItems(text, Qt::MatchExactly | Qt::MatchCaseSensitive).isEmpty()) m_fileList->addItem(text);
    }
    UpdateCaption();
}

void TBatchForm::ShowEntries(const std::vector<std::string>& entries)
{
    m_fileList->clear();
    for (const std::string& entry : entries) m_fileList->addItem(QString::fromStdString(entry));
}

void TBatchForm::UpdateCaption()
{
    setWindowTitle(CaptionFor(m_fileList->count()));
}

// The progress bar goes with the log, but also shows without it unless quiet is ticked, so only a
// quiet run has neither.
void TBatchForm::ShowLog(bool visible)
{
    m_log->setVisible(visible);
    m_progress->setVisible(visible || !m_quiet->isChecked());
}

void TBatchForm::ReportError(const QString& text)
{
    if (m_reportError) {
        m_reportError(text);
        return;
    }
    QMessageBox::warning(this, "Velkar", text);
}

void TBatchForm::ClearListClick()
{
    m_fileList->clear();
    UpdateCaption();
}

void TBatchForm::RemoveSelectedClick()
{
    // Goes from the last row up, as taking a row shifts those below it: with rows 1 and 3
    // selected, 3 goes first and 1 keeps its index. takeItem hands over the item, so it is deleted
    // here.
    for (int row = m_fileList->count() - 1; row >= 0; --row)
        if (m_fileList->item(row)->isSelected()) delete m_fileList->takeItem(row);
    UpdateCaption();
}

void TBatchForm::AddSelectedClick()
{
    std::vector<std::string> paths;
    for (const QModelIndex& index : m_selView->selectionModel()->selectedIndexes())
        paths.push_back(m_files->filePath(index).toStdString());
    AddFiles(paths);
}

// Takes the rows under the view's root, which are the files that pass the name filters, selected
// or not. Duplicates are left to AddFiles.
void TBatchForm::AddAllClick()
{
    std::vector<std::string> paths;
    const QModelIndex root = m_selView->rootIndex();
    for (int row = 0; row < m_files->rowCount(root); ++row)
        paths.push_back(m_files->filePath(m_files->index(row, 0, root)).toStdString());
    AddFiles(paths);
}

void TBatchForm::LoadSelectionClick()
{
    const QString file = QFileDialog::getOpenFileName(this, "Load selection", QString(), kSelectionFilter);
    if (file.isEmpty()) return;
    try {
        // LoadSelectionFile runs before the list is touched, so a file it fails on leaves the
        // present entries in place.
        ShowEntries(LoadSelectionFile(file.toStdString()));
    } catch (const std::exception& error) {
        ReportError(QString::fromUtf8(error.what()));
    }
}

void TBatchForm::SaveSelectionClick()
{
    QFileDialog dialog(this, "Save selection", QString(), kSelectionFilter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);  // asks before replacing a file
    dialog.setDefaultSuffix("sel");
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    try {
        SaveSelectionFile(dialog.selectedFiles().front().toStdString(), Entries());
    } catch (const std::exception& error) {
        ReportError(QString::fromUtf8(error.what()));
    }
}

// Collects the settings, runs the batch and returns only when it is done or stopped. Nothing
// happens while a run is going, without entries or without an output folder. entries is a local
// copy that lives for the whole run, so the callbacks may hold it by reference.
void TBatchForm::StartClick()
{
    std::vector<std::string> entries = Entries();
    if (m_running || entries.empty() || m_outputEdit->text().trimmed().isEmpty()) return;
    TBatchSettings settings;
    settings.outputFolder = m_outputEdit->text().trimmed().toStdString();
    if (!ChooseOutputFormat(settings)) return;
    settings.writeProgram = SaveViewerProgram;
    settings.overwrite = m_overwrite->isChecked();
    settings.quiet = m_quiet->isChecked();
    settings.options = RunOptions();
    settings.gallery = GallerySettings();
    m_log->clear();
    ShowLog(!settings.quiet);
    m_progress->setRange(0, static_cast<int>(entries.size()));
    m_progress->setValue(0);
    TBatchCallbacks callbacks;
    callbacks.log = [this](const std::string& line) {
        m_log->appendPlainText(QString::fromStdString(line));
        QCoreApplication::processEvents();
    };
    callbacks.progress = [this, &entries](int position, int maximum) {
        m_progress->setRange(0, maximum);
        m_progress->setValue(position);
        // The list is filled from entries as it stands at this moment, as the vector is captured
        // by reference and is the one given to RunBatch.
        ShowEntries(entries);
        UpdateCaption();
        QCoreApplication::processEvents();
    };
    callbacks.cancelled = [this] {
        // Events are handled before the flag is read, so a Cancel click still waiting in the queue
        // counts at once.
        QCoreApplication::processEvents();
        return m_cancelRequested;
    };
    // Both flags are set before the run, because its callbacks handle events: a click that gets to
    // StartClick or reject in the middle of it must find m_running true, and a cancel of the last
    // run must not stop this one.
    m_running = true;
    m_cancelRequested = false;
    m_start->setEnabled(false);
    // Exceptions are caught here so that the lines after the handlers still run and give the
    // dialog back. EBatchFileError comes first, as it also names the source file.
    try {
        RunBatch(entries, settings, callbacks);
    } catch (const EBatchFileError& error) {
        ReportError(QString::fromUtf8(error.what()) + "\n" + QString::fromStdString(error.Source()));
    } catch (const std::exception& error) {
        ReportError(QString::fromUtf8(error.what()));
    }
    m_running = false;
    m_start->setEnabled(true);
    ShowEntries(entries);
    UpdateCaption();
}

// Maps the chosen item to the run's format. Items below m_outputFormats.size() are plain formats,
// the rest disk images: with 12 formats and 2 disk choices, item 13 is disks[1] and item 14 is
// refused. False makes StartClick give up. settings.outputFolder must be set before the call,
// since a disk image choice passes it on.
bool TBatchForm::ChooseOutputFormat(TBatchSettings& settings)
{
    const int item = m_formatEdit->currentIndex();
    if (item < 0) return false;
    const auto index = static_cast<std::size_t>(item);
    if (index < m_outputFormats.size()) {
        settings.format = m_outputFormats[index];
        return true;
    }
    const auto disks = D64BatchChoices();
    if (index - m_outputFormats.size() >= disks.size()) return false;
    // The pictures on a disk image have one fixed format, which is looked up among the box's own
    // formats; without it the run is not started and the user is told.
    const auto picture = BatchFormatOfExtension(kD64BatchPictureExtension, m_outputFormats);
    if (!picture) {
        ReportError(QString("no format saves files named '%1'").arg(kD64BatchPictureExtension));
        return false;
    }
    settings.format = *picture;
    settings.diskImages =
        std::make_shared<TD64BatchImages>(settings.outputFolder, disks[index - m_outputFormats.size()].slideshow);
    return true;
}

void TBatchForm::reject()
{
    // During a run Cancel stops it between two files; otherwise it closes the dialog.
    if (m_running) {
        // Only the flag is set here; StartClick's cancelled callback hands it to the run, and the
        // dialog stays open.
        m_cancelRequested = true;
        return;
    }
    m_storage.Save(this);
    QDialog::reject();
}

void TBatchForm::closeEvent(QCloseEvent* event)
{
    if (m_running) {
        m_cancelRequested = true;
        // Without ignore the window would close while the run's callbacks still write to its
        // controls.
        event->ignore();
        return;
    }
    m_storage.Save(this);
    QDialog::closeEvent(event);
}

}  // namespace velkar
