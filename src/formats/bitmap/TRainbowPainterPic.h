#pragma once

// Multicolour pictures of Rainbow Painter ("rp"): 10242 bytes, load address $5C00 in real files.
// Screen RAM at offset 2, the bitmap at 1026 and colour RAM at 9218; the background is not stored
// and shows black.

#include "formats/bitmap/TLayoutBitmapPic.h"

namespace velkar {

class TPictureRegistry;

class TRainbowPainterPic : public TLayoutFilePicOf<TRainbowPainterPic, TMulticolourLayout, 10242> {
public:
    static constexpr const char* kClassName = "TRainbowPainterPic";

    static std::span<const TMulticolourLayout> Layouts();
};

void RegisterRainbowPainterPic(TPictureRegistry& registry);

}  // namespace velkar
