#pragma once

#include "formats/pc/PcPicture.h"

#include <cstdint>
#include <span>

namespace velkar {

// Photoshop documents (.psd, and .pdd of PhotoDeluxe, the same layout), all numbers big-endian: a
// 26-byte header ("8BPS", version 1, 6 reserved bytes, channels, height, width, bits per channel,
// colour mode), then three sections each led by its 32-bit length (colour mode data: the palette of
// indexed pictures, 256 reds, 256 greens, 256 blues; image resources; layers and masks), then the
// flattened composite: a 16-bit compression (0 raw, 1 PackBits with a table of 16-bit byte counts,
// one per row of every channel) and the channels one after the other. Greyscale, indexed and RGB
// pictures of 8 and 16 bits per channel are read; the layers are not needed for the composite.
TPcImage DecodePsd(std::span<const std::uint8_t> bytes);

bool LooksLikePsd(std::span<const std::uint8_t> bytes);

}  // namespace velkar
