/*
 * Expands a PackBits stream straight into the caller's buffer, cutting each literal or run to the
 * room left; an empty buffer succeeds without reading.
 */
#include "formats/packing/PackBits.h"

#include <algorithm>

namespace velkar {

bool UnpackBits(TByteReader& reader, std::span<std::uint8_t> out)
{
    constexpr std::uint8_t kNoOperation = 128;
    std::size_t filled = 0;
    while (filled < out.size()) {
        if (reader.AtEnd()) return false;
        const std::uint8_t control = reader.U8();
        if (control == kNoOperation) continue;
        if (control < kNoOperation) {
            // Control 2 asks for 3 bytes. With room for 2, the third stays unread in reader.
            const auto literal = reader.Take(std::min<std::size_t>(control + 1u, out.size() - filled));
            std::copy(literal.begin(), literal.end(), out.begin() + static_cast<std::ptrdiff_t>(filled));
            filled += literal.size();
            // The literal bytes that were present have already been written at this point.
            if (reader.Overrun()) return false;
        } else {
            if (reader.AtEnd()) return false;
            const std::uint8_t value = reader.U8();
            // Control 254 gives 257 - 254 = 3 copies, and 129 the longest run, 128.
            const std::size_t count = std::min<std::size_t>(257u - control, out.size() - filled);
            std::fill_n(out.begin() + static_cast<std::ptrdiff_t>(filled), count, value);
            filled += count;
        }
    }
    return true;
}

}  // namespace velkar
