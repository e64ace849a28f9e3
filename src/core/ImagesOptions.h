#pragma once

#include "core/TIniFile.h"

#include <cstdint>

namespace velkar {

// Section Images of the settings file, read by the FLI and interlace classes when they are created.
struct TImagesOptions {
    bool move1 = true;        // Move1: show the second interlace frame one pixel to the left
    std::uint8_t fliBug = 1;  // FLIBug: how the FLI-bug columns of interlaced pictures are shown
};

TImagesOptions ReadImagesOptions(const TIniFile& ini);
// From the program's settings file.
TImagesOptions LoadImagesOptions();

}  // namespace velkar
