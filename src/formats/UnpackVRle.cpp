/*
 * Unpacks a stream of blocks, each a command byte and a count followed by either one value to
 * repeat or that many literal bytes. Decoding ends when the output is full, the source runs out or
 * an unknown command appears; whatever was not written stays zero.
 */
#include "formats/UnpackVRle.h"

#include "core/TByteReader.h"

#include <algorithm>

namespace velkar {
namespace {

constexpr std::uint8_t kLiteralCommand = 0;
constexpr std::uint8_t kRunCommand = 1;

// A count byte cannot hold 256, so 0 stands for it.
constexpr std::size_t RunLength(std::uint8_t count) { return count == 0 ? 256 : count; }

}  // namespace

TUnpacked UnpackVRle(std::span<const std::uint8_t> source, std::size_t start, std::size_t size)
{
    TUnpacked out{std::vector<std::uint8_t>(size, 0), false};
    TByteReader reader(source, start);
    std::size_t written = 0;
    while (written < size && !reader.AtEnd()) {
        const std::uint8_t command = reader.U8();
        // Bytes after an unknown command cannot be divided into blocks, so the output so far is
        // kept and complete stays false.
        if (command != kLiteralCommand && command != kRunCommand) break;
        const std::size_t count = std::min(RunLength(reader.U8()), size - written);
        // For example, 01 03 07 00 02 09 0A (hex) gives 07 07 07 and then 09 0A.
        if (command == kRunCommand) {
            std::fill_n(out.bytes.begin() + static_cast<std::ptrdiff_t>(written), count, reader.U8());
            written += count;
            continue;
        }
        const auto literal = reader.Take(count);
        std::copy(literal.begin(), literal.end(), out.bytes.begin() + static_cast<std::ptrdiff_t>(written));
        written += literal.size();
    }
    out.complete = written == size;
    return out;
}

}  // namespace velkar
