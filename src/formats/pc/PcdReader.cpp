/*
 * Reads the Base picture of a Photo CD pack at its fixed offset and size, one pair of rows at a
 * time. DecodePcd takes two luma rows and the chroma they share from each block and has YccToRgb
 * turn them into pixels. A file that ends inside a pair loses that whole pair and is flagged as
 * truncated.
 */
#include "formats/pc/PcdReader.h"

#include <algorithm>
#include <cstring>

namespace velkar {
namespace {

constexpr const char* kFormat = "PCD";
constexpr std::size_t kSignatureOffset = 0x800;
constexpr char kSignature[] = "PCD_IPI";
constexpr std::size_t kBaseOffset = 0x30000;
constexpr int kBaseWidth = 768;
constexpr int kBaseHeight = 512;
constexpr std::size_t kRowPairSize = 2 * kBaseWidth + kBaseWidth;  // two luma rows, two half chroma rows

// Adding 0.5 before the cast rounds to the nearest value; clamping keeps the cast in range.
std::uint8_t Clamp(double value) { return static_cast<std::uint8_t>(std::clamp(value + 0.5, 0.0, 255.0)); }

// Chroma 156 and 137 are neutral: y = 156 with them gives 211.9 in each channel, the grey 212.
TColour32 YccToRgb(int y, int c1, int c2)
{
    const double luma = 1.3584 * y;
    const double blue = 2.2179 * (c1 - 156);
    const double red = 1.8215 * (c2 - 137);
    return Colour32(Clamp(luma + red), Clamp(luma - 0.194 * blue - 0.509 * red), Clamp(luma + blue));
}

}  // namespace

bool LooksLikePcd(std::span<const std::uint8_t> bytes)
{
    // The - 1 leaves out the terminating zero of the string, so 7 bytes are compared.
    return bytes.size() >= kSignatureOffset + sizeof kSignature - 1 &&
           std::memcmp(bytes.data() + kSignatureOffset, kSignature, sizeof kSignature - 1) == 0;
}

TPcImage DecodePcd(std::span<const std::uint8_t> bytes)
{
    if (!LooksLikePcd(bytes)) ThrowPcFormatError(kFormat, "no PCD_IPI signature at 0x800");
    if (bytes.size() <= kBaseOffset) ThrowPcFormatError(kFormat, "the file ends before the Base picture");
    TPcImage image;
    // 393,216 pixels are under the million that is always allowed, so a short file is not refused
    // here; the loop below finds its end.
    AllocatePcPicture(image, kFormat, kBaseWidth, kBaseHeight, bytes.size(), TPcCoding::Raw);
    const auto base = bytes.subspan(kBaseOffset);
    for (int pair = 0; pair < kBaseHeight / 2; ++pair) {
        const std::size_t start = static_cast<std::size_t>(pair) * kRowPairSize;
        if (base.size() < start + kRowPairSize) {
            image.truncated = true;
            break;
        }
        const auto rows = base.subspan(start, kRowPairSize);
        const auto c1 = rows.subspan(2 * kBaseWidth, kBaseWidth / 2);
        const auto c2 = rows.subspan(2 * kBaseWidth + kBaseWidth / 2, kBaseWidth / 2);
        for (int half = 0; half < 2; ++half) {
            const auto luma = rows.subspan(static_cast<std::size_t>(half) * kBaseWidth, kBaseWidth);
            TColour32* out = image.picture.ScanLine(2 * pair + half);
            // Pixels 0 and 1 share chroma byte 0, pixels 766 and 767 byte 383.
            for (std::size_t x = 0; x < kBaseWidth; ++x) out[x] = YccToRgb(luma[x], c1[x / 2], c2[x / 2]);
        }
    }
    return image;
}

}  // namespace velkar
