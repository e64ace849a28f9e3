#pragma once

// Hires pictures of Image System ("ish"): a load address, the 8000-byte bitmap at offset 2 and the
// screen RAM at 8194 (a set bit shows its high nibble, a clear bit its low nibble), 9194 bytes in
// all: Hi-Eddi's layout without its last bytes.

#include "formats/TLayoutBitmapPic.h"

namespace velkar {

class TPictureRegistry;

class TImageSystemPic : public TLayoutFilePicOf<TImageSystemPic, THiresLayout, 9194> {
public:
    static constexpr const char* kClassName = "TImageSystemPic";

    static std::span<const THiresLayout> Layouts();
};

void RegisterImageSystemPic(TPictureRegistry& registry);

}  // namespace velkar
