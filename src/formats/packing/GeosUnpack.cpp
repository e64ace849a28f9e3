/*
 * Expands three related run-length schemes, each in a loop that reads a code byte, picks a
 * literal, run or pattern by its range and writes to a shared kind of output buffer. The buffer
 * counts positions past its capacity while dropping the bytes, and missing source bytes are
 * written as zeros, so the output position stays in step with what the codes ask for.
 */
#include "formats/packing/GeosUnpack.h"

#include "core/TByteReader.h"

#include <algorithm>
#include <array>

namespace velkar {
namespace {

constexpr std::size_t kPaintPatternSize = 8;
constexpr std::size_t kLongestPattern = 36;  // a photo scrap's code 255

// A pattern of count bytes (0 past the end of the source).
std::span<const std::uint8_t> ReadPattern(TByteReader& reader, std::size_t count,
                                          std::array<std::uint8_t, kLongestPattern>& room)
{
    // Clears what the previous pattern left, since Take may return fewer than count bytes. The
    // returned span points into room, so a pattern must be written out before the next one is
    // read; count may not exceed 36.
    room.fill(0);
    const auto bytes = reader.Take(count);
    std::copy(bytes.begin(), bytes.end(), room.begin());
    return std::span<const std::uint8_t>(room).first(count);
}

void CopyLiterals(TByteReader& reader, std::size_t count, TUnpackBuffer& out)
{
    const auto bytes = reader.Take(count);
    for (const std::uint8_t value : bytes) out.Put(value);
    // Zeros replace the literals the source no longer holds, so the position still moves by count.
    out.PutRun(0, count - bytes.size());
}

}  // namespace

void TUnpackBuffer::PutRun(std::uint8_t value, std::size_t count)
{
    // Past the capacity the subtraction below would wrap. With capacity 10, position 8 and count
    // 5, two bytes are written and the position becomes 13.
    if (m_position < m_bytes.size()) {
        const std::size_t written = std::min(count, m_bytes.size() - m_position);
        std::fill_n(m_bytes.begin() + static_cast<std::ptrdiff_t>(m_position), written, value);
    }
    m_position += count;
}

void TUnpackBuffer::PutPattern(std::span<const std::uint8_t> pattern, std::size_t times)
{
    for (std::size_t i = 0; i < times; ++i) {
        if (m_position >= m_bytes.size()) {
            // Accounts for all remaining repeats at once, giving the position that putting each
            // byte would have reached.
            m_position += (times - i) * pattern.size();
            return;
        }
        for (const std::uint8_t value : pattern) Put(value);
    }
}

void UnpackGeoPaintRecord(std::span<const std::uint8_t> source, std::size_t begin, std::size_t end, TUnpackBuffer& out)
{
    std::array<std::uint8_t, kLongestPattern> room{};
    TByteReader reader(source, begin);
    while (reader.Position() < end) {
        const std::uint8_t code = reader.U8();
        if (code >= 1 && code <= 63) {
            CopyLiterals(reader, code, out);
        } else if (code >= 65 && code <= 127) {
            // Code 66 reads 8 bytes and writes them twice, 16 in all.
            out.PutPattern(ReadPattern(reader, kPaintPatternSize, room), code - 64u);
        } else if (code >= 129) {
            out.PutRun(reader.U8(), code - 128u);
        }
    }
}

void UnpackAlbumEntry(std::span<const std::uint8_t> source, std::size_t begin, std::size_t end, TUnpackBuffer& out)
{
    std::array<std::uint8_t, kLongestPattern> room{};
    TByteReader reader(source, begin);
    while (reader.Position() < end) {
        const std::uint8_t code = reader.U8();
        if (code == 0 || code == 128) {
            reader.Skip(1);
        } else if (code <= 127) {
            out.PutRun(reader.U8(), code);
        } else if (code <= 220) {
            CopyLiterals(reader, code - 128u, out);
        } else {
            const std::uint8_t times = reader.U8();
            out.PutPattern(ReadPattern(reader, code - 220u, room), times);
            // Code 223 with a count of 4 writes 4 * 3 = 12 bytes but advances by 10; the next code
            // overwrites the last two. The step is taken for a count of 0 too, and stops at
            // position 0.
            out.StepBack(2);
        }
    }
}

void UnpackPhotoScrap(std::span<const std::uint8_t> source, std::size_t begin, std::size_t end, TUnpackBuffer& out)
{
    std::array<std::uint8_t, kLongestPattern> room{};
    TByteReader reader(source, begin);
    while (reader.Position() < end) {
        const std::uint8_t code = reader.U8();
        if (code == 0) continue;
        if (code <= 127) {
            out.PutRun(reader.U8(), code);
        } else if (code <= 219) {
            CopyLiterals(reader, code - 128u, out);
        } else {
            const std::uint8_t times = reader.U8();
            out.PutPattern(ReadPattern(reader, code - 219u, room), times);
        }
    }
}

}  // namespace velkar
