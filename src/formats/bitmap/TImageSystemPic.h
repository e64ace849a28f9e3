#pragma once

// Files named ".ish" come from two programs, told apart by their length:
//   9194   Image System, hires: a load address, the 8000-byte bitmap at offset 2 and the screen RAM
//          at 8194 (a set bit shows its high nibble, a clear bit its low nibble): Hi-Eddi's layout
//          without its last bytes. Any length but 30738 is read as this layout.
//   30738  Interlace-Super-Hires Painter: hires interlace with sprites (TSuperHiresInterlacePic.h).
//          That reader stays with the picture, so the window shows it as mixed colours; nothing of
//          such a file is written back.

#include "formats/bitmap/TLayoutBitmapPic.h"

namespace velkar {

class TPictureRegistry;

class TImageSystemPic : public TLayoutFilePicOf<TImageSystemPic, THiresLayout, 9194> {
public:
    static constexpr const char* kClassName = "TImageSystemPic";

    static std::span<const THiresLayout> Layouts();

    void SaveToStream(std::vector<std::uint8_t>& stream) const override;

protected:
    void DecodeStream(std::span<const std::uint8_t> bytes) override;
};

void RegisterImageSystemPic(TPictureRegistry& registry);

}  // namespace velkar
