#pragma once

#include "core/TBitmap32.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace velkar {

// The PC formats a picture can be saved as, by file extension (with or without its dot, any case):
// bmp (24-bit), gif, jpg/jpeg (the library defaults, quality 75) and png. nullopt for any other
// extension.
std::optional<std::vector<std::uint8_t>> EncodePcPicture(const TBitmap32& picture, std::string_view extension);

}  // namespace velkar
