#pragma once

// Printmaster pictures: one-bit, 88 x 52 pixels, no load address. Pixel line y (0..51) is the 11
// bytes at offsets 8 + 12y to 18 + 12y; the byte before each line is not part of the picture. A
// set bit is printed black. Files shorter than 631 bytes (the end of the last line) are not shown.
// The file is read up to 1064 bytes.

#include "formats/TRawBytesPic.h"

namespace velkar {

class TPictureRegistry;

class TPMasterPic : public TRawBytesPicOf<TPMasterPic, 1064, 1000> {
public:
    static constexpr const char* kClassName = "TPMasterPic";

protected:
    void DecodeStream(std::span<const std::uint8_t> bytes) override;
};

void RegisterPMasterPic(TPictureRegistry& registry);

}  // namespace velkar
