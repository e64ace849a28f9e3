#pragma once

// Black-on-white hires pictures of Star Painter ("gr", "cs"), of any size in whole characters: byte
// 0 is the width in characters, byte 1 the height in character rows (where other files keep a load
// address), then the characters of 8 bytes each, row by row, a set bit black. The file is
// 2 + width * height * 8 bytes; a picture of 0 characters is not one.

#include "formats/bitmap/TLayoutBitmapPic.h"

namespace velkar {

class TPictureRegistry;

class TStarPainterPic : public TLayoutBitmapPicOf<TStarPainterPic, 2 + 255 * 255 * 8> {
public:
    static constexpr const char* kClassName = "TStarPainterPic";

protected:
    void DecodeStream(std::span<const std::uint8_t> bytes) override;
};

void RegisterStarPainterPic(TPictureRegistry& registry);

}  // namespace velkar
