#pragma once

// Black-on-white hires bitmaps of Run Paint's mono mode ("rpo") and Gigapaint hires ("gih"): a load
// address (real files $6000), then the 8000-byte bitmap; a set bit shows black, a clear bit white.
// Files are 8002 bytes.

#include "formats/bitmap/TLayoutBitmapPic.h"

namespace velkar {

class TPictureRegistry;

class TRunPaintMonoPic : public TLayoutFilePicOf<TRunPaintMonoPic, THiresLayout, 8002> {
public:
    static constexpr const char* kClassName = "TRunPaintMonoPic";

    static std::span<const THiresLayout> Layouts();
};

void RegisterRunPaintMonoPic(TPictureRegistry& registry);

}  // namespace velkar
