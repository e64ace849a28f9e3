#pragma once

// Character sets, shown as a sheet of their characters, and Logo Painter's character screens.
//   64c  8 x 8 fonts: 10 to 2050 bytes, load address low byte 0; 8-byte characters from offset 2.
//   g    SEUCK fonts: 514 bytes starting $42 $00; 64 characters from offset 2.
//   zs   Star Painter fonts: 1026 bytes starting $B0 $F0; 113 characters of 9 bytes from offset 3,
//        the ninth byte unused.
// The fonts are drawn white on black, 32 characters to a row, so a character's code is its
// position in the sheet.
//   lp3  Logo Painter 3: 4098 or 4174 bytes, load address $1800. A multicolour character screen of
//        40 x 50 characters: the codes at 2 (row by row), the 256-character set at 2050. The colours
//        of bit pairs 00, 01, 10, 11: black, light red, red, white in 4098-byte files; the bytes at
//        2045, 2047, 2048 and 2046 (only its low 3 bits, as in colour RAM) in 4174-byte files.
// Files of other lengths or signatures are not recognised: no picture. Nothing is written back.

#include "formats/CharacterCells.h"

namespace velkar {

class TPictureRegistry;

class TCharsetPic : public TItemSheetPicOf<TCharsetPic> {
public:
    static constexpr const char* kClassName = "TCharsetPic";

protected:
    void DecodeStream(std::span<const std::uint8_t> bytes) override;

private:
    bool DrawFont(std::span<const std::uint8_t> file, const std::string& extension);
    bool DrawLogoScreen(std::span<const std::uint8_t> file);
};

void RegisterCharsetPic(TPictureRegistry& registry);

}  // namespace velkar
