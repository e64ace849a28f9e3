#pragma once

// Interlaced FLI pictures: two multicolour FLI frames shown alternately, 320 x 200, each pixel the
// mix of its two colours.
//
// Funpainter 2 (fp2) and Funpainter (fun), load address $3FF0, 33694 bytes unpacked (also what the
// writer produces):
//   offset     2  $3FF0    14  "FUNPAINT (MT) "
//   offset    16  $3FFE     1  packed flag: 0 = not packed, else everything from offset 18 on is
//                              escape-byte packed, without the file's last two bytes
//   offset    17  $3FFF     1  escape byte of the packing
//   offset    18  $4000  8192  screen RAM banks 0..7 of frame 1
//   offset  8210  $6000  8000  bitmap of frame 1
//   offset 16218  $7F48   100  background colour of lines 0..99
//   offset 16402  $8000  1000  colour RAM, shared by both frames
//   offset 17402  $83E8  8192  screen RAM banks 0..7 of frame 2
//   offset 25594  $A3E8  8000  bitmap of frame 2
//   offset 33594  $C328   100  background colour of lines 100..199
// Funpainter files keep background bytes but the program shows every line's background black.
//
// Gunpaint (gun), 33603 bytes, never packed (its load address varies and is not checked):
//   offset     2  $4000  8192  screen RAM banks 0..7 of frame 1
//   offset  8194  $6000  8000  bitmap of frame 1
//   offset 16209  $7F4F   177  background colour of lines 0..176
//   offset 16386  $8000  1000  colour RAM, shared by both frames
//   offset 17410  $8400  8192  screen RAM banks 0..7 of frame 2; bytes 1000..1022 of bank 0 hold
//                              the background colour of lines 177..199
//   offset 25602  $A400  8000  bitmap of frame 2
//   offset 33602  $C340     1  not read

#include "core/C64Colours.h"
#include "core/TPictureRegistry.h"
#include "formats/interlace/InterlaceHelpers.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace velkar {

class TIfliPic : public TInterlacedPicture<TIfliPic> {
public:
    // Holds no palette: the mixed-colour table is fixed.
    static constexpr const char* kClassName = "TIfliPic";

    // An unpacked Funpainter 2 file of the index map's mixed-colour indices. A 296 x 200 map goes
    // to columns 24..319, the FLI-bug columns left black. The line backgrounds and the colour RAM
    // are chosen by counting the map's colours, and every cell line is brought to what they show.
    void SaveToStream(std::vector<std::uint8_t>& stream) const override;

    // A map made for the format by other choices than those counts (a perceptual conversion), which
    // the counts would change although other backgrounds and colour RAM show every pixel as it is:
    // with keep set, such a map is written with those, unchanged. Off, every map is written by count.
    void SetKeepShowableMap(bool keep) { m_keepShowableMap = keep; }

protected:
    void DecodeStream(std::span<const std::uint8_t> bytes) override;
    bool KeepsExtensionCase() const override { return true; }

private:
    bool m_keepShowableMap = false;
};

// The colours of one cell line of the writer: the two screen nibbles of each frame as ranks, and
// the line's four pixel pairs as shown with them.
struct TIfliLineColours {
    std::uint8_t firstHigh = 0;
    std::uint8_t firstLow = 0;
    std::uint8_t secondHigh = 0;
    std::uint8_t secondLow = 0;
    std::array<std::uint8_t, 4> pixels{};

    bool operator==(const TIfliLineColours&) const = default;
};

// Picks the screen nibbles of a cell line from its four pairs (mixed-colour indices), the line's
// background rank and the cell's colour RAM rank: the pair of pixels whose colours the two others
// are nearest to keeps its own colours.
TIfliLineColours ChooseIfliLineColours(const std::array<std::uint8_t, 4>& pairs, std::uint8_t backgroundRank,
                                       std::uint8_t colourRamRank, const TMixedDistances& distances);

// A map of plain C64 colours whose even and odd columns are the two frames, as the writer takes
// it: each pixel pair becomes 16 x rank(even column) + rank(odd column) in both columns (a last
// column without a partner is its own partner).
TByteMap MixedMapOfFramePairs(const TByteMap& c64Colours);

// Whether bytes start as a Funpainter 2 file does: load address $3FF0, then "FUNPAINT (MT) ".
bool StartsAsFunpainterFile(std::span<const std::uint8_t> bytes);

void RegisterIfliPic(TPictureRegistry& registry);

}  // namespace velkar
