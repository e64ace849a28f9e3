#pragma once

// The three compaction schemes of GEOS pictures. Each reads code bytes from source[begin] while the
// read position is below end; the bytes a code takes may lie at or beyond end (they are read from
// source, and as 0 past its end). c is the code byte:
//   geoPaint record      1..63 c literal bytes; 65..127 an 8-byte pattern written c-64 times;
//                        129..255 the next byte c-128 times; 0, 64, 128 skipped.
//   album/geoWrite entry 1..127 the next byte c times; 129..220 c-128 literal bytes;
//                        221..255 a count R and a pattern of c-220 bytes, written R times, after
//                        which the write position steps back two bytes; 0 and 128 skip the next byte.
//   photo scrap          1..127 the next byte c times; 128..219 c-128 literal bytes;
//                        220..255 a count R and a pattern of c-219 bytes, written R times; 0 skipped.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace velkar {

// A zero-filled output of fixed capacity: writes beyond it are dropped but still move the position,
// so a stream that asks for more than the buffer holds ends where it would have ended.
class TUnpackBuffer {
public:
    explicit TUnpackBuffer(std::size_t capacity) : m_bytes(capacity, 0) {}

    void Put(std::uint8_t value)
    {
        if (m_position < m_bytes.size()) m_bytes[m_position] = value;
        ++m_position;
    }
    void PutRun(std::uint8_t value, std::size_t count);
    void PutPattern(std::span<const std::uint8_t> pattern, std::size_t times);
    void StepBack(std::size_t count) { m_position = count < m_position ? m_position - count : 0; }

    // Where the next byte goes: the length of the output, which may exceed the capacity.
    std::size_t Position() const { return m_position; }
    std::span<const std::uint8_t> Bytes() const { return m_bytes; }

private:
    std::vector<std::uint8_t> m_bytes;
    std::size_t m_position = 0;
};

void UnpackGeoPaintRecord(std::span<const std::uint8_t> source, std::size_t begin, std::size_t end, TUnpackBuffer& out);
void UnpackAlbumEntry(std::span<const std::uint8_t> source, std::size_t begin, std::size_t end, TUnpackBuffer& out);
void UnpackPhotoScrap(std::span<const std::uint8_t> source, std::size_t begin, std::size_t end, TUnpackBuffer& out);

}  // namespace velkar
