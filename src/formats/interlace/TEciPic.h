#pragma once

// ECI pictures: two hires FLI frames in the Afli-Editor layout, shown alternately, 320 x 200, each
// pixel the mix of its two colours at full hires resolution. Read only.
//
// ECI (eci), load address $4000, 32770 bytes unpacked:
//   offset     2  $4000  8000  bitmap of frame 1
//   offset  8194  $6000  8192  screen RAM banks 0..7 of frame 1
//   offset 16386  $8000  8000  bitmap of frame 2
//   offset 24578  $A000  8192  screen RAM banks 0..7 of frame 2
// Packed ECI (ecp, or any other size): the load address, the escape byte at offset 2, then the
// escape-byte packed bytes from $4000 on.

#include "core/C64Colours.h"
#include "core/TPictureRegistry.h"
#include "formats/interlace/InterlaceHelpers.h"

#include <cstdint>
#include <span>

namespace velkar {

class TEciPic : public TInterlacedPicture<TEciPic> {
public:
    // Holds no palette: the mixed-colour table is fixed.
    static constexpr const char* kClassName = "TEciPic";

protected:
    // Both frames at their own pixels: the second frame is never shifted, whatever Move1 says.
    // FLIBug 2 blanks the FLI-bug columns.
    void DecodeStream(std::span<const std::uint8_t> bytes) override;
};

void RegisterEciPic(TPictureRegistry& registry);

}  // namespace velkar
