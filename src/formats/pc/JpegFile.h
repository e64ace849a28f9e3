#pragma once

#include "core/TBitmap32.h"
#include "formats/pc/PcPicture.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace velkar {

// JPEG through libjpeg: greyscale, YCbCr and (Adobe, inverted) CMYK/YCCK files. A file that ends
// early gives what libjpeg decoded (it fills the missing part itself) and is flagged as truncated.
// Decoded at a reduced size where a TReducedPcDecoding asks for it (DecodeJpegAtLeast).
TPcImage DecodeJpeg(std::span<const std::uint8_t> bytes);
// With a minimum: the library's DCT scaling decodes the picture at the smallest of its scales
// (1/8, 2/8, ... 8/8) that is still at least minimum in both directions; without one, whole.
TPcImage DecodeJpegAtLeast(std::span<const std::uint8_t> bytes, std::optional<TPcMinimumSize> minimum);

// The library's default settings (jpeg_set_defaults: quality 75, 4:2:0, baseline Huffman).
std::vector<std::uint8_t> EncodeJpeg(const TBitmap32& picture);

bool LooksLikeJpeg(std::span<const std::uint8_t> bytes);

}  // namespace velkar
