#pragma once

// Multicolour pictures of Dolphin Ed ("dol") and Bitmap Editor ("bed"), in Dolphin Ed's layout: a
// load address, colour RAM at offset 2, the background colour at 2026, screen RAM at 1026 and the
// bitmap at 2050. Files are 10050, 10241 or 10242 bytes long.

#include "formats/bitmap/TLayoutBitmapPic.h"

namespace velkar {

class TPictureRegistry;

class TDolphinEdPic : public TLayoutFilePicOf<TDolphinEdPic, TMulticolourLayout, 10242> {
public:
    static constexpr const char* kClassName = "TDolphinEdPic";

    static std::span<const TMulticolourLayout> Layouts();
};

void RegisterDolphinEdPic(TPictureRegistry& registry);

}  // namespace velkar
