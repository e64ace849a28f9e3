#pragma once

// Fun Graphics Machine pictures ("fgm"): one-bit, no load address.
//   0      width in cells (the picture is 8 * byte 0 pixels wide)
//   2, 3   height in pixels, low byte first
//   7      packed data to the end of the file: a control byte below $80 is followed by that many
//          bytes copied as they are; a control byte c of $80 or more by one byte repeated c - $80
//          times
// The unpacked data are laid out in 8 x 8 cells like a C64 bitmap, byte 0 cells per cell row and
// height / 8 cell rows (the lines of a last, partial cell row stay white paper); a set bit is
// printed black. The file is read up to 24002 bytes and unpacked up to 24066 bytes; a header
// asking for more gives no picture. The picture is reported as 320 x 200 whatever its own size.

#include "formats/TRawBytesPic.h"

namespace velkar {

class TPictureRegistry;

class TFGMPic : public TRawBytesPicOf<TFGMPic, 24002, 24001> {
public:
    static constexpr const char* kClassName = "TFGMPic";

protected:
    void DecodeStream(std::span<const std::uint8_t> bytes) override;
    void RefreshReportedSize() override;
};

void RegisterFGMPic(TPictureRegistry& registry);

}  // namespace velkar
