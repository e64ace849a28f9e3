#pragma once

// Window cut-outs of Art Studio ("mwi", "mwin"): a multicolour part of the screen, whole cells.
//   0   the background colour (low nibble)
//   1   the left edge inside the first cell column, in pixel pairs (0-3)
//   2   the top edge inside the first cell row, in lines (0-7)
//   3   the width in pixel pairs
//   4   the height in lines
//   5   the cells, row by row, 10 bytes each: screen byte, colour byte, 8 bitmap lines
// The cells cover the window from the first cell's corner: as many columns and rows as reach past
// its right and bottom edges. Bit pairs show the background (00), the screen byte's high nibble (01)
// and low nibble (10), and the colour byte's low nibble (11). A file whose length is not exactly
// 5 + 10 bytes per cell, or whose edges are out of range, is not recognised: no picture. Nothing is
// written back.

#include "formats/TRawBytesPic.h"

namespace velkar {

class TPictureRegistry;

class TArtStudioWindowPic : public TRawBytesPicOf<TArtStudioWindowPic, 0, 0> {
public:
    static constexpr const char* kClassName = "TArtStudioWindowPic";

protected:
    void DecodeStream(std::span<const std::uint8_t> bytes) override;
};

void RegisterArtStudioWindowPic(TPictureRegistry& registry);

}  // namespace velkar
