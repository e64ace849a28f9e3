#pragma once

// Hires pictures in Doodle's layout, as Hires-Editor ("het"), Run Paint's hires mode ("rph") and
// Doodle ("ddp") save them: a load address (Doodle's is $5C00), the screen RAM (1024 bytes from
// offset 2; a set bit shows its high nibble, a clear bit its low nibble), then the 8000-byte bitmap
// at offset 1026. Plain files are 9026, 9217, 9218 or 9346 bytes long. A file of any other length
// is Doodle-packed from offset 2 ($FE, value, count: count copies, 0 none; any other byte as it
// is) into 9024 bytes: screen RAM at 0, bitmap at 1024.

#include "formats/bitmap/TLayoutBitmapPic.h"

namespace velkar {

class TPictureRegistry;

class THiresEditorPic : public TLayoutBitmapPicOf<THiresEditorPic, 9346> {
public:
    static constexpr const char* kClassName = "THiresEditorPic";

protected:
    void DecodeStream(std::span<const std::uint8_t> bytes) override;
};

void RegisterHiresEditorPic(TPictureRegistry& registry);

}  // namespace velkar
