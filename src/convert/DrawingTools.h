#pragma once

#include "convert/TPictureMode.h"
#include "core/C64Colours.h"
#include "core/TBitmap32.h"

#include <vector>

namespace velkar {

// The tools of the picture window's paint program.
enum class TDrawingTool : std::uint8_t { None, Pen, Line, Square, Ellipse, Text, Fill, Spray };

struct TPixelPoint {
    int x = 0;
    int y = 0;
    bool operator==(const TPixelPoint&) const = default;
};

// One stroke of a two-point shape: the line from start to end, or the rectangle they span.
struct TStroke {
    TPixelPoint start;
    TPixelPoint end;
    bool operator==(const TStroke&) const = default;
};

// The modes whose pixels are two screen pixels wide (multicolour, FLI, multicolour interlace,
// interlaced FLI): every stroke covers whole pixel pairs there, or the reconversion would halve it.
bool IsDoublePixelMode(TPictureMode mode);
// The left pixel of the pair that holds column x.
int PairLeft(int x);

// The colour a tool paints with: drawColour is a C64 colour index for pictures of fewer than 136
// colours, a mixed-colour index otherwise.
TColour32 DrawingColour(int colourCount, std::uint8_t drawColour, const TColourList& c64Colours,
                        const TColourList& mixColours);

// The strokes a two-point shape from start to end is drawn with: in double-pixel modes from the
// pair of the start to the pair of the end, and again one pixel to the right; else once as given.
std::vector<TStroke> ShapeStrokes(TPictureMode mode, TPixelPoint start, TPixelPoint end);
// Where a text's top left goes: in multicolour, FLI and multicolour interlace four times (double
// width and bold), in interlaced FLI twice (double width), in the single-pixel modes once.
std::vector<TPixelPoint> TextOrigins(TPictureMode mode, TPixelPoint click);

// The tools' pixel rules. Points outside the picture are left out.
void PenAt(TBitmap32& picture, TPictureMode mode, TPixelPoint click, TColour32 colour);
// The pen dragged from one point to the next: the pen at every point between them, both included.
void PenStroke(TBitmap32& picture, TPictureMode mode, TPixelPoint from, TPixelPoint to, TColour32 colour);
// Fifteen dots in a fixed pattern to the right of the click, each a pixel pair in double-pixel modes.
void SprayAt(TBitmap32& picture, TPictureMode mode, TPixelPoint click, TColour32 colour);
// The lines of ShapeStrokes, each without its end point.
void LineBetween(TBitmap32& picture, TPictureMode mode, TPixelPoint start, TPixelPoint end, TColour32 colour);
// The rectangles of ShapeStrokes, both corners included, filled or as outline.
void SquareBetween(TBitmap32& picture, TPictureMode mode, TPixelPoint start, TPixelPoint end, TColour32 colour,
                   bool filled);
// The ellipses inscribed in the rectangles of ShapeStrokes, filled or as outline.
void EllipseBetween(TBitmap32& picture, TPictureMode mode, TPixelPoint start, TPixelPoint end, TColour32 colour,
                    bool filled);
// The connected area (4-connected) of the clicked pixel's colour takes the colour; in the
// double-pixel modes an area of pixel pairs, from the pair of the click. (Filling up to a border of
// the drawing colour instead would paint a photo whole, having no such border.)
void FillAt(TBitmap32& picture, TPictureMode mode, TPixelPoint click, TColour32 colour);

// The single-stroke primitives under the tools.
void DrawLine(TBitmap32& picture, TPixelPoint start, TPixelPoint end, TColour32 colour);
void DrawRectangle(TBitmap32& picture, TPixelPoint corner1, TPixelPoint corner2, TColour32 colour, bool filled);
void DrawEllipse(TBitmap32& picture, TPixelPoint corner1, TPixelPoint corner2, TColour32 colour, bool filled);

}  // namespace velkar
