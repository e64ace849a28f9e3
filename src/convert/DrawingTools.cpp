#include "convert/DrawingTools.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace velkar {

namespace {

// From this colour count on, a picture's colours are mixed-colour indices.
constexpr int kMixedColourCount = 136;

// The spray's dots relative to the click; x steps of two keep them on pixel pairs.
constexpr std::array<TPixelPoint, 15> kSprayPattern = {{{0, 0},
                                                        {0, 2},
                                                        {0, -2},
                                                        {2, 1},
                                                        {2, -3},
                                                        {4, 0},
                                                        {4, 3},
                                                        {4, 1},
                                                        {6, -1},
                                                        {6, 1},
                                                        {8, 1},
                                                        {8, -1},
                                                        {10, 0},
                                                        {10, 2},
                                                        {10, -2}}};

bool Inside(const TBitmap32& picture, int x, int y)
{
    return x >= 0 && y >= 0 && x < picture.Width() && y < picture.Height();
}

void Plot(TBitmap32& picture, int x, int y, TColour32 colour)
{
    if (Inside(picture, x, y)) picture.SetPixel(x, y, colour);
}

// One dot: a pixel pair in double-pixel modes.
void Dot(TBitmap32& picture, TPictureMode mode, TPixelPoint point, TColour32 colour)
{
    if (!IsDoublePixelMode(mode)) {
        Plot(picture, point.x, point.y, colour);
        return;
    }
    // Column 7 paints 6 and 7. Each half is clipped on its own, so a pair cut by the picture's
    // edge still gets its visible pixel.
    const int left = PairLeft(point.x);
    Plot(picture, left, point.y, colour);
    Plot(picture, left + 1, point.y, colour);
}

void PlotRow(TBitmap32& picture, int y, int left, int right, TColour32 colour)
{
    for (int x = left; x <= right; ++x) Plot(picture, x, y, colour);
}

// Queues one seed for every run of fillable pixels in row y between left and right, looking at
// every step-th column (the left pixel of each pair where pixels are pairs).
template <class TFillable>
void QueueRuns(const TBitmap32& picture, int y, int left, int right, int step, TFillable fillable,
               std::vector<TPixelPoint>& pending)
{
    if (y < 0 || y >= picture.Height()) return;
    bool inRun = false;
    for (int x = left; x <= right; x += step) {
        const bool open = fillable(picture.Pixel(x, y));
        if (open && !inRun) pending.push_back({x, y});
        inRun = open;
    }
}

// Fills the 4-connected area of pixels that fillable accepts, from the seed, a row span at a
// time (a seed per span keeps the queue short on large pictures). With a step of 2 the area is
// one of pixel pairs, judged by their left pixel and filled whole. Every filled pixel must stop
// being fillable, so each is visited once.
template <class TFillable>
void FloodFill(TBitmap32& picture, TPixelPoint seed, int step, TColour32 colour, TFillable fillable)
{
    std::vector<TPixelPoint> pending{seed};
    while (!pending.empty()) {
        const TPixelPoint point = pending.back();
        pending.pop_back();
        if (!Inside(picture, point.x, point.y) || !fillable(picture.Pixel(point.x, point.y))) continue;
        int left = point.x;
        while (left - step >= 0 && fillable(picture.Pixel(left - step, point.y))) left -= step;
        int right = point.x;
        while (right + step < picture.Width() && fillable(picture.Pixel(right + step, point.y))) right += step;
        PlotRow(picture, point.y, left, right + step - 1, colour);
        QueueRuns(picture, point.y - 1, left, right, step, fillable, pending);
        QueueRuns(picture, point.y + 1, left, right, step, fillable, pending);
    }
}

}  // namespace

bool IsDoublePixelMode(TPictureMode mode)
{
    return mode == TPictureMode::Multicolour || mode == TPictureMode::Fli ||
           mode == TPictureMode::MulticolourInterlace || mode == TPictureMode::InterlacedFli;
}

int PairLeft(int x)
{
    // The lowest bit of -3 is set, so -3 gives -4, where x / 2 * 2 would give -2.
    return x - (x & 1);  // rounds down for negative columns too
}

TColour32 DrawingColour(int colourCount, std::uint8_t drawColour, const TColourList& c64Colours,
                        const TColourList& mixColours)
{
    return colourCount < kMixedColourCount ? c64Colours[drawColour] : mixColours[drawColour];
}

std::vector<TStroke> ShapeStrokes(TPictureMode mode, TPixelPoint start, TPixelPoint end)
{
    if (!IsDoublePixelMode(mode)) return {{start, end}};
    // From column 5 to column 10, the left stroke runs from 4 to 10 and the right one from 5 to
    // 11. Both have the same shape, so an upright edge comes out two pixels wide.
    const TStroke left{{PairLeft(start.x), start.y}, {PairLeft(end.x), end.y}};
    const TStroke right{{left.start.x + 1, start.y}, {left.end.x + 1, end.y}};
    return {left, right};
}

std::vector<TPixelPoint> TextOrigins(TPictureMode mode, TPixelPoint click)
{
    const int left = PairLeft(click.x);
    switch (mode) {
    case TPictureMode::Multicolour:
    case TPictureMode::Fli:
    case TPictureMode::MulticolourInterlace:
        return {{left, click.y}, {left + 1, click.y}, {left, click.y + 1}, {left + 1, click.y + 1}};
    case TPictureMode::InterlacedFli: return {{left, click.y}, {left + 1, click.y}};
    default: return {click};
    }
}

void PenAt(TBitmap32& picture, TPictureMode mode, TPixelPoint click, TColour32 colour)
{
    Dot(picture, mode, click, colour);
}

void SprayAt(TBitmap32& picture, TPictureMode mode, TPixelPoint click, TColour32 colour)
{
    // The click is aligned once and the pattern's x offsets are even, so each dot starts on a left
    // column: a click at 7 gives 6, and offset 10 paints 16 and 17.
    const int left = IsDoublePixelMode(mode) ? PairLeft(click.x) : click.x;
    for (const TPixelPoint& offset : kSprayPattern) Dot(picture, mode, {left + offset.x, click.y + offset.y}, colour);
}

void LineBetween(TBitmap32& picture, TPictureMode mode, TPixelPoint start, TPixelPoint end, TColour32 colour)
{
    // Since end points are left out, a line whose start and end coincide paints nothing. In
    // double-pixel modes that includes columns 6 and 7 of one row, which share a pair.
    for (const TStroke& stroke : ShapeStrokes(mode, start, end)) DrawLine(picture, stroke.start, stroke.end, colour);
}

void SquareBetween(TBitmap32& picture, TPictureMode mode, TPixelPoint start, TPixelPoint end, TColour32 colour,
                   bool filled)
{
    for (const TStroke& stroke : ShapeStrokes(mode, start, end))
        DrawRectangle(picture, stroke.start, stroke.end, colour, filled);
}

void EllipseBetween(TBitmap32& picture, TPictureMode mode, TPixelPoint start, TPixelPoint end, TColour32 colour,
                    bool filled)
{
    for (const TStroke& stroke : ShapeStrokes(mode, start, end))
        DrawEllipse(picture, stroke.start, stroke.end, colour, filled);
}

void FillAt(TBitmap32& picture, TPictureMode mode, TPixelPoint click, TColour32 colour)
{
    const bool pairs = IsDoublePixelMode(mode);
    const TPixelPoint seed{pairs ? PairLeft(click.x) : click.x, click.y};
    if (!Inside(picture, seed.x, seed.y)) return;
    const TColour32 surface = picture.Pixel(seed.x, seed.y);
    if (surface == colour) return;
    FloodFill(picture, seed, pairs ? 2 : 1, colour, [surface](TColour32 pixel) { return pixel == surface; });
}

// Bresenham's line: visits every point from start towards end, end left out, so that lines drawn
// one after another do not paint their joints twice.
template <class TVisit>
void ForEachLinePoint(TPixelPoint start, TPixelPoint end, TVisit visit)
{
    const int dx = std::abs(end.x - start.x);
    const int dy = -std::abs(end.y - start.y);
    // Equal coordinates get a step of -1, but it is never taken: with dx 0, error stays at dy and
    // 2 * dy >= dy fails, and likewise for rows with dy 0.
    const int stepX = start.x < end.x ? 1 : -1;
    const int stepY = start.y < end.y ? 1 : -1;
    int error = dx + dy;
    TPixelPoint point = start;
    while (point != end) {
        visit(point);
        // Taken once, so that both tests judge the same error; when both hold, the step is
        // diagonal. From (0,0) to (4,2), error starts at 2 and the points visited are (0,0),
        // (1,1), (2,1) and (3,2).
        const int doubled = 2 * error;
        if (doubled >= dy) {
            error += dy;
            point.x += stepX;
        }
        if (doubled <= dx) {
            error += dx;
            point.y += stepY;
        }
    }
}

void DrawLine(TBitmap32& picture, TPixelPoint start, TPixelPoint end, TColour32 colour)
{
    ForEachLinePoint(start, end, [&](TPixelPoint point) { Plot(picture, point.x, point.y, colour); });
}

void PenStroke(TBitmap32& picture, TPictureMode mode, TPixelPoint from, TPixelPoint to, TColour32 colour)
{
    ForEachLinePoint(from, to, [&](TPixelPoint point) { PenAt(picture, mode, point, colour); });
    // The walk leaves out its end, so the last dot is set here. A drag that has not moved thus
    // still paints one dot.
    PenAt(picture, mode, to, colour);
}

void DrawRectangle(TBitmap32& picture, TPixelPoint corner1, TPixelPoint corner2, TColour32 colour, bool filled)
{
    const int left = std::min(corner1.x, corner2.x);
    const int right = std::max(corner1.x, corner2.x);
    const int top = std::min(corner1.y, corner2.y);
    const int bottom = std::max(corner1.y, corner2.y);
    for (int y = top; y <= bottom; ++y) {
        // Top and bottom rows are drawn whole even for an outline; the rows between get only their
        // two side pixels, which are the same pixel when the rectangle is one column wide.
        if (filled || y == top || y == bottom) {
            PlotRow(picture, y, left, right, colour);
            continue;
        }
        Plot(picture, left, y, colour);
        Plot(picture, right, y, colour);
    }
}

// The pixels whose centres lie in the ellipse inscribed in the rectangle of the two corners (both
// included); the outline is those of them with a neighbour outside, a closed line one pixel thick.
void DrawEllipse(TBitmap32& picture, TPixelPoint corner1, TPixelPoint corner2, TColour32 colour, bool filled)
{
    const int left = std::min(corner1.x, corner2.x);
    const int right = std::max(corner1.x, corner2.x);
    const int top = std::min(corner1.y, corner2.y);
    const int bottom = std::max(corner1.y, corner2.y);
    const double centreX = (left + right) / 2.0;
    const double centreY = (top + bottom) / 2.0;
    // The extra 1 counts both corner pixels: columns 0 to 3 give centre 1.5 and radius 2. It also
    // keeps the radius at 0.5 or more, so equal corners cause no division by zero and paint one
    // pixel.
    const double radiusX = (right - left + 1) / 2.0;
    const double radiusY = (bottom - top + 1) / 2.0;
    const auto inside = [&](int x, int y) {
        const double u = (x - centreX) / radiusX;
        const double v = (y - centreY) / radiusY;
        // In a 4 x 4 rectangle the corner pixel has u and v of 0.75 in size, sum 1.125, and is
        // left out; its neighbour in the top row has 0.0625 + 0.5625 and is kept.
        return u * u + v * v <= 1.0;
    };
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) {
            if (!inside(x, y)) continue;
            // The neighbours are tested against the ellipse, not the picture, so an ellipse cut by
            // the picture's edge gets no outline along the cut. Points beyond the rectangle are
            // outside the ellipse, which closes the outline at its extremes.
            const bool edge = !inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1);
            if (filled || edge) Plot(picture, x, y, colour);
        }
}

}  // namespace velkar
