#pragma once

// Sprite sets, shown as a sheet of their sprites: 24 x 21 pixels each, 2-pixel gaps between them,
// multicolour sprites with their double-width pixels. Every sprite takes 64 bytes: 63 bytes of
// pixels (21 rows of 3) and one more.
//   spd  SpritePad. Version 1: "SPD", the version byte 1, the sprite count less one, the animation
//        count less one, then the colours (background, multicolour 1, multicolour 2) at 6..8 and the
//        sprites from 9. Files of SpritePad's first releases have no header: the three colours at
//        0..2 (each at most 15) and the sprites from 3, so their length is 3 more than a multiple of
//        64. Byte 63 of a sprite: bit 7 multicolour, the low nibble the sprite's own colour. Bit
//        pairs of a multicolour sprite: 00 background, 01 multicolour 1, 10 own colour, 11
//        multicolour 2; hires: set bits the own colour. 16 sprites to a row.
//   a    SEUCK sprites: 8130 bytes starting $42 $00; 127 multicolour sprites from 2. Bit pairs: 00
//        dark grey, 01 black, 10 the sprite's colour (byte 63), 11 white. 16 sprites to a row.
// Another SpritePad version raises "unsupported SpritePad version N"; other files are not
// recognised: no picture. Nothing is written back.

#include "formats/CharacterCells.h"

namespace velkar {

class TPictureRegistry;

class TSpritePic : public TItemSheetPicOf<TSpritePic> {
public:
    static constexpr const char* kClassName = "TSpritePic";

protected:
    void DecodeStream(std::span<const std::uint8_t> bytes) override;
};

void RegisterSpritePic(TPictureRegistry& registry);

}  // namespace velkar
