#pragma once

// CharPad projects ("ctm", version 5): a character set, tiles made of its characters and a map of
// tiles, shown as the whole map. No load address.
//   0 .. 2    "CTM"
//   3         version: 5
//   4 .. 7    background, multicolour 1, multicolour 2, character colour
//   8         colour method: 0 one colour (byte 7), 1 a colour per tile, 2 a colour per character
//   9         flags: 1 the map is made of tiles (otherwise of characters), 4 multicolour
//   10, 11    character count less one; 12, 13 tile count less one (both low byte first)
//   14, 15    tile width and height in characters
//   16 .. 19  map width and height in cells (low byte first)
//   20        the characters (8 bytes each), then one colour per character, then the tiles (16-bit
//             character codes, row by row), then with colour method 1 one colour per tile, then
//             the map (16-bit codes, row by row). The file ends there.
// In a multicolour project a character whose colour has bit 3 set is multicolour, its bit pairs
// showing background, multicolour 1, multicolour 2 and its colour's low 3 bits; the others are
// hires in their colour on the background. The picture is map width x tile width x 8 pixels wide.
// Other versions raise "unsupported CharPad version N"; a file whose length does not match its
// header, or a map too large to show, is not recognised: no picture. Nothing is written back.

#include "formats/CharacterCells.h"

namespace velkar {

class TPictureRegistry;

class TCharPadPic : public TItemSheetPicOf<TCharPadPic> {
public:
    static constexpr const char* kClassName = "TCharPadPic";

protected:
    void DecodeStream(std::span<const std::uint8_t> bytes) override;
};

void RegisterCharPadPic(TPictureRegistry& registry);

}  // namespace velkar
