#pragma once

// What the FLI-style formats share. In FLI the VIC-II is given a new screen RAM bank on every raster
// line, so each of the 8 lines of a cell has its own screen byte: bank l (0..7) serves line l of
// every cell, and the screen byte of pixel row y is byte n of bank (y mod 8). The bitmap and the
// colour RAM are as in the ordinary bitmap modes (C64Bitmap.h).
//
// The FLI family's files carry no background colour: background pixels (bit pair 00) are black.

#include "core/TByteMap.h"
#include "formats/C64Bitmap.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace velkar {

constexpr std::size_t kFliBankCount = 8;
constexpr std::size_t kFliBanksSize = kFliBankCount * kScreenBankSize;
// The escape byte of the FLI packers, and where their packed data starts: the two load-address
// bytes and a 33-byte header precede it.
constexpr std::uint8_t kFliPackEscape = 0xFF;
constexpr std::size_t kFliPackedDataStart = 35;
constexpr std::size_t kLoadAddressSize = 2;

// The load address of a C64 file, low byte first (0 for a file shorter than two bytes).
std::uint16_t LoadAddressOf(std::span<const std::uint8_t> file);

// One FLI screen: colour RAM, eight screen RAM banks and a bitmap, as views into a memory image.
// cellShift moves the data of cell n to cell n - cellShift (BFLI's lower half starts 24 cells early),
// wrapping around inside the 1024-byte colour RAM and banks and the 8192-byte bitmap area; with
// cellShift 0 it is the ordinary layout. Reads past the end of a view give 0.
struct TFliScreen {
    std::span<const std::uint8_t> colourRam;
    std::span<const std::uint8_t> banks;
    std::span<const std::uint8_t> bitmap;
    int cellShift = 0;
};

// One file variant of the single-screen FLI formats: its load address (and, where two variants share
// one, the extension, lower case with its dot), its exact unpacked size and where colour RAM, screen
// banks and bitmap lie in its memory image (offset 0 = the load address).
struct TFliFileLayout {
    std::uint16_t loadAddress;
    std::string_view extension;  // empty: any extension
    std::size_t expectedSize;
    std::size_t colourRam;
    std::size_t banks;
    std::size_t bitmap;
};

// The memory image of a recognised file: byte k stands for C64 address load address + k.
struct TFliMemory {
    std::vector<std::uint8_t> image;
    TFliFileLayout layout;

    TFliScreen Screen() const;
};

// Finds the file's variant among layouts and builds its memory image: a file of exactly the expected
// size is copied from offset 2, any other size counts as packed and is unpacked from offset 35.
// Files longer than 24000 bytes are read only that far (no layout needs more). The image is never
// shorter than the expected size: zero where the file gave nothing. No match: nullopt.
std::optional<TFliMemory> ReadFliMemory(std::span<const std::uint8_t> file, std::span<const TFliFileLayout> layouts,
                                        std::string_view extension);

// Draws a multicolour FLI screen into rows firstRow .. firstRow + 199 of map (320 wide). Bit pairs:
// 00 black, 10 low nibble of the line's screen byte, 01 its high nibble, 11 the cell's colour RAM.
void RenderMulticolourFli(const TFliScreen& screen, TByteMap& map, int firstRow);

// The background colour of each of the 200 lines (low nibble), for the editors that change $D021 on
// every raster line.
using TLineBackgrounds = std::array<std::uint8_t, static_cast<std::size_t>(kC64Height)>;

// As above, bit pair 00 showing the line's background instead of black.
void RenderMulticolourFli(const TFliScreen& screen, const TLineBackgrounds& backgrounds, TByteMap& map, int firstRow);

// Draws a hires FLI screen into the 320 x 200 map: a set bit shows the high nibble of the line's
// screen byte, a clear bit the low nibble.
void RenderHiresFli(const TFliScreen& screen, TByteMap& map);

// The colour values of one multicolour cell line: the pixel pairs at x = 8c, 8c+2, 8c+4, 8c+6.
using TFliLine = std::array<std::uint8_t, 4>;

// Whether a cell line needs three colours besides the background: one of the triples (P0, P1, P2),
// (P1, P2, P3), (P0, P1, P3), (P0, P2, P3) holds three different values, none of them background.
// Such a line cannot be shown with the two screen nibbles alone; it needs the colour RAM too.
bool LineNeedsThreeColours(const TFliLine& line, std::uint8_t background);

// The colour-RAM vote of the FLI writers: every line that needs three colours counts each of its
// four values once (a value that occurs twice counts twice). The winner is the highest value among
// those with the largest count, so a cell without such a line gets 15.
class TColourVote {
public:
    void Add(const TFliLine& line, std::uint8_t background);
    std::uint8_t Winner() const;

private:
    std::array<int, 16> m_counts{};
};

}  // namespace velkar
