#pragma once

// FLI Profi pictures (.fpr): multicolour FLI whose first 24 pixels (the "FLI bug", where the VIC-II
// shows no colours of its own) are covered by multicolour sprites. Full 320 x 200. Read only.
// Offsets are file offsets (the load address at 0 and 1, not checked); files are 18370 bytes:
//   2      10 sprites of 64 bytes: two sets of five, Y-expanded (42 lines each) and stacked; the sets
//          take turns every two lines: set (y / 2) mod 2, sprite y / 42 of it (sprite 5 * set + n)
//   642    the sprite colour (bit pair 10) of each line
//   898    the colour of bit pair 11 under the sprites, one per line (high nibble)
//   1098   sprite multicolour 1 (bit pair 01), 1099 multicolour 2 (bit pair 11)
//   1154   colour RAM, 2178 screen RAM banks 0..7, 10370 bitmap; background black
// Under a clear sprite pair the bitmap shows as the VIC-II draws the FLI bug: bit pairs 01 and 10 in
// light grey, 11 in the line's colour from 898.

#include "formats/TRawBytesPic.h"

namespace velkar {

class TPictureRegistry;

class TFliProfiPic : public TRawBytesPicOf<TFliProfiPic, 0, 0> {
public:
    static constexpr const char* kClassName = "TFliProfiPic";

protected:
    void DecodeStream(std::span<const std::uint8_t> bytes) override;
};

void RegisterFliProfiPic(TPictureRegistry& registry);

}  // namespace velkar
