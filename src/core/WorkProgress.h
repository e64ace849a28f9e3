#pragma once

// Long picture work (a conversion of a large photo, a resize, a rotation) tells how far it got
// and stops when asked, without every function taking a progress argument: the work's row loops
// call ReportRows, which reaches the TWorkProgress installed on their thread (by TWorkScope) and
// does nothing when there is none. A cancel request ends the work at the next report with
// EWorkCancelled, so work that may be cancelled must change nothing the caller keeps before it
// ends (it works on copies).

#include <atomic>
#include <exception>

namespace velkar {

// Thrown out of the work when its cancel was asked for; not a failure to report.
class EWorkCancelled : public std::exception {
public:
    const char* what() const noexcept override { return "cancelled"; }
};

// Shared between the thread that does the work and the one that watches it.
class TWorkProgress {
public:
    // How far the work got, 0..1; it never goes back.
    double Fraction() const { return m_fraction.load(std::memory_order_relaxed); }
    void Cancel() { m_cancelled.store(true, std::memory_order_relaxed); }
    bool Cancelled() const { return m_cancelled.load(std::memory_order_relaxed); }

    // The work reached fraction (within the whole work, 0..1).
    void Reach(double fraction);

private:
    std::atomic<double> m_fraction{0.0};
    std::atomic<bool> m_cancelled{false};
};

// Installs progress as this thread's for its lifetime (the previous one comes back after it).
class TWorkScope {
public:
    explicit TWorkScope(TWorkProgress* progress);
    ~TWorkScope();
    TWorkScope(const TWorkScope&) = delete;
    TWorkScope& operator=(const TWorkScope&) = delete;

private:
    TWorkProgress* m_previous;
    double m_previousFrom;
    double m_previousTo;
};

// The progress of the work on this thread; nullptr when nobody watches.
TWorkProgress* CurrentWork();

// A row loop is at row done of total (of its own share of the work): passed on as progress, and
// EWorkCancelled thrown when the work was asked to stop.
void ReportRows(int done, int total);
// Only the cancel check, for loops whose share of the progress another loop reports.
void ThrowIfCancelled();

// The reports made while it lives fill only [from, to] of the current share of the work (shares
// nest): a command made of several loops gives each a part, so that the bar does not restart
// with each loop.
class TWorkStage {
public:
    TWorkStage(double from, double to);
    ~TWorkStage();
    TWorkStage(const TWorkStage&) = delete;
    TWorkStage& operator=(const TWorkStage&) = delete;

private:
    double m_outerFrom;
    double m_outerTo;
};

// Runs work in a TWorkStage of [from, to] and gives what it returns.
template <class TWork>
decltype(auto) InWorkStage(double from, double to, TWork&& work)
{
    const TWorkStage stage(from, to);
    return work();
}

}  // namespace velkar
