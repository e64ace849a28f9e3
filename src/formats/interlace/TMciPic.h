#pragma once

// Multicolour interlace pictures: two ordinary multicolour bitmaps shown alternately, 320 x 200,
// each pixel the mix of its two colours; colour RAM and background are shared by both frames.
//
// Multicolor-Interlace (mci), load address $9C00, 19434 bytes unpacked (also what the writer
// produces); a file of any other size is escape-byte packed (escape $AD) from offset 141 on:
//   offset     2  $9C00  1000  screen RAM of frame 1
//   offset  1002  $9FE8     1  background colour
//   offset  1026  $A000  8000  bitmap of frame 1
//   offset  9218  $C000  8000  bitmap of frame 2
//   offset 17410  $E000  1000  screen RAM of frame 2
//   offset 18434  $E400  1000  colour RAM
//
// Drazlace (drl, dlp packed), load address $5800, 18242 bytes unpacked; a packed file carries its
// escape byte at offset 15 and its data from offset 16:
//   offset     2  $5800  1000  colour RAM
//   offset  1026  $5C00  1000  screen RAM, shared by both frames
//   offset  2050  $6000  8000  bitmap of frame 1
//   offset 10050  $7F40     1  background colour
//   offset 10242  $8000  8000  bitmap of frame 2
//
// Files saved as BASIC programs with a depacker start at $0801 instead; both layouts accept them.
// A Multicolor-Interlace one that True Paint saved (its own backward packing, TruePaintUnpack.h)
// is unpacked as that program would.

#include "core/C64Colours.h"
#include "core/TPictureRegistry.h"
#include "formats/interlace/InterlaceHelpers.h"

#include <cstdint>
#include <span>
#include <vector>

namespace velkar {

class TMciPic : public TInterlacedPicture<TMciPic> {
public:
    static constexpr const char* kClassName = "TMciPic";

    // Reads the palette (creation fails without one, as for every picture that holds a palette)
    // and the Images options.
    TMciPic();

    // Whether the last load read a True Paint program (a self-starting, packed Multicolor-Interlace
    // file) rather than a plain or escape-packed picture file.
    bool ReadAsTruePaint() const { return m_readAsTruePaint; }

    // An unpacked Multicolor-Interlace file of the index map's mixed-colour indices. The background
    // and each cell's colours are chosen by counting the map's colours, and every pixel is brought
    // to the nearest colour they show.
    void SaveToStream(std::vector<std::uint8_t>& stream) const override;

    // A map made for the format by other choices than those counts (a perceptual conversion), which
    // the counts would change although another background and other cell colours show every pixel
    // as it is: with keep set, such a map is written with those, unchanged. Off, every map is
    // written by count.
    void SetKeepShowableMap(bool keep) { m_keepShowableMap = keep; }

protected:
    void DecodeStream(std::span<const std::uint8_t> bytes) override;

private:
    bool m_readAsTruePaint = false;
    bool m_keepShowableMap = false;
};

// The screen nibbles, colour RAM and background ranks that one cell of the writer shows.
struct TMciCellRanks {
    std::uint8_t firstHigh = 0;
    std::uint8_t firstLow = 0;
    std::uint8_t secondHigh = 0;
    std::uint8_t secondLow = 0;
    std::uint8_t colourRam = 0;
    std::uint8_t background = 0;
};

// The mixed colour nearest to pixel among the twelve a cell can show.
std::uint8_t ChooseMciPixel(std::uint8_t pixel, const TMciCellRanks& cell, const TMixedDistances& distances);

void RegisterMciPic(TPictureRegistry& registry);

}  // namespace velkar
