/*
 * Adapts the shared escape-run unpackers to outputs of a fixed size: each function allocates a
 * zeroed buffer, unpacks into it and calls it complete only when every byte was written.
 */
#include "formats/packing/UnpackURle.h"

#include "core/TByteReader.h"
#include "formats/packing/UnpackEscapeRuns.h"

#include <algorithm>

namespace velkar {

// U-RLE is the escape, count, value scheme with a count of 0 meaning 256.
TUnpacked UnpackURle(std::span<const std::uint8_t> source, std::size_t start, std::uint8_t escape, std::size_t size)
{
    TUnpacked out{std::vector<std::uint8_t>(size, 0), false};
    TByteReader reader(source, start);
    out.complete = UnpackEscapeRuns(reader, CountFirstRuns(escape), out.bytes) == size;
    return out;
}

TUnpacked UnpackBackwardURle(std::span<const std::uint8_t> source, std::size_t first, std::size_t end,
                             std::uint8_t escape, std::size_t size)
{
    TUnpacked out{std::vector<std::uint8_t>(size, 0), false};
    // Only the end is cut off here; the view still begins at offset 0, so first keeps its meaning
    // as a file offset.
    const std::span<const std::uint8_t> packed = source.first(std::min(end, source.size()));
    out.complete = UnpackEscapeRunsBackward(packed, first, CountFirstRuns(escape), out.bytes) == size;
    return out;
}

}  // namespace velkar
