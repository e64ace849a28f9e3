#pragma once

// Multicolour pictures of Create with Garfield ("cwg"): 10007 bytes. A load address, the bitmap
// at offset 2, screen RAM at 8002, colour RAM at 9002, the background colour at 10002 and four
// bytes more.

#include "formats/bitmap/TLayoutBitmapPic.h"

namespace velkar {

class TPictureRegistry;

class TGarfieldPic : public TLayoutFilePicOf<TGarfieldPic, TMulticolourLayout, 10007> {
public:
    static constexpr const char* kClassName = "TGarfieldPic";

    static std::span<const TMulticolourLayout> Layouts();
};

void RegisterGarfieldPic(TPictureRegistry& registry);

}  // namespace velkar
