/*
 * Keeps, per thread, the installed progress object and the share of the work that row reports
 * fill. Scopes and stages save the previous values and restore them when destroyed, so they must
 * end on their own thread in reverse order of creation.
 */
#include "core/WorkProgress.h"

#include <algorithm>

namespace velkar {

namespace {

// The work of this thread and the share of it the current loops fill.
thread_local TWorkProgress* t_work = nullptr;
thread_local double t_shareFrom = 0.0;
thread_local double t_shareTo = 1.0;

}  // namespace

void TWorkProgress::Reach(double fraction)
{
    fraction = std::clamp(fraction, 0.0, 1.0);
    double seen = m_fraction.load(std::memory_order_relaxed);
    // A failed exchange reloads seen, so the loop ends once another thread has stored an equal or
    // larger value.
    while (fraction > seen && !m_fraction.compare_exchange_weak(seen, fraction, std::memory_order_relaxed)) {
    }
}

TWorkScope::TWorkScope(TWorkProgress* progress) : m_previous(t_work), m_previousFrom(t_shareFrom), m_previousTo(t_shareTo)
{
    t_work = progress;
    t_shareFrom = 0.0;
    t_shareTo = 1.0;
}

TWorkScope::~TWorkScope()
{
    t_work = m_previous;
    t_shareFrom = m_previousFrom;
    t_shareTo = m_previousTo;
}

TWorkProgress* CurrentWork()
{
    return t_work;
}

void ThrowIfCancelled()
{
    if (t_work != nullptr && t_work->Cancelled()) throw EWorkCancelled();
}

void ReportRows(int done, int total)
{
    if (t_work == nullptr) return;
    if (t_work->Cancelled()) throw EWorkCancelled();
    if (total <= 0) return;
    // With a share of 0.5 to 1, row 25 of 100 reaches 0.625.
    t_work->Reach(t_shareFrom + (t_shareTo - t_shareFrom) * static_cast<double>(done) / total);
}

TWorkStage::TWorkStage(double from, double to) : m_outerFrom(t_shareFrom), m_outerTo(t_shareTo)
{
    // The bounds are relative to the outer share: a stage 0.5 to 1 inside 0 to 0.5 fills 0.25 to
    // 0.5.
    const double width = m_outerTo - m_outerFrom;
    t_shareFrom = m_outerFrom + width * from;
    t_shareTo = m_outerFrom + width * to;
}

TWorkStage::~TWorkStage()
{
    // The stage is over: its whole share counts as done.
    if (t_work != nullptr) t_work->Reach(t_shareTo);
    t_shareFrom = m_outerFrom;
    t_shareTo = m_outerTo;
}

}  // namespace velkar
