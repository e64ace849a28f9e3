#pragma once

// The FLI-Designer writer: encodes a map of C64 colour indices as a multicolour FLI file that
// FLI-Designer and every FLI viewer load (load address $3C00, 17409 bytes).
//
// A multicolour FLI cell line can show four colours: black (no background colour is stored), the
// two nibbles of its own screen byte and the cell's colour RAM colour, which all eight lines share.
// The writer first gives each cell the colour RAM colour its three-colour lines want most, then
// picks each line's two screen colours and replaces what still cannot be shown by the nearest
// colour that can.

#include "core/C64Colours.h"
#include "core/TByteMap.h"
#include "formats/fli/FliLayout.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace velkar {

// FLI-Designer layout: file offset = 2 + (C64 address - $3C00).
//   0      load address $3C00
//   2      colour RAM ($3C00, 1000 bytes), 24 unused bytes
//   1026   screen RAM banks 0..7 ($4000, 8 x 1024)
//   9218   bitmap ($6000, 8000 bytes), 191 unused bytes up to $7FFE
constexpr std::size_t kFliDesignerSize = 17409;
constexpr std::uint16_t kFliDesignerLoadAddress = 0x3C00;
constexpr std::size_t kFliDesignerColourRamOffset = 2;
constexpr std::size_t kFliDesignerBanksOffset = 1026;
constexpr std::size_t kFliDesignerBitmapOffset = 9218;

// The redmean distances between the palette colours of every two C64 colour indices.
class TFliDistances {
public:
    explicit TFliDistances(const TPaletteTable& palette);
    double operator()(std::uint8_t a, std::uint8_t b) const { return m_distance[a & 15][b & 15]; }

private:
    std::array<std::array<double, 16>, 16> m_distance{};
};

struct TFliLineColours {
    std::uint8_t high = 0;  // the screen byte's high nibble: bit pair 01
    std::uint8_t low = 0;   // its low nibble: bit pair 10
    TFliLine shown{};       // the four pixel colours the line can show
};

// The screen colours of one cell line P0..P3 with background B and colour RAM colour C. Each of the
// pairs (P0, P1), (P0, P2), (P0, P3), (P1, P2), (P2, P3), (P1, P3), in this order, is tried as
// (high, low): the two other pixels take the nearest of the candidates high, low, B, C (the later
// candidate on equal distances), and the pair costs the sum of their two distances. The first pair
// of the smallest cost wins.
TFliLineColours ChooseFliLineColours(const TFliLine& line, std::uint8_t background, std::uint8_t colourRam,
                                     const TFliDistances& distances);

// Encodes the map as an FLI-Designer file. Only the even columns are read: each decision covers the
// pixel pair (x, x+1). The map is first brought to 320 x 200 (a 296-column map, the area the FLI
// converter fills, is placed at columns 24..319, leaving the three columns of cells that the FLI bug
// hides black; any other map at the top left, clipped); then every pixel is given the colour the
// file shows, on both columns of its pair, so that reading the file back yields the map as left.
std::vector<std::uint8_t> EncodeFliDesigner(TByteMap& map, const TPaletteTable& palette);

}  // namespace velkar
