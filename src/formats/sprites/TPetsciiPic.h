#pragma once

// PETSCII screens: text screens drawn with the C64's own character set (the upper-case/graphics
// one; screen codes $80-$FF are the reversed characters). Each character in the low nibble of its
// colour byte on the background.
//   pet   PETSCII Editor: 2026 bytes; load address, screen codes at 2 (40 x 25), background at
//         1003, colours at 1026. C64 OS screenshots ("PET2"): 4105 bytes starting $D0 $C5 $D4 '2';
//         codes at 55, colours at 1055, background at 2056, and their own character set at 2057.
//   pdr   PetDraw64: 2029 bytes; background at 3, codes at 5, colours at 1029.
//   pbot  PETSCII BOT: 70 bytes (5 x 7 characters: colours at 0, codes at 35) or 384 bytes (12 x 16:
//         colours at 0, codes at 192); black background.
//   scr   PETSCII Editor screen: 1002 bytes with the codes at 2, and its colours at 2 of the 1002-byte
//         .col file of the same name beside it; black background. Without that file the screen
//         cannot be shown: "no colour file NAME.col beside it".
// Files of other lengths or signatures are not recognised: no picture. Nothing is written back.

#include "formats/CharacterCells.h"

namespace velkar {

class TPictureRegistry;

class TPetsciiPic : public TItemSheetPicOf<TPetsciiPic> {
public:
    static constexpr const char* kClassName = "TPetsciiPic";

protected:
    void DecodeStream(std::span<const std::uint8_t> bytes) override;
};

void RegisterPetsciiPic(TPictureRegistry& registry);

}  // namespace velkar
