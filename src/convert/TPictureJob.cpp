#include "convert/TPictureJob.h"

namespace velkar {

bool IsLongWork(const TImageDocument& document)
{
    const TBitmap32& picture = document.Picture();
    return static_cast<long long>(picture.Width()) * picture.Height() > kQuickWorkPixels;
}

TPictureJob::TPictureJob(TImageDocument& document, TWork work)
    : m_document(document), m_copy(document.WorkingCopy()), m_work(std::move(work))
{
    m_thread = std::thread([this] { Run(); });
}

TPictureJob::~TPictureJob()
{
    Cancel();
    Wait();
}

void TPictureJob::Run()
{
    const TWorkScope scope(&m_progress);
    try {
        m_work(m_copy);
        m_outcome = TOutcome::Done;
    } catch (const EWorkCancelled&) {
        m_outcome = TOutcome::Cancelled;
    } catch (const std::exception& error) {
        m_outcome = TOutcome::Failed;
        m_error = error.what();
    } catch (...) {
        m_outcome = TOutcome::Failed;
        m_error = "unknown error";
    }
    m_finished.store(true, std::memory_order_release);
}

void TPictureJob::Wait()
{
    if (m_thread.joinable()) m_thread.join();
}

TPictureJob::TOutcome TPictureJob::Finish()
{
    Wait();
    // A failed command leaves what it did before its error, as it would have done on the document
    // itself; only a cancel leaves everything as it was.
    if (!m_ended && m_outcome != TOutcome::Cancelled) m_document.TakeWork(std::move(m_copy));
    m_ended = true;
    return m_outcome;
}

}  // namespace velkar
