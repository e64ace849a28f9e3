/*
 * Run either does the work directly or hands it to a TPictureJob in m_job, whose presence is what
 * Busy reports. For a job nobody waits for, two timers do the rest: one polls the progress and
 * notices the end, the other brings up the panel late. The poll and WaitForJob both finish through
 * EndJob, which clears the busy state before it passes the outcome to the caller's callback.
 */
#include "ui/image/TPictureJobRunner.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QWidget>

#include <cmath>

namespace velkar {

namespace {

// A job that ends sooner is not worth showing: the picture simply changes.
constexpr int kShowAfterMs = 200;
constexpr int kPollMs = 40;
constexpr int kBarSteps = 1000;

// The wait cursor while it lives, for the work the window waits for.
class TWaitCursor {
public:
    TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
    TWaitCursor(const TWaitCursor&) = delete;
    TWaitCursor& operator=(const TWaitCursor&) = delete;
};

}  // namespace

TPictureJobRunner::TPictureJobRunner(TImageDocument& document, QWidget& statusBar, QWidget& window)
    : QObject(&window), m_document(document), m_statusBar(statusBar), m_panel(new QWidget(statusBar.parentWidget())),
      m_caption(new QLabel(m_panel)), m_bar(new QProgressBar(m_panel)), m_cancel(new QPushButton("Cancel", m_panel)),
      m_escape(new QShortcut(QKeySequence(Qt::Key_Escape), &window)), m_poll(new QTimer(this)),
      m_showDelay(new QTimer(this))
{
    auto* layout = new QHBoxLayout(m_panel);
    layout->setContentsMargins(2, 0, 2, 0);
    layout->addWidget(m_caption);
    layout->addWidget(m_bar, 1);
    layout->addWidget(m_cancel);
    m_panel->setAutoFillBackground(true);
    m_panel->hide();
    m_bar->setRange(0, kBarSteps);
    m_cancel->setFocusPolicy(Qt::NoFocus);  // Esc and the keys stay with the picture
    m_escape->setContext(Qt::WidgetWithChildrenShortcut);
    m_escape->setEnabled(false);
    m_poll->setInterval(kPollMs);
    m_showDelay->setInterval(kShowAfterMs);
    m_showDelay->setSingleShot(true);
    connect(m_cancel, &QPushButton::clicked, this, &TPictureJobRunner::Cancel);
    connect(m_escape, &QShortcut::activated, this, &TPictureJobRunner::Cancel);
    connect(m_poll, &QTimer::timeout, this, &TPictureJobRunner::Poll);
    connect(m_showDelay, &QTimer::timeout, this, &TPictureJobRunner::ShowPanel);
}

TPictureJobRunner::~TPictureJobRunner()
{
    // The job's own end cancels and waits; its result is not wanted any more.
    m_job.reset();
}

bool TPictureJobRunner::Run(const QString& caption, TPictureJob::TWork work, TDone done, bool wait)
{
    if (Busy()) return false;
    if (!IsLongWork(m_document)) {
        // Only the work is inside the try: an exception thrown by the successful done call below
        // is not taken for a failure of the work. The wait cursor is gone before done runs, on
        // either path.
        try {
            const TWaitCursor waitCursor;
            work(m_document);
        } catch (const std::exception& error) {
            done(TOutcome::Failed, error.what());
            return true;
        }
        done(TOutcome::Done, {});
        return true;
    }
    m_job = std::make_unique<TPictureJob>(m_document, std::move(work));
    m_done = std::move(done);
    m_caption->setText(caption);
    m_bar->setValue(0);
    // Cancel disables the button, so a job after a cancelled one has to enable it again.
    m_cancel->setEnabled(true);
    m_escape->setEnabled(true);
    emit BusyChanged(true);
    // Neither timer is started here, so the panel stays hidden, and EndJob calls done before Run
    // returns.
    if (wait) {
        const TWaitCursor waitCursor;
        WaitForJob();
        return true;
    }
    m_poll->start();
    m_showDelay->start();
    return true;
}

void TPictureJobRunner::Cancel()
{
    if (!m_job) return;
    m_job->Cancel();
    m_cancel->setEnabled(false);  // it stops at its next row
}

void TPictureJobRunner::WaitForJob()
{
    if (!m_job) return;
    m_job->Wait();
    EndJob();
}

void TPictureJobRunner::ShowPanel()
{
    if (!m_job) return;
    // Over the whole bar: the pixel panels tell nothing that matters while the picture changes.
    m_panel->setGeometry(m_statusBar.geometry());
    m_panel->raise();
    m_panel->show();
}

void TPictureJobRunner::Poll()
{
    if (!m_job) return;
    if (m_job->Finished()) {
        EndJob();
        return;
    }
    // A progress of 0.25 puts the bar at 250 of its 1000 steps.
    m_bar->setValue(static_cast<int>(std::lround(m_job->Progress() * kBarSteps)));
    // The panel is in no layout with the status bar, so it has to follow when the window is
    // resized during a job.
    if (m_panel->isVisible()) m_panel->setGeometry(m_statusBar.geometry());
}

void TPictureJobRunner::EndJob()
{
    m_poll->stop();
    m_showDelay->stop();
    m_panel->hide();
    m_escape->setEnabled(false);
    // Emptying m_job first makes Busy false, so that done may start the next job. The local
    // pointer keeps the ended job alive for its Error below.
    const std::unique_ptr<TPictureJob> job = std::move(m_job);
    const TOutcome outcome = job->Finish();
    // Taken out before the call, because a Run from inside done stores its own callback in m_done.
    const TDone done = std::move(m_done);
    m_done = nullptr;
    emit BusyChanged(false);
    if (done) done(outcome, job->Error());
}

}  // namespace velkar
