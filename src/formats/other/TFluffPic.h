#pragma once

// Pictures of the "FLUFF64" container that a cross-development IDE for 8-bit machines saves its
// images in ("flf"). No load address.
//   0 .. 6   "FLUFF64"
//   7 .. 10  the container's version
//   11       the picture type; the C64 ones:
//            1       multicolour character cells from 15
//            4, 5    multicolour character cells from 18
//            6       hires character cells from 18
//            7       PETSCII: background at 13, width and height in characters at 15 and 16, their
//                    colours from 29, then their screen codes
// A character cell is 12 bytes: 8 pattern rows and 4 colours; cells run 40 across and 25 down.
// In multicolour cells bit pair n shows colour n; in hires cells a clear bit shows colour 0 and a
// set bit colour 1. A colour of 255 (unset) shows colour 0.
// Type 9 (VIC-20) and types 11 to 28 (other machines) raise "not a C64 picture (FLUFF64 type N)",
// other types "unsupported FLUFF64 type N"; a file without the signature is not recognised. Nothing
// is written back.

#include "formats/CharacterCells.h"

namespace velkar {

class TPictureRegistry;

class TFluffPic : public TItemSheetPicOf<TFluffPic> {
public:
    static constexpr const char* kClassName = "TFluffPic";

protected:
    void DecodeStream(std::span<const std::uint8_t> bytes) override;

private:
    void DrawCells(std::span<const std::uint8_t> bytes, std::size_t first, TGlyphMode mode);
    void DrawPetscii(std::span<const std::uint8_t> bytes);
};

void RegisterFluffPic(TPictureRegistry& registry);

}  // namespace velkar
