#pragma once

// Multicolour pictures of Boogie Down Paint ("bdp"), always packed, unpacking into a Koala Painter
// memory without its load address (bitmap 0, screen RAM 8000, colour RAM 9000, background 10000).
// Three versions, told apart by their first bytes:
//   bytes 2 to 7 are 02 04 10 36 30 30: escape byte at 8, data from 10; escape, count, value
//     stands for count copies of value (0: 256), any other byte for itself;
//   "BDP 5.00" at offset 2: version 5 packing (UnpackBoogieDown5) from 12, escapes at 10 and 11;
//   anything else: version 4 packing (UnpackBoogieDown4) from offset 2.

#include "formats/bitmap/TLayoutBitmapPic.h"

namespace velkar {

class TPictureRegistry;

class TBoogieDownPic : public TLayoutBitmapPicOf<TBoogieDownPic, 30000> {
public:
    static constexpr const char* kClassName = "TBoogieDownPic";

protected:
    void DecodeStream(std::span<const std::uint8_t> bytes) override;
};

void RegisterBoogieDownPic(TPictureRegistry& registry);

}  // namespace velkar
