#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

namespace velkar {

// The byte at index, or 0 past the end: C64 files read beyond their end as zeros.
constexpr std::uint8_t ByteAt(std::span<const std::uint8_t> bytes, std::size_t index)
{
    return index < bytes.size() ? bytes[index] : 0;
}

// A sticky, bounds-checked reader over a byte view. A read past the end yields 0 (or the part that
// is there) and sets Overrun(), so a decoder reads straight through and checks once.
class TByteReader {
public:
    explicit TByteReader(std::span<const std::uint8_t> bytes, std::size_t position = 0)
        : m_bytes(bytes), m_position(std::min(position, bytes.size())), m_overrun(position > bytes.size())
    {
    }

    std::uint8_t U8()
    {
        if (m_position >= m_bytes.size()) {
            m_overrun = true;
            return 0;
        }
        return m_bytes[m_position++];
    }
    std::uint16_t U16Le()
    {
        const std::uint16_t low = U8();
        return static_cast<std::uint16_t>(low | (U8() << 8));
    }
    std::uint16_t U16Be()
    {
        const std::uint16_t high = U8();
        return static_cast<std::uint16_t>((high << 8) | U8());
    }
    std::uint32_t U32Le()
    {
        const std::uint32_t low = U16Le();
        return low | (std::uint32_t{U16Le()} << 16);
    }
    std::uint32_t U32Be()
    {
        const std::uint32_t high = U16Be();
        return (high << 16) | U16Be();
    }
    std::uint8_t PeekU8() const { return ByteAt(m_bytes, m_position); }

    // The next count bytes, or as many as there are (setting Overrun when short).
    std::span<const std::uint8_t> Take(std::size_t count)
    {
        const std::size_t available = std::min(count, Remaining());
        if (available < count) m_overrun = true;
        const auto part = m_bytes.subspan(m_position, available);
        m_position += available;
        return part;
    }
    void Skip(std::size_t count) { Take(count); }
    void Seek(std::size_t position)
    {
        m_overrun = m_overrun || position > m_bytes.size();
        m_position = std::min(position, m_bytes.size());
    }

    std::size_t Position() const { return m_position; }
    std::size_t Size() const { return m_bytes.size(); }
    std::size_t Remaining() const { return m_bytes.size() - m_position; }
    bool AtEnd() const { return m_position >= m_bytes.size(); }
    bool Overrun() const { return m_overrun; }

private:
    std::span<const std::uint8_t> m_bytes;
    std::size_t m_position;
    bool m_overrun;
};

}  // namespace velkar
