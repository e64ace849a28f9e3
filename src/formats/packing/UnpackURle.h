#pragma once

// U-RLE, the run-length scheme of several FLI and sprite editors: an escape byte is followed by a
// count and a value, the value written count times, a count of 0 meaning 256; any other byte stands
// for itself. Many of these programs pack from the end of the picture downwards, so the file is read
// from its last byte towards its start and a run appears in it as value, count, escape.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace velkar {

// What an unpacker made: exactly the size asked for, zero where nothing was written. complete is
// false when the packed data ended before the output was full (a truncated or damaged file).
struct TUnpacked {
    std::vector<std::uint8_t> bytes;
    bool complete = false;
};

// The output of a forward unpacker, filled from its first byte on and never past its end: runs and
// literals longer than the room left are cut there.
class TForwardOutput {
public:
    explicit TForwardOutput(std::size_t size) : m_bytes(size, 0) {}

    std::size_t Room() const { return m_bytes.size() - m_written; }
    bool Full() const { return m_written == m_bytes.size(); }

    void Fill(std::size_t count, std::uint8_t value)
    {
        count = count < Room() ? count : Room();
        std::fill_n(m_bytes.begin() + static_cast<std::ptrdiff_t>(m_written), count, value);
        m_written += count;
    }
    void Copy(std::span<const std::uint8_t> literal)
    {
        const std::size_t count = literal.size() < Room() ? literal.size() : Room();
        std::copy_n(literal.begin(), count, m_bytes.begin() + static_cast<std::ptrdiff_t>(m_written));
        m_written += count;
    }
    TUnpacked Finish()
    {
        const bool complete = Full();
        return TUnpacked{std::move(m_bytes), complete};
    }

private:
    std::vector<std::uint8_t> m_bytes;
    std::size_t m_written = 0;
};

// Forward U-RLE: reads source[start..) and fills size bytes from the first on. Stops when the output
// is full (a last run is cut there) or the source ends; a run cut by the end of the data writes
// nothing, and the output is then not complete.
TUnpacked UnpackURle(std::span<const std::uint8_t> source, std::size_t start, std::uint8_t escape, std::size_t size);

// Backward U-RLE: reads source[first..end) from end - 1 down to first and fills size bytes from the
// last one down. Stops as UnpackURle does; a run cut at first writes nothing.
TUnpacked UnpackBackwardURle(std::span<const std::uint8_t> source, std::size_t first, std::size_t end,
                             std::uint8_t escape, std::size_t size);

}  // namespace velkar
