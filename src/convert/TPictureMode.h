#pragma once

#include <cstdint>

namespace velkar {

// The C64 mode a picture window's content is in; stored in undo steps as this byte.
enum class TPictureMode : std::uint8_t {
    Multicolour = 0,
    Fli = 1,
    GoDot = 2,
    MulticolourInterlace = 3,
    InterlacedFli = 4,
    TrueColour = 5,
};

}  // namespace velkar
