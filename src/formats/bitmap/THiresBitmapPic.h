#pragma once

// Black-and-white hires bitmaps of Hires-Bitmap ("hir", "hbm"), Fun Graphics Machine screens
// ("fgs"), Mono Magic ("mon") and Gigacad ("gcd"): a load address (real files $2000), then the
// 8000-byte bitmap; a set bit shows white, a clear bit black. Files are 8002 bytes, or 8194 with
// the rest of the 8 KB bank after the bitmap (not shown).

#include "formats/bitmap/TLayoutBitmapPic.h"

namespace velkar {

class TPictureRegistry;

class THiresBitmapPic : public TLayoutFilePicOf<THiresBitmapPic, THiresLayout, 8194> {
public:
    static constexpr const char* kClassName = "THiresBitmapPic";

    static std::span<const THiresLayout> Layouts();
};

void RegisterHiresBitmapPic(TPictureRegistry& registry);

}  // namespace velkar
