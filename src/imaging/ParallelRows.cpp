#include "imaging/ParallelRows.h"

#include <algorithm>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace velkar {

namespace {

constexpr int kMaxBands = 8;         // the machine is shared with the rest of the desktop
constexpr int kMinRowsPerBand = 64;  // below this a thread costs more than it saves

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
    const auto firstRowOf = [&](int i) { return static_cast<int>(static_cast<long long>(height) * i / bands); };
    // A failure inside a band (out of memory) reaches the caller, after every band has stopped.
    std::exception_ptr failure;
    std::mutex failureLock;
    const auto guarded = [&](int first, int last) {
        try {
            band(first, last);
        } catch (...) {
            const std::lock_guard lock(failureLock);
            if (!failure) failure = std::current_exception();
        }
    };
    std::vector<std::thread> threads;
    threads.reserve(static_cast<std::size_t>(bands - 1));
    int ownFrom = bands;  // the bands from here on run on this thread
    for (int i = 1; i < bands; ++i) {
        try {
            threads.emplace_back(guarded, firstRowOf(i), firstRowOf(i + 1));
        } catch (const std::system_error&) {
            ownFrom = i;  // no more threads to be had
            break;
        }
    }
    guarded(0, firstRowOf(1));
    for (int i = ownFrom; i < bands; ++i) guarded(firstRowOf(i), firstRowOf(i + 1));
    for (std::thread& thread : threads) thread.join();
    if (failure) std::rethrow_exception(failure);
}

}  // namespace velkar
