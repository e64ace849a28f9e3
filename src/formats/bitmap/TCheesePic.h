#pragma once

// Multicolour pictures of Cheese ("che"): 20482 bytes. A load address, the bitmap at offset 2,
// screen RAM at 16898, colour RAM at 18434 and the background colour at 20479; the bytes between
// are the program's own.

#include "formats/bitmap/TLayoutBitmapPic.h"

namespace velkar {

class TPictureRegistry;

class TCheesePic : public TLayoutFilePicOf<TCheesePic, TMulticolourLayout, 20482> {
public:
    static constexpr const char* kClassName = "TCheesePic";

    static std::span<const TMulticolourLayout> Layouts();
};

void RegisterCheesePic(TPictureRegistry& registry);

}  // namespace velkar
