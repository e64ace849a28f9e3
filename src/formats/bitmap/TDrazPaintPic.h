#pragma once

// Multicolour pictures of Drazpaint ("drz", "drp"), load address $5800. A plain file is 10051
// bytes: colour RAM at offset 2, screen RAM at 1026, the bitmap at 2050, the background colour at
// 10050. A packed file has "DRAZPAINT 1.4" at offset 2 and its escape byte at 15; from offset 16,
// escape, count, value stands for count copies of value (0: none) and any other byte for itself,
// unpacking into the plain file's offsets 2 to 10050.

#include "formats/bitmap/TLayoutBitmapPic.h"

namespace velkar {

class TPictureRegistry;

class TDrazPaintPic : public TLayoutBitmapPicOf<TDrazPaintPic, 10051> {
public:
    static constexpr const char* kClassName = "TDrazPaintPic";

protected:
    void DecodeStream(std::span<const std::uint8_t> bytes) override;
};

void RegisterDrazPaintPic(TPictureRegistry& registry);

}  // namespace velkar
