#pragma once

#include "convert/TPictureJob.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <string>

class QLabel;
class QProgressBar;
class QPushButton;
class QShortcut;
class QTimer;
class QWidget;

namespace velkar {

// Runs a picture window's long commands: a small picture's at once, on the window's thread, as
// ever; a large picture's as a TPictureJob, while the window stays usable. From about 0.2 s on,
// the job shows itself over the window's status bar: what it does, a progress bar and "Cancel"
// (Esc does the same). When it ends, the window gets the outcome on its own thread; the document
// has then taken the result, or, after a cancel, kept everything as it was.
class TPictureJobRunner : public QObject {
    Q_OBJECT

public:
    using TOutcome = TPictureJob::TOutcome;
    using TDone = std::function<void(TOutcome outcome, const std::string& error)>;

    // statusBar: the widget the progress covers while it shows (it lies over it, in the bar's
    // parent); window: where Esc cancels.
    TPictureJobRunner(TImageDocument& document, QWidget& statusBar, QWidget& window);
    ~TPictureJobRunner() override;

    // Runs work on the document and calls done when it ended (before returning when it ran at
    // once). wait: a large picture's job too is waited for before returning (the window blocks).
    // Refused (false, done not called) while another job runs.
    bool Run(const QString& caption, TPictureJob::TWork work, TDone done, bool wait = false);
    bool Busy() const { return m_job != nullptr; }
    // Asks the running job to stop; it ends, as cancelled, at its next row.
    void Cancel();
    // Waits for the running job, if any, and ends it (done is called).
    void WaitForJob();

    // The pieces shown while a job runs (for tests).
    QWidget* ProgressPanel() const { return m_panel; }
    QProgressBar* ProgressBar() const { return m_bar; }
    QPushButton* CancelButton() const { return m_cancel; }

signals:
    // A job started or ended.
    void BusyChanged(bool busy);

private:
    void Poll();
    void ShowPanel();
    void EndJob();

    TImageDocument& m_document;
    QWidget& m_statusBar;
    QWidget* m_panel;
    QLabel* m_caption;
    QProgressBar* m_bar;
    QPushButton* m_cancel;
    QShortcut* m_escape;
    QTimer* m_poll;
    QTimer* m_showDelay;
    std::unique_ptr<TPictureJob> m_job;
    TDone m_done;
};

}  // namespace velkar
