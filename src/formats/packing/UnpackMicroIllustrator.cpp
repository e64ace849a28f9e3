/*
 * Expands commands into the caller's buffer, taking each as a literal block or a run by its top
 * bit.
 */
#include "formats/packing/UnpackMicroIllustrator.h"

#include <algorithm>

namespace velkar {
namespace {

constexpr std::uint8_t kLiteralFlag = 0x80;

}  // namespace

std::size_t UnpackMicroIllustrator(TByteReader& reader, std::span<std::uint8_t> out)
{
    std::size_t written = 0;
    while (!reader.AtEnd() && written < out.size()) {
        const std::uint8_t command = reader.U8();
        const bool literal = command >= kLiteralFlag;
        std::size_t count = literal ? command - kLiteralFlag : command;
        // The bytes 00 01 40 v write 320 copies of v, and 80 01 40 copies 320 literal bytes.
        if (count == 0) count = reader.U16Be();
        count = std::min(count, out.size() - written);
        if (literal) {
            // Take may return fewer bytes than count at the end of the data, so written advances
            // by what was really copied.
            const auto bytes = reader.Take(count);
            std::copy(bytes.begin(), bytes.end(), out.begin() + static_cast<std::ptrdiff_t>(written));
            written += bytes.size();
        } else {
            const std::uint8_t value = reader.U8();
            if (reader.Overrun()) break;  // a run cut by the end of the data
            std::fill_n(out.begin() + static_cast<std::ptrdiff_t>(written), count, value);
            written += count;
        }
    }
    return written;
}

}  // namespace velkar
