#pragma once

// C128 VDC bitmaps ("vbm"): one-bit pictures of the 80-column chip, no load address.
//   0 .. 2   "B", "M", $CB
//   3        version
//   4, 5     width in pixels, high byte first (rounded up to a multiple of 8)
//   6, 7     height in pixels, high byte first (rounded up to a multiple of 8)
//   8        version 3: 1 = packed
//   9 .. 13  version 3, packed: the codes A, B, C, D, E
//   16, 17   version 3: offset of the data less 18, high byte first
// The data begin at 8, for version 3 at 18 + the offset in bytes 16-17; rows of width / 8 bytes follow
// one another. Packed data: A value count gives count copies of value, B count that many $00,
// C count that many $FF, D two $00, E two $FF, any other byte itself. Version 2 prints set bits
// black on white, the other versions show them white on black. The file is read up to 200001 bytes
// and unpacked up to 400067 bytes; a header asking for more gives no picture.

#include "formats/TRawBytesPic.h"

namespace velkar {

class TPictureRegistry;

constexpr std::size_t kVdcUnpackedSize = 400067;

class TVbmPic : public TRawBytesPicOf<TVbmPic, 200001, 200001> {
public:
    static constexpr const char* kClassName = "TVbmPic";

protected:
    void DecodeStream(std::span<const std::uint8_t> bytes) override;
};

void RegisterVbmPic(TPictureRegistry& registry);

}  // namespace velkar
