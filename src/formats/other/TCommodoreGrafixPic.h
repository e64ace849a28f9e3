#pragma once

// Commodore Grafix pictures (.cgx): a RIFF file of multicolour frames laid side by side. No load
// address; little-endian numbers.
//   0     "RIFF", the length of what follows (the file's length - 8), "CGFX"
//   12    chunks: a 4-character name, the data length, the data; the next chunk follows the data
//         directly. FRMT and then DATA must be there; META is skipped; any other name, a second
//         FRMT or DATA, or a chunk reaching past the end makes the file unreadable
//   FRMT  12 bytes: 0 frames down, 1 frames across, 4 the number of frames (down x across),
//         8 cell rows and 9 cell columns of a frame, 10 the value 4 and 11 the value 0
//   DATA  the frames in rows, each 10 bytes a cell + 2: the bitmap (8 bytes a cell, cells in rows),
//         a screen byte a cell, a colour byte a cell, two bytes of which the second is the frame's
//         background; nothing before or after
// Bit pairs show the background (00), the screen byte's high nibble (01) and low nibble (10), the
// colour byte's low nibble (11). A file that fails any of these checks is not recognised: no
// picture. Nothing is written back.

#include "formats/TRawBytesPic.h"

namespace velkar {

class TPictureRegistry;

class TCommodoreGrafixPic : public TRawBytesPicOf<TCommodoreGrafixPic, 0, 0> {
public:
    static constexpr const char* kClassName = "TCommodoreGrafixPic";

protected:
    void DecodeStream(std::span<const std::uint8_t> bytes) override;
};

void RegisterCommodoreGrafixPic(TPictureRegistry& registry);

}  // namespace velkar
