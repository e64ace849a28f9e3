#pragma once

// UFLI-editor pictures (.ufl): hires FLI with a new screen every second line, and X-expanded hires
// sprites underneath that colour the clear bitmap bits. 288 x 200, the screen's pixels 24..311
// (character columns 3..38, where the six sprites of 48 pixels stand). Read only. Offsets are file
// offsets (the load address at 0 and 1, not checked):
//   2      sprites: 6 across and 10 down (21 lines each), sprite (row r, column c) at 2 + 64 * (6r + c)
//   4081   1: each sprite column has its own colour (4084 + column), otherwise all take 4082's
//   4098   four screen RAM banks; bank (y / 2) mod 4 serves line y
//   8194   bitmap
// A set bit shows the high nibble of the line's screen byte; a clear bit the sprite's colour where a
// sprite pixel is set, otherwise the low nibble. A file of 16194 bytes is raw; any other is packed
// with U-RLE from offset 3 (escape byte at 2) into offsets 2..16193, flagged truncated when its data
// end before that.

#include "formats/TRawBytesPic.h"

#include <array>
#include <optional>

namespace velkar {

class TPictureRegistry;

constexpr int kUfliWidth = 288;

// Where one UFLI frame lies in a memory image: 6 x 10 sprites, four screen banks, the bitmap, and
// the sprites' colour: one shared byte, or with a flag byte of 1 one per sprite column.
struct TUfliFrameLayout {
    std::size_t sprites;
    std::size_t banks;
    std::size_t bitmap;
    std::size_t sharedColour;
    std::optional<std::size_t> ownColoursFlag;
    std::size_t columnColours = 0;
};

// What a frame's pixels hold for each C64 colour: the colour itself, or its luminance rank.
using TColourValues = std::array<std::uint8_t, 16>;
constexpr TColourValues kColourIndices{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};

// Row y of the frame, 288 pixels, each valueOf its C64 colour; the image must hold all the frame
// reads (a layout fault otherwise).
void UfliRow(std::span<const std::uint8_t> image, const TUfliFrameLayout& frame, const TColourValues& valueOf, int y,
             std::uint8_t* row);

class TUfliPic : public TRawBytesPicOf<TUfliPic, 0, 0> {
public:
    static constexpr const char* kClassName = "TUfliPic";

protected:
    void DecodeStream(std::span<const std::uint8_t> bytes) override;
};

void RegisterUfliPic(TPictureRegistry& registry);

}  // namespace velkar
