#pragma once

#include "convert/TPictureMode.h"
#include "core/C64Colours.h"
#include "core/TBitmap32.h"
#include "core/TByteMap.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velkar {

// Painting straight into the index map, in the mode's own pixels and colours, so that a picture
// stays exactly what the C64 can show. Every rule here is the machine's:
// - hires: single pixels, two colours in every 8 x 8 cell;
// - multicolour: double-width pixels, the picture's background and three colours per cell;
// - hires FLI: single pixels, two colours in every line of a cell;
// - multicolour FLI: double pixels, the background of the pixel row, the cell's colour RAM and two
//   screen colours in every line of a cell;
// - interlaced FLI: two FLI frames shown in turn; a value is a mixed colour (first-frame rank * 16
//   + second-frame rank) and each frame keeps the FLI rule on its own, with the row's background
//   and the cell's colour RAM in common;
// - multicolour interlace: two multicolour frames with the background and the cell's colour RAM in
//   common, each with two colours of its own per cell;
// - free: GoDot's 16 colours (and grey pictures in them) have no cell limits.
enum class TPixelKind : std::uint8_t {
    Free,
    Hires,
    Multicolour,
    HiresFli,
    Fli,
    InterlacedFli,
    MulticolourInterlace,
};

struct TPixelRules {
    int pixelWidth = 1;       // 2: a pixel is a pair of map columns
    int unitHeight = 8;       // the rows whose colours are limited together: a cell or one of its lines
    int ownColours = 16;      // colours of its own per unit and frame
    bool interlaced = false;  // values are mixed colours: two frames of luminance ranks
    bool background = false;  // a shared background besides the own colours
    bool backgroundPerRow = false;
    bool colourRam = false;  // one more colour per cell, common to its lines and both frames
};

TPixelRules PixelRulesOf(TPixelKind kind);
// The rules a picture window's content keeps, from its state and its map; nothing for a picture
// that holds no C64 colours (a PC picture, the result of an effect).
std::optional<TPixelKind> PixelKindOf(int colourCount, TPictureMode mode, bool paletteMapped, const TByteMap& map);
// "Hires", "Multicolour", ...: how the status bar names the rules.
std::string PixelKindName(TPixelKind kind);

// No shared colour of this kind: a value no rank takes.
constexpr std::uint8_t kNoColour = 0xFF;

// The colours the cells share, read back from a map: the background of every map row and the
// colour RAM of every cell (kNoColour where the rules have none). Cells are counted over the whole
// map, a partial cell at the right or bottom edge included.
struct TCellAttributes {
    int cellColumns = 0;
    int cellRows = 0;
    std::vector<std::uint8_t> rowBackground;
    std::vector<std::uint8_t> colourRam;

    std::uint8_t ColourRam(int cellX, int cellY) const
    {
        return colourRam[static_cast<std::size_t>(cellY * cellColumns + cellX)];
    }
};

// Whether the attributes were read from a map of this size.
bool AttributesFit(const TCellAttributes& attributes, const TByteMap& map);
// The attributes under which the most cells keep the rules: preferredBackground is taken when no
// other background lets more cells keep them (the multicolour conversion's background, FLI's black).
TCellAttributes DeriveAttributes(const TByteMap& map, const TPixelRules& rules,
                                 std::optional<std::uint8_t> preferredBackground = std::nullopt);
// Whether every cell of the map keeps the rules under the attributes.
bool KeepsRules(const TByteMap& map, const TPixelRules& rules, const TCellAttributes& attributes);

// What a stroke does where a pixel needs a colour its cell (or cell line) has no room for.
enum class TClashPolicy : std::uint8_t {
    ReplaceLeastUsed,  // the cell's least-used own colour gives way; its pixels take the nearest left
    LeaveThePixel,     // the pixel keeps its colour
};

// A pixel in the mode's grid: x counts pairs of map columns in the double-pixel modes.
struct TGridPoint {
    int x = 0;
    int y = 0;
    bool operator==(const TGridPoint&) const = default;
};

// The cells a stroke changed and those where it met a clash, as cell numbers (row * columns +
// column), each once, in ascending order.
struct TPaintResult {
    std::vector<int> changedCells;
    std::vector<int> clashedCells;
};

// An index map painted under a mode's rules. The attributes stay as they are: a stroke changes only
// the cells it touches, and only as far as the rules oblige.
class TPixelCanvas {
public:
    // colours: what the map's values look like (the C64 colours, or the mixed colours for the
    // interlaced modes), for "the nearest remaining colour".
    TPixelCanvas(TByteMap& map, TPixelKind kind, TCellAttributes attributes, const TColourList& colours,
                 TClashPolicy policy);

    TPixelKind Kind() const { return m_kind; }
    const TPixelRules& Rules() const { return m_rules; }
    const TCellAttributes& Attributes() const { return m_attributes; }
    int GridWidth() const { return m_map.Width() / m_rules.pixelWidth; }
    int GridHeight() const { return m_map.Height(); }
    TGridPoint GridPointOf(int pictureX, int pictureY) const { return {pictureX / m_rules.pixelWidth, pictureY}; }
    bool Inside(TGridPoint point) const;
    std::uint8_t ValueAt(TGridPoint point) const;

    // Whether the attributes were read from a map of the map's present size; a canvas whose map
    // was replaced by one of another size paints nothing.
    bool MatchesMap() const;
    // One pixel of the grid; points outside the map are ignored.
    void Paint(TGridPoint point, std::uint8_t value);
    // The cells' pixels as before holds them (a map of the same size), counted as changed: a shape
    // drawn again while the mouse moves starts from the picture as it was at the press.
    void RestoreCells(const TByteMap& before, const std::vector<int>& cells);
    // The cells changed and clashed since the last call.
    TPaintResult TakeResult();

private:
    struct TUnit {
        int cellX, cellY, top, bottom;
    };
    TUnit UnitOf(TGridPoint point) const;
    void SetPixel(TGridPoint point, std::uint8_t value);
    // The unit keeps the rules in every frame.
    bool UnitFits(const TUnit& unit) const;
    // The least-used own colours of the unit, other than the painted one, give way until it fits.
    void MakeRoom(const TUnit& unit, std::uint8_t painted);
    bool MakeRoomInFrame(const TUnit& unit, int frame, std::uint8_t paintedRank);
    void MarkCell(std::vector<int>& cells, const TUnit& unit);

    TByteMap& m_map;
    TPixelKind m_kind;
    TPixelRules m_rules;
    TCellAttributes m_attributes;
    const TColourList& m_colours;
    TClashPolicy m_policy;
    std::vector<int> m_changed;
    std::vector<int> m_clashed;
};

// The tools, in grid pixels. Lines and shapes include both end points.
void PaintLine(TPixelCanvas& canvas, TGridPoint from, TGridPoint to, std::uint8_t value);
// A freehand stroke's step from the previous mouse position to the new one.
inline void PaintPen(TPixelCanvas& canvas, TGridPoint from, TGridPoint to, std::uint8_t value)
{
    PaintLine(canvas, from, to, value);
}
void PaintRectangle(TPixelCanvas& canvas, TGridPoint corner, TGridPoint opposite, std::uint8_t value, bool filled);
// The ellipse inside the rectangle of the two corners.
void PaintEllipse(TPixelCanvas& canvas, TGridPoint corner, TGridPoint opposite, std::uint8_t value, bool filled);
// The area of the value found at start, connected through its four neighbours, takes the value.
void PaintFill(TPixelCanvas& canvas, TGridPoint start, std::uint8_t value);

// A rectangle of grid pixels copied from a picture, stamped elsewhere as a brush.
struct TPixelBrush {
    TPixelKind kind = TPixelKind::Free;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> values;  // row-major, width * height

    bool Empty() const { return values.empty(); }
    std::uint8_t At(int x, int y) const { return values[static_cast<std::size_t>(y * width + x)]; }
};
// The grid pixels of the rectangle of the two corners, cut to the map.
TPixelBrush CopyBrush(const TPixelCanvas& canvas, TGridPoint corner, TGridPoint opposite);
TPixelBrush FlippedHorizontally(const TPixelBrush& brush);
TPixelBrush FlippedVertically(const TPixelBrush& brush);
// The brush with its top left at topLeft; parts outside the map are left out.
void PaintBrush(TPixelCanvas& canvas, const TPixelBrush& brush, TGridPoint topLeft);

// The cells of the picture drawn again from the map through colours.
void DrawCells(const TByteMap& map, const std::vector<int>& cells, int cellColumns, const TColourList& colours,
               TBitmap32& picture);

// What the cell (or the cell line) under a map pixel shows: its shared colours and its own, the
// most used first. Values are C64 colours, or ranks for the interlaced modes (one list per frame).
struct TCellColours {
    std::uint8_t background = kNoColour;
    std::uint8_t colourRam = kNoColour;
    std::vector<std::uint8_t> own[2];
};
TCellColours CellColoursAt(const TByteMap& map, TPixelKind kind, const TCellAttributes& attributes, int x, int y);

}  // namespace velkar
