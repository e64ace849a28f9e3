#pragma once

// Multicolour pictures of Picasso 64 ("p64") and Flying Colors ("fly"): 10050 bytes. A load
// address, colour RAM at offset 2, screen RAM at 1026, the background colour at 2049 and the bitmap
// at 2050.

#include "formats/bitmap/TLayoutBitmapPic.h"

namespace velkar {

class TPictureRegistry;

class TPicasso64Pic : public TLayoutFilePicOf<TPicasso64Pic, TMulticolourLayout, 10050> {
public:
    static constexpr const char* kClassName = "TPicasso64Pic";

    static std::span<const TMulticolourLayout> Layouts();
};

void RegisterPicasso64Pic(TPictureRegistry& registry);

}  // namespace velkar
