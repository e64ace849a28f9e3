#pragma once

// Newsroom clip art ("nsr"): one-bit, load address $A000.
//   0, 1   $00 $A0
//   4, 5   height = byte 5 - byte 4
//   6, 7   width = byte 7 - byte 6, in pixels
//   8      N: the data begin at 26 + 13N when N > 0; when N = 0 at 10 if byte 9 is $FF, else at 26
// Width and height are rounded up to multiples of 8; the lines follow one another, width / 8 bytes
// each. A set bit is white. The file is read up to 20068 bytes.

#include "formats/TRawBytesPic.h"

namespace velkar {

class TPictureRegistry;

class TNewsPic : public TRawBytesPicOf<TNewsPic, 20068, 20001> {
public:
    static constexpr const char* kClassName = "TNewsPic";

protected:
    void DecodeStream(std::span<const std::uint8_t> bytes) override;
};

void RegisterNewsPic(TPictureRegistry& registry);

}  // namespace velkar
