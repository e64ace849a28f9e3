#pragma once

// HCB-editor pictures (.hcb): multicolour, with colours that change every four lines. 320 x 200
// (160 double pixels across). Read only. Offsets are file offsets (the load address at 0 and 1, not
// checked); files are 12148 bytes:
//   2      colour RAM of the upper four lines of every cell, 1026 that of the lower four
//   2050   screen RAM of the upper four lines, 3074 that of the lower four
//   4098   bitmap
//   12098  background colour of every four lines (50 bytes)
// Bit pairs: 00 background, 01 high nibble of the screen byte, 10 its low nibble, 11 colour RAM.
// A shorter file shows what it holds, flagged truncated; a longer one is not recognised.

#include "formats/TRawBytesPic.h"

namespace velkar {

class TPictureRegistry;

class THcbPic : public TRawBytesPicOf<THcbPic, 0, 0> {
public:
    static constexpr const char* kClassName = "THcbPic";

protected:
    void DecodeStream(std::span<const std::uint8_t> bytes) override;
};

void RegisterHcbPic(TPictureRegistry& registry);

}  // namespace velkar
