#pragma once

// Multicolour pictures of Micro Illustrator ("mil"). A 22-byte header, whose byte 7 is the storage
// mode and byte 8 the background colour, then the screen RAM, the colour RAM and the bitmap:
//   mode 0  plain, 10022 bytes: screen RAM at 22, colour RAM at 1022, the bitmap at 2022;
//   mode 2  the same 10000 bytes packed (UnpackMicroIllustrator) from offset 22;
//   mode 1  packed too, and stored column by column: for each 8-pixel column, its 100 even lines,
//           then its 100 odd lines; screen and colour RAM likewise per column, the 13 even cell
//           rows, then the 12 odd ones.
// Any other mode is not a picture of this program.

#include "formats/bitmap/TLayoutBitmapPic.h"

namespace velkar {

class TPictureRegistry;

class TMicroIllustratorPic : public TLayoutBitmapPicOf<TMicroIllustratorPic, 10022> {
public:
    static constexpr const char* kClassName = "TMicroIllustratorPic";

protected:
    void DecodeStream(std::span<const std::uint8_t> bytes) override;
};

void RegisterMicroIllustratorPic(TPictureRegistry& registry);

}  // namespace velkar
