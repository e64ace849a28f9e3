#pragma once

// Fuckpaint pictures (.fp): multicolour interlace, two bitmaps shown alternately, 320 x 200, each
// pixel the mix of its two colours. Read only. Offsets are file offsets (the load address at 0 and
// 1, not checked); files are 19266 bytes:
//   2      colour RAM, shared by both frames
//   1026   screen RAM of frame 1, 2050 screen RAM of frame 2
//   3074   bitmap of frame 1
//   11074  background colour
//   11266  bitmap of frame 2
// The program shows frame 2 one pixel to the right; Move1 shifts it as for the other interlaced
// formats. A shorter file shows what it holds, flagged truncated; a longer one is not recognised.
//
// Funpainter 2 files are also found named .fp: a file that starts as one does ($3FF0 and
// "FUNPAINT (MT) ") is read as Funpainter 2, packed or not (TIfliPic.h).

#include "core/TPictureRegistry.h"
#include "formats/interlace/InterlaceHelpers.h"

namespace velkar {

class TFuckpaintPic : public TInterlacedPicture<TFuckpaintPic> {
public:
    static constexpr const char* kClassName = "TFuckpaintPic";

    // Whether the last load found a Funpainter 2 file rather than a Fuckpaint one.
    bool ReadAsFunpainter() const { return m_readAsFunpainter; }

protected:
    void DecodeStream(std::span<const std::uint8_t> bytes) override;

private:
    void DecodeFuckpaint(std::span<const std::uint8_t> bytes);
    void DecodeFunpainter(std::span<const std::uint8_t> bytes);

    bool m_readAsFunpainter = false;
};

void RegisterFuckpaintPic(TPictureRegistry& registry);

}  // namespace velkar
