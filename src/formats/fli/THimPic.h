#pragma once

// Hires Manager ("him"): a hires FLI picture (a screen RAM bank per pixel line), load address $4000.
//   0, 1     $00 $40
//   2        bitmap (8000 bytes)
//   8194     8 screen RAM banks of 1024 bytes: bank l gives line l of every cell its colours, the
//            high nibble for set bits and the low nibble for clear ones
// A raw file is 16385 bytes with $FF at 3. A packed file has the end address of its data at 2, 3
// (16381 + its length) and $F2 $7F at 4, 5; its data run backwards from the last byte down to offset
// 18: 0 n v gives n copies of v, any other byte b is followed by b - 1 bytes as they are; they fill
// the raw layout from offset 16371 down to 322. The program leaves the first character row and the
// three columns of the FLI bug unused, so the picture is 296 x 192: rows 8-199, columns 24-319.
// Other files are not recognised: no picture. Nothing is written back.

#include "formats/TRawBytesPic.h"

namespace velkar {

class TPictureRegistry;

class THimPic : public TRawBytesPicOf<THimPic, 0, 0> {
public:
    static constexpr const char* kClassName = "THimPic";

protected:
    void DecodeStream(std::span<const std::uint8_t> bytes) override;
};

void RegisterHimPic(TPictureRegistry& registry);

}  // namespace velkar
