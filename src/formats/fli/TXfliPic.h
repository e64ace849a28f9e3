#pragma once

// X-FLI Editor pictures (.xfl): hires FLI with multicolour sprites behind the bitmap, 192 x 167 (the
// screen's cell columns 16..39). Read only. Files are always packed: a load address (not checked),
// the escape byte at 2, then U-RLE runs read from the file's end back to offset 3 (a run appears as
// value, count, escape; a count of 0 means 256), filling 16192 bytes from their end down. Offsets
// into those bytes:
//   0       eight screens of 1024 bytes; line y shows screen (y - 1) mod 8 and the cells of the
//           cell row (y + 1) / 8 (the picture starts a line into the VIC-II's character row)
//   8192    bitmap, line (y + 1) mod 8 of each cell
//   64 n    sprite block n; eight sprites of 24 pixels across, Y-expanded, their blocks named per
//           line y mod 8 by the displayer's fixed table; row (y / 2) mod 21 of the block
//   8174    the ten sprite colour registers at the top: 1 and 2 the multicolours (bit pairs 01 and
//           11), 3 + s the colour of sprite s (bit pair 10)
//   960, 988  before each odd line y from 3 on, register (988 + t) & 15 takes the byte at 960 + t,
//           t = 1024 * (k / 28) + k mod 28 for k = (y - 3) / 2
// A set bit shows the high nibble of the line's screen byte, a clear bit the sprite's colour for its
// bit pair, bit pair 00 the low nibble. Packed data that end early show what they hold, the rest
// black, flagged truncated.

#include "formats/TRawBytesPic.h"

namespace velkar {

class TPictureRegistry;

class TXfliPic : public TRawBytesPicOf<TXfliPic, 0, 0> {
public:
    static constexpr const char* kClassName = "TXfliPic";

protected:
    void DecodeStream(std::span<const std::uint8_t> bytes) override;
};

void RegisterXfliPic(TPictureRegistry& registry);

}  // namespace velkar
