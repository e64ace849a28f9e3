/*
 * Unpacks U-RLE in both directions into a zero-filled buffer of the requested size. The forward
 * routine fills upwards with written as its cursor; the backward one reads through TBackwardReader
 * and fills downwards with left. Both clip the last run to the room remaining, and both set
 * complete once the output is full.
 */
#include "formats/UnpackURle.h"

#include "core/TByteReader.h"

#include <algorithm>

namespace velkar {
namespace {

constexpr std::size_t RunLength(std::uint8_t count) { return count == 0 ? 256 : count; }

// Reads source from end - 1 down to first, as a reader that yields 0 once it has passed first.
class TBackwardReader {
public:
    TBackwardReader(std::span<const std::uint8_t> source, std::size_t first, std::size_t end)
        : m_source(source), m_first(first), m_next(std::min(end, source.size()))
    {
    }

    // The bytes still to be read are [m_first, m_next). The test is <= because clamping end to a
    // short source can put m_next below m_first from the start.
    bool AtEnd() const { return m_next <= m_first; }
    std::uint8_t U8()
    {
        if (AtEnd()) return 0;
        return m_source[--m_next];
    }

private:
    std::span<const std::uint8_t> m_source;
    std::size_t m_first;
    std::size_t m_next;
};

}  // namespace

TUnpacked UnpackURle(std::span<const std::uint8_t> source, std::size_t start, std::uint8_t escape, std::size_t size)
{
    TUnpacked out{std::vector<std::uint8_t>(size, 0), false};
    TByteReader reader(source, start);
    std::size_t written = 0;
    while (written < size && !reader.AtEnd()) {
        const std::uint8_t token = reader.U8();
        if (token != escape) {
            out.bytes[written++] = token;
            continue;
        }
        // The count comes before the value, so these two reads must stay in this order.
        const std::size_t count = RunLength(reader.U8());
        const std::uint8_t value = reader.U8();
        const std::size_t run = std::min(count, size - written);
        std::fill_n(out.bytes.begin() + static_cast<std::ptrdiff_t>(written), run, value);
        written += run;
    }
    out.complete = written == size;
    return out;
}

TUnpacked UnpackBackwardURle(std::span<const std::uint8_t> source, std::size_t first, std::size_t end,
                             std::uint8_t escape, std::size_t size)
{
    TUnpacked out{std::vector<std::uint8_t>(size, 0), false};
    TBackwardReader reader(source, first, end);
    std::size_t left = size;  // bytes [0, left) are still to be written
    while (left > 0 && !reader.AtEnd()) {
        const std::uint8_t token = reader.U8();
        if (token != escape) {
            out.bytes[--left] = token;
            continue;
        }
        const std::size_t count = RunLength(reader.U8());
        const std::uint8_t value = reader.U8();
        const std::size_t run = std::min(count, left);
        // The run occupies the run bytes below the old left, so left drops first and the fill then
        // goes upwards from it. With left = 5, the source bytes 07 03 escape, read from the right,
        // give left = 2 and put 7 at positions 2 to 4.
        left -= run;
        std::fill_n(out.bytes.begin() + static_cast<std::ptrdiff_t>(left), run, value);
    }
    out.complete = left == 0;
    return out;
}

}  // namespace velkar
