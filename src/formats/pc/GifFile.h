#pragma once

#include "core/TBitmap32.h"
#include "formats/pc/PcPicture.h"

#include <cstdint>
#include <span>
#include <vector>

namespace velkar {

// The first picture of a GIF (87a or 89a) through giflib, placed on its logical screen; pixels
// outside it or transparent stay black.
TPcImage DecodeGif(std::span<const std::uint8_t> bytes);

// A picture of at most 256 colours is written with exactly its colours; a picture of more is first
// reduced to a 256-colour median-cut palette with Floyd-Steinberg dithering.
std::vector<std::uint8_t> EncodeGif(const TBitmap32& picture);

bool LooksLikeGif(std::span<const std::uint8_t> bytes);

}  // namespace velkar
