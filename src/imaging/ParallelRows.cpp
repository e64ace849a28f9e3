#include "imaging/ParallelRows.h"

#include "core/WorkProgress.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace velkar {

namespace {

constexpr int kMaxBands = 8;         // the machine is shared with the rest of the desktop
constexpr int kMinRowsPerBand = 64;  // below this a thread costs more than it saves
constexpr int kRowsPerChunk = 16;

int BandCount(int height)
{
    const int cores = static_cast<int>(std::max(std::thread::hardware_concurrency(), 1u));
    return std::clamp(height / kMinRowsPerBand, 1, std::min(cores, kMaxBands));
}

}  // namespace

void ForEachRowBand(int height, const std::function<void(int first, int last)>& band)
{
    if (height <= 0) return;
    const int bands = BandCount(height);
    // The threads take the rows a few at a time, so that the work can tell how far it got and
    // stop soon when it is cancelled; the split does not change the result.
    const int chunks = (height + kRowsPerChunk - 1) / kRowsPerChunk;
    std::atomic<int> nextChunk{0};
    std::atomic<int> chunksDone{0};
    const TWorkProgress* work = CurrentWork();
    // A failure inside a band (out of memory) reaches the caller, after every band has stopped.
    std::exception_ptr failure;
    std::mutex failureLock;
    const auto takeChunks = [&](bool reportProgress) {
        try {
            for (int chunk = nextChunk++; chunk < chunks; chunk = nextChunk++) {
                if (work != nullptr && work->Cancelled()) return;
                band(chunk * kRowsPerChunk, std::min(height, (chunk + 1) * kRowsPerChunk));
                const int done = ++chunksDone;
                if (reportProgress) ReportRows(done, chunks);
            }
        } catch (const EWorkCancelled&) {
            return;  // the caller throws it again below
        } catch (...) {
            const std::lock_guard lock(failureLock);
            if (!failure) failure = std::current_exception();
            nextChunk = chunks;  // the others stop too
        }
    };
    std::vector<std::thread> threads;
    threads.reserve(static_cast<std::size_t>(bands - 1));
    for (int i = 1; i < bands; ++i) {
        try {
            threads.emplace_back(takeChunks, false);
        } catch (const std::system_error&) {
            break;  // no more threads to be had: the others take their rows
        }
    }
    takeChunks(true);
    for (std::thread& thread : threads) thread.join();
    if (failure) std::rethrow_exception(failure);
    // All done (the other threads may have taken every row), unless cancelled: then it throws.
    ReportRows(chunks, chunks);
}

}  // namespace velkar
