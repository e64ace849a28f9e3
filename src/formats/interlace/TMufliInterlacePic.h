#pragma once

// MUFLI Editor interlace pictures (.mui): two MUFLI frames (TMufliPic.h) shown alternately, each
// pixel the mix of its two colours, 296 x 200. Read only. Files are 44034 bytes:
//   frame 1  the file read as a .muf file (offsets 0..21761)
//   frame 2  a .muf frame whose offsets 2..11265 are the file's 32770..44033 and whose offsets
//            11266..21761 are the file's 22018..32513
// A shorter file shows what it holds, flagged truncated; a longer one, or one with a sprite outside
// its blocks (as in .muf), is not recognised and shows black. The frames are never shifted.

#include "core/TPictureRegistry.h"
#include "formats/interlace/InterlaceHelpers.h"

namespace velkar {

class TMufliInterlacePic : public TInterlacedPicture<TMufliInterlacePic> {
public:
    static constexpr const char* kClassName = "TMufliInterlacePic";

protected:
    void DecodeStream(std::span<const std::uint8_t> bytes) override;
};

void RegisterMufliInterlacePic(TPictureRegistry& registry);

}  // namespace velkar
