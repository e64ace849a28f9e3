/*
 * Expands a stream with one escape byte into a zero-filled buffer of fixed size and reports both
 * whether it was filled and whether the data fitted it exactly.
 */
#include "formats/packing/UnpackCRle.h"

#include "core/TByteReader.h"

#include <algorithm>

namespace velkar {

TCRleResult UnpackCRle(std::span<const std::uint8_t> source, std::size_t start, std::uint8_t escape, std::size_t size)
{
    TCRleResult result{{std::vector<std::uint8_t>(size, 0), false}, false};
    std::vector<std::uint8_t>& out = result.unpacked.bytes;
    TByteReader reader(source, start);
    std::size_t written = 0;
    bool cut = false;
    while (written < size && !reader.AtEnd()) {
        const std::uint8_t token = reader.U8();
        if (token != escape) {
            out[written++] = token;
            continue;
        }
        // The stored count is one less than the run: 0 gives 1 copy, 255 gives 256.
        const std::size_t count = std::size_t{reader.U8()} + 1;
        const std::uint8_t value = reader.U8();
        const std::size_t run = std::min(count, size - written);
        cut = cut || run < count;
        std::fill_n(out.begin() + static_cast<std::ptrdiff_t>(written), run, value);
        written += run;
    }
    result.unpacked.complete = written == size;
    // With size 10 and 8 bytes written, a run of 5 is cut to 2: complete, but not exact. Bytes
    // left over in the source also rule out exact.
    result.exact = result.unpacked.complete && !cut && !reader.Overrun() && reader.AtEnd();
    return result;
}

}  // namespace velkar
