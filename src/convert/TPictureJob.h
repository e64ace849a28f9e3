#pragma once

// A command on a picture that may take long (converting a large photo, resizing or turning it,
// saving it) run on a thread of its own, so that the window stays usable: the command works on a
// working copy of the document, tells how far it got through the row loops (core/WorkProgress.h)
// and stops between rows when cancelled. Its result takes the document's place only when the
// window finishes the job, on the window's thread; a cancelled command leaves the document, its
// picture and its undo steps exactly as they were.

#include "convert/TImageDocument.h"
#include "core/WorkProgress.h"

#include <atomic>
#include <functional>
#include <string>
#include <thread>

namespace velkar {

// Pictures up to this many pixels (two C64 screens) convert in a blink on the window's thread;
// larger ones (photos at their own size) are worth a job.
constexpr long long kQuickWorkPixels = 2LL * 320 * 200;
bool IsLongWork(const TImageDocument& document);

class TPictureJob {
public:
    using TWork = std::function<void(TImageDocument&)>;
    enum class TOutcome { Done, Cancelled, Failed };

    // Starts work on a working copy of document (made here, on the caller's thread).
    TPictureJob(TImageDocument& document, TWork work);
    // Cancels a job still running and waits for its thread; the document stays as it is.
    ~TPictureJob();
    TPictureJob(const TPictureJob&) = delete;
    TPictureJob& operator=(const TPictureJob&) = delete;

    double Progress() const { return m_progress.Fraction(); }
    // Asks the work to stop at its next row; the job then ends as cancelled.
    void Cancel() { m_progress.Cancel(); }
    bool Finished() const { return m_finished.load(std::memory_order_acquire); }
    // Waits for the work to end.
    void Wait();

    // Ends the job (waits for it first): unless it was cancelled, the working copy takes the
    // document's place (TImageDocument::TakeWork), also after a failure, which keeps what the
    // command did before its error as it would on the document itself. Once only.
    TOutcome Finish();
    // Why the work failed (its error's message).
    const std::string& Error() const { return m_error; }

private:
    void Run();

    TImageDocument& m_document;
    TImageDocument m_copy;
    TWork m_work;
    TWorkProgress m_progress;
    TOutcome m_outcome = TOutcome::Failed;
    std::string m_error;
    bool m_ended = false;
    std::atomic<bool> m_finished{false};
    std::thread m_thread;
};

}  // namespace velkar
