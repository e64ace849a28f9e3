#pragma once

// Loadstar pictures ("shp"): 320 x 200, load address $4000, files shorter than 10300 bytes.
//   0, 1   $00 $40
//   2      mode: 0 hires, anything else multicolour
//   3      escape byte of the bitmap section
//   4      multicolour: background colour; hires: the packed data begin here
//   5      multicolour: the packed data begin here
// The packed data are up to three sections unpacked one after the other into 10000 bytes, each with
// its own escape byte (escape, count, value: count copies of value, count 0 none; any other byte is
// itself): the bitmap up to 8000 bytes (escape from byte 3), the video RAM up to 9000 ($00), and
// for multicolour the colour RAM up to 10000 ($FF). Hires pictures show set bits white on black and
// do not use their video RAM. A file failing the size or load address rule shows black.

#include "formats/TRawBytesPic.h"

namespace velkar {

class TPictureRegistry;

class TLoadPic : public TRawBytesPicOf<TLoadPic, 12001, 12001> {
public:
    static constexpr const char* kClassName = "TLoadPic";

protected:
    void DecodeStream(std::span<const std::uint8_t> bytes) override;
    // Always the C64 screen's size.
    void RefreshReportedSize() override;
};

void RegisterLoadPic(TPictureRegistry& registry);

}  // namespace velkar
