#include "formats/packing/UnpackEscapeRuns.h"

#include <algorithm>

namespace velkar {

namespace {

struct TRun {
    std::size_t count;
    std::uint8_t value;
};

// The run of the two bytes after an escape, in the order they are met.
TRun RunOf(const TEscapeRuns& rule, std::uint8_t first, std::uint8_t second)
{
    const bool countFirst = rule.order == TRunOrder::CountThenValue;
    std::size_t count = countFirst ? first : second;
    if (count == 0 && rule.zeroCount == TZeroCount::Means256) count = 256;
    return {count, countFirst ? second : first};
}

}  // namespace

std::size_t UnpackEscapeRuns(TByteReader& reader, const TEscapeRuns& rule, std::span<std::uint8_t> out)
{
    std::size_t written = 0;
    while (!reader.AtEnd() && written < out.size()) {
        const std::uint8_t token = reader.U8();
        if (token != rule.escape) {
            out[written++] = token;
            continue;
        }
        const std::uint8_t first = reader.U8();
        const std::uint8_t second = reader.U8();
        if (reader.Overrun()) break;  // a run cut by the end of the data
        const TRun run = RunOf(rule, first, second);
        const std::size_t count = std::min(run.count, out.size() - written);
        std::fill_n(out.begin() + static_cast<std::ptrdiff_t>(written), count, run.value);
        written += count;
    }
    return written;
}

std::size_t UnpackEscapeRunsBackward(std::span<const std::uint8_t> source, std::size_t stop, const TEscapeRuns& rule,
                                     std::span<std::uint8_t> out)
{
    // Read backwards, value, count, escape is escape, count, value: the forward rule, met from the
    // end down, with out filled from its end.
    const std::size_t first = std::min(stop, source.size());
    std::size_t position = source.size();
    std::size_t written = 0;
    while (position > first && written < out.size()) {
        const std::uint8_t token = source[--position];
        if (token != rule.escape) {
            out[out.size() - 1 - written++] = token;
            continue;
        }
        if (position - first < 2) break;  // a run cut by the end of the data
        const std::uint8_t afterEscape = source[--position];
        const TRun run = RunOf(rule, afterEscape, source[--position]);
        const std::size_t fitting = std::min(run.count, out.size() - written);
        std::fill_n(out.end() - static_cast<std::ptrdiff_t>(written + fitting), fitting, run.value);
        written += fitting;
    }
    return written;
}

}  // namespace velkar
