/*
 * Unpacks a stream of command bytes in which the top bit tells a run from a block of literals and
 * the low seven bits give the length. The output has the requested size from the start, so data
 * that ends early leaves zeros behind and complete false.
 */
#include "formats/UnpackPRle.h"

#include "core/TByteReader.h"

#include <algorithm>

namespace velkar {
namespace {

constexpr std::uint8_t kRunFlag = 128;

}  // namespace

TUnpacked UnpackPRle(std::span<const std::uint8_t> source, std::size_t start, std::size_t size)
{
    TUnpacked out{std::vector<std::uint8_t>(size, 0), false};
    TByteReader reader(source, start);
    std::size_t written = 0;
    while (written < size && !reader.AtEnd()) {
        // For example, 83 07 02 09 0A (hex) unpacks to 07 07 07 09 0A. Command 128 is a run of
        // length 0: it consumes its value byte and writes nothing.
        const std::uint8_t command = reader.U8();
        const auto at = out.bytes.begin() + static_cast<std::ptrdiff_t>(written);
        if (command >= kRunFlag) {
            const std::size_t count = std::min<std::size_t>(command - kRunFlag, size - written);
            const std::uint8_t value = reader.U8();
            if (reader.Overrun()) break;
            std::fill_n(at, count, value);
            written += count;
            continue;
        }
        const auto literal = reader.Take(std::min<std::size_t>(command, size - written));
        std::copy(literal.begin(), literal.end(), at);
        // Advancing by the bytes really taken, not by the length asked for, keeps written in step
        // with the output.
        written += literal.size();
    }
    out.complete = written == size;
    return out;
}

}  // namespace velkar
