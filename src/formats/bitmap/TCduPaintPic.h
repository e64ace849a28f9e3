#pragma once

// Multicolour pictures of CDU-Paint ("cdu"): 10277 bytes. A load address and 273 bytes of the
// program's own come before the bitmap, which is at offset 275; screen RAM at 8275, colour RAM at
// 9275, the background colour at 10275.

#include "formats/bitmap/TLayoutBitmapPic.h"

namespace velkar {

class TPictureRegistry;

class TCduPaintPic : public TLayoutFilePicOf<TCduPaintPic, TMulticolourLayout, 10277> {
public:
    static constexpr const char* kClassName = "TCduPaintPic";

    static std::span<const TMulticolourLayout> Layouts();
};

void RegisterCduPaintPic(TPictureRegistry& registry);

}  // namespace velkar
