/*
 * Copies a packed stream into a memory image, expanding an escape byte, count and value into a
 * run. The vector form allocates the image and runs the span form once from position 0, while
 * callers of the span form carry the position from section to section.
 */
#include "formats/packing/UnpackEscapeRle.h"

#include "core/TByteReader.h"

#include <stdexcept>

namespace velkar {

std::vector<std::uint8_t> UnpackEscapeRle(std::span<const std::uint8_t> source, std::size_t start,
                                          std::uint8_t escape, std::size_t limit)
{
    std::vector<std::uint8_t> image(limit + kEscapeRleOverrun, 0);
    TByteReader reader(source, start);
    UnpackEscapeRleInto(reader, escape, image, 0, limit);
    return image;
}

std::size_t UnpackEscapeRleInto(TByteReader& reader, std::uint8_t escape, std::span<std::uint8_t> image,
                                std::size_t written, std::size_t limit)
{
    // Runs are written without a bounds test per byte, so the room is demanded first: a run of 255
    // starting at limit - 1 ends with written at limit + 254.
    if (image.size() < limit + kEscapeRleOverrun) throw std::logic_error("UnpackEscapeRleInto: image too small");
    while (!reader.AtEnd() && written < limit) {
        const std::uint8_t token = reader.U8();
        if (token != escape) {
            image[written++] = token;
            continue;
        }
        const std::uint8_t count = reader.U8();
        const std::uint8_t value = reader.U8();
        for (unsigned i = 0; i < count; ++i) image[written++] = value;
    }
    return written;
}

}  // namespace velkar
