#pragma once

#include "convert/BatchGallery.h"
#include "convert/TBatchRun.h"
#include "convert/TConvertOptions.h"
#include "ui/TFormStorage.h"

#include <QDialog>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QFileSystemModel;
class QGroupBox;
class QHBoxLayout;
class QLineEdit;
class QListView;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTreeView;

namespace velkar {

class TCurrentItemInSight;

// "Batch conversion": a list of picture files converted into one output format in one run. The
// folder tree and its filtered file list on the left, the selection in the middle, the output
// folder and format, "quiet" and "overwrite", and the run's progress and log. The run itself is the
// batch engine; the window stays responsive during it and can be cancelled between files.
class TBatchForm : public QDialog {
    Q_OBJECT

public:
    // options: the frame window's conversion menus at the moment of the run.
    explicit TBatchForm(std::function<TConvertOptions()> options, QWidget* parent = nullptr);
    ~TBatchForm() override;

    // Shows the dialog modally: the list emptied, the settings formats' patterns and output items
    // read anew (each listed once), "FLI Image (*.fli)" selected.
    int exec() override;
    // What showing does before the dialog appears (also for tests, which do not show it modally).
    void PrepareForShowing();

    // The selection, in list order.
    std::vector<std::string> Entries() const;
    void AddFiles(const std::vector<std::string>& paths);
    QLineEdit* OutputEdit() const { return m_outputEdit; }
    QComboBox* FormatEdit() const { return m_formatEdit; }
    QCheckBox* Quiet() const { return m_quiet; }
    QCheckBox* Overwrite() const { return m_overwrite; }
    QPlainTextEdit* Log() const { return m_log; }
    QTreeView* SelTree() const { return m_selTree; }
    QListView* SelView() const { return m_selView; }
    // The folder whose files the list shows, chosen in the tree and brought into its sight.
    void SetFolder(const QString& folder);
    // The conversion choices of the run: the frame's menus with the dialog's method, dither,
    // strength and fitting.
    TConvertOptions RunOptions() const;
    QComboBox* MethodBox() const { return m_methodBox; }
    QComboBox* DitherBox() const { return m_ditherBox; }
    QSpinBox* StrengthEdit() const { return m_strengthEdit; }
    QComboBox* FlickerBox() const { return m_flickerBox; }
    QComboBox* FitBox() const { return m_fitBox; }
    // The gallery the panel describes; none while "create HTML" is off.
    std::optional<TGallerySettings> GallerySettings() const;
    // Replaces the message box that reports a failed run or selection file (tests keep the texts).
    void SetErrorReport(std::function<void(const QString&)> report) { m_reportError = std::move(report); }

public slots:
    void StartClick();
    void ClearListClick();
    void RemoveSelectedClick();
    void AddSelectedClick();
    void AddAllClick();
    void LoadSelectionClick();
    void SaveSelectionClick();

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void BuildControls();
    QGroupBox* BuildGalleryPanel();
    QHBoxLayout* BuildMethodRow();
    void ListStoredControls();
    void ReadFormats();
    void UpdateCaption();
    // The files of the folder in the list, as the tree's choice shows them.
    void ListFolder(const QString& folder);
    void ShowEntries(const std::vector<std::string>& entries);
    void ShowLog(bool visible);
    void ReportError(const QString& text);
    // The run's output format as the list's item chooses it (a disk image item: its picture
    // format and the disk images); false when none is chosen or its picture format is missing.
    bool ChooseOutputFormat(TBatchSettings& settings);

    std::function<TConvertOptions()> m_options;
    std::function<void(const QString&)> m_reportError;
    QTreeView* m_selTree;
    TCurrentItemInSight* m_folderInSight;
    QListView* m_selView;
    QFileSystemModel* m_folders;
    QFileSystemModel* m_files;
    QListWidget* m_fileList;
    QLineEdit* m_outputEdit;
    QComboBox* m_formatEdit;
    std::vector<TBatchFormat> m_outputFormats;  // the items of m_formatEdit
    QCheckBox* m_quiet;
    QCheckBox* m_overwrite;
    QComboBox* m_methodBox;
    QComboBox* m_ditherBox;
    QSpinBox* m_strengthEdit;
    QComboBox* m_flickerBox;
    QComboBox* m_fitBox;
    QPushButton* m_start;
    QProgressBar* m_progress;
    QPlainTextEdit* m_log;
    // The gallery panel.
    QCheckBox* m_createHtml;
    QCheckBox* m_gifPreview;
    QSpinBox* m_xedit;
    QSpinBox* m_yedit;
    QCheckBox* m_fileCheck;
    QCheckBox* m_sizeCheck;
    QLineEdit* m_titleEdit;
    QLineEdit* m_bgPicEdit;
    QCheckBox* m_useEmbed;
    QCheckBox* m_copyC64;
    QCheckBox* m_uploadCheck;
    bool m_running = false;
    bool m_cancelRequested = false;
    TFormStorage m_storage;
};

}  // namespace velkar
