/*
 * Writes a picture as an uncompressed bitmap: the two headers field by field, then the pixels. The
 * PutU16 and PutU32 helpers append low byte first whatever the byte order of the machine, so the
 * order of the calls is the file layout.
 */
#include "formats/pc/BmpWriter.h"

#include "core/EVelkarError.h"

namespace velkar {
namespace {

constexpr std::uint32_t kHeadersSize = 14 + 40;
constexpr std::uint32_t kPixelsPerMetre = 2835;  // 72 dpi

void PutU16(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    PutU16(out, value & 0xFFFF);
    PutU16(out, value >> 16);
}

}  // namespace

std::vector<std::uint8_t> EncodeBmp(const TBitmap32& picture)
{
    if (picture.Empty()) throw EVelkarError("BMP: empty picture");
    const auto width = static_cast<std::uint32_t>(picture.Width());
    const auto height = static_cast<std::uint32_t>(picture.Height());
    // A width of 5 needs 15 bytes, rounded up to a stride of 16.
    const std::uint32_t stride = (width * 3 + 3) / 4 * 4;
    const std::uint32_t imageSize = stride * height;
    std::vector<std::uint8_t> out;
    out.reserve(kHeadersSize + imageSize);
    out.push_back('B');
    out.push_back('M');
    PutU32(out, kHeadersSize + imageSize);
    PutU32(out, 0);
    // The pixels follow the headers directly, as 24-bit pixels need no palette.
    PutU32(out, kHeadersSize);
    PutU32(out, 40);
    PutU32(out, width);
    // A positive height declares the rows bottom-up, so the loop below must start with the last
    // one.
    PutU32(out, height);
    PutU16(out, 1);
    PutU16(out, 24);
    PutU32(out, 0);
    PutU32(out, imageSize);
    PutU32(out, kPixelsPerMetre);
    PutU32(out, kPixelsPerMetre);
    PutU32(out, 0);
    PutU32(out, 0);
    for (int y = picture.Height() - 1; y >= 0; --y) {
        const TColour32* row = picture.ScanLine(y);
        for (std::uint32_t x = 0; x < width; ++x) {
            out.push_back(BlueOf(row[x]));
            out.push_back(GreenOf(row[x]));
            out.push_back(RedOf(row[x]));
        }
        out.resize(out.size() + (stride - width * 3), 0);
    }
    return out;
}

}  // namespace velkar
