/*
 * Moves pixels about by working backwards: for a target pixel it computes which source pixel
 * belongs there, so the result has no holes. The wave, ripple and shake effects fill a vector with
 * one offset per row or column and leave the moving to ShiftRows or ShiftColumns; the others
 * compute a source position for each pixel. The effects with a seed create their generator anew in
 * each call. The input picture is never changed.
 */
#include "imaging/EffectSupport.h"
#include "imaging/Effects.h"
#include "imaging/ParallelRows.h"
#include "imaging/PixelMath.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace velkar {
namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

// Each row y moved sideways by offsets[y] pixels (edges repeat outward).
TBitmap32 ShiftRows(const TBitmap32& picture, const std::vector<int>& offsets)
{
    // The offset is subtracted because x is the target: with an offset of 3, target column 10
    // reads source column 7, which moves the row right. offsets needs an entry for every row.
    return MapPixels(picture, [&](int x, int y) { return PixelClamped(picture, x - offsets[y], y); });
}

// The counterpart for columns: a positive offsets[x] moves column x towards larger y, and offsets
// needs an entry for every column.
TBitmap32 ShiftColumns(const TBitmap32& picture, const std::vector<int>& offsets)
{
    return MapPixels(picture, [&](int x, int y) { return PixelClamped(picture, x, y - offsets[x]); });
}

std::vector<int> SineOffsets(int count, int wavelength, int amplitude)
{
    std::vector<int> offsets(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        offsets[i] = static_cast<int>(std::lround(amplitude * std::sin(kTwoPi * i / std::max(wavelength, 1))));
    return offsets;
}

}  // namespace

// Blocks are laid out from the top-left corner, so the last ones may be cut by the right and
// bottom edges. The pixel read is never right of or below the target and so stays inside the
// picture: with blockWidth 8, x = 13 reads column 8.
TBitmap32 Mosaic(const TBitmap32& picture, int blockWidth, int blockHeight)
{
    const int bw = std::max(blockWidth, 1);
    const int bh = std::max(blockHeight, 1);
    if (bw == 1 && bh == 1) return picture;
    // Every pixel of a block takes the block's top-left pixel.
    return MapPixels(picture, [&](int x, int y) { return picture.Pixel(x - x % bw, y - y % bh); });
}

TBitmap32 Shift(const TBitmap32& picture, int dx, int dy)
{
    // Without width or height there is no coordinate to wrap to.
    if (picture.Empty()) return picture;
    return MapPixels(picture, [&](int x, int y) { return PixelWrapped(picture, x - dx, y - dy); });
}

TBitmap32 Wave(const TBitmap32& picture, int wavelength, int amplitude, int mode)
{
    if (amplitude == 0 || picture.Empty()) return picture;
    TBitmap32 result = picture;
    // In mode 2 the columns are moved in the picture whose rows have already moved, so the order
    // of these two lines matters. A mode other than 0, 1 or 2 gives a plain copy.
    if (mode == 0 || mode == 2) result = ShiftRows(result, SineOffsets(result.Height(), wavelength, amplitude));
    if (mode == 1 || mode == 2) result = ShiftColumns(result, SineOffsets(result.Width(), wavelength, amplitude));
    return result;
}

TBitmap32 Marble(const TBitmap32& picture, int turbulence, double scale, int variant)
{
    if (picture.Empty()) return picture;
    const TValueNoise noiseX(turbulence, static_cast<std::uint32_t>(variant) * 2654435761u);
    // The + 1 keeps the two noises' arguments different at variant 0, where both products are 0.
    // The products may wrap, which is well defined for unsigned numbers.
    const TValueNoise noiseY(turbulence, static_cast<std::uint32_t>(variant) * 2246822519u + 1);
    const int w = picture.Width();
    const TValueNoiseRows rowsX(noiseX, w);
    const TValueNoiseRows rowsY(noiseY, w);
    TBitmap32 result(w, picture.Height());
    ForEachRowBand(picture.Height(), [&](int first, int last) {
        // These buffers belong to one band, so bands do not share them, and they are reused for
        // all rows of the band.
        std::vector<double> shiftX(static_cast<std::size_t>(w));
        std::vector<double> shiftY(static_cast<std::size_t>(w));
        for (int y = first; y < last; ++y) {
            rowsX.Fill(y, shiftX);
            rowsY.Fill(y, shiftY);
            TColour32* out = result.ScanLine(y);
            for (int x = 0; x < w; ++x) {
                const int sx = x + static_cast<int>(std::lround(scale * shiftX[x]));
                const int sy = y + static_cast<int>(std::lround(scale * shiftY[x]));
                out[x] = PixelClamped(picture, sx, sy);
            }
        }
    });
    return result;
}

TBitmap32 Twist(const TBitmap32& picture, int amount)
{
    if (amount == 0 || picture.Empty()) return picture;
    const int w = picture.Width();
    const int h = picture.Height();
    const double cx = (w - 1) / 2.0;
    const double cy = (h - 1) / 2.0;
    // The + 1 avoids a division by zero in a 1 x 1 picture and keeps the distance ratio below 1 in
    // the corners, so the turn weakens outward without changing direction.
    const double radius = std::hypot(cx, cy) + 1;
    // An amount of 255 is half a turn at the centre; a negative amount turns the other way.
    const double strength = amount / 255.0 * std::numbers::pi;
    TBitmap32 result(w, h);
    // The turn depends on the distance from the centre alone, and a pixel's mirror images in the
    // centre lines lie at exactly the same distance: one turn serves the four of them.
    // Bands of the upper half; each also writes the mirror rows of its own rows.
    ForEachRowBand((h + 1) / 2, [&](int first, int last) {
        for (int y = first; y < last; ++y) {
            // Rounding up includes the middle column of an odd width: for w = 5, x runs 0..2 and
            // the mirrors are 4..2. The middle column is then written twice with the same value.
            for (int x = 0; x < (w + 1) / 2; ++x) {
                const double angle = strength * (1 - std::hypot(x - cx, y - cy) / radius);
                const double cosA = std::cos(angle);
                const double sinA = std::sin(angle);
                for (const int ty : {y, h - 1 - y}) {
                    for (const int tx : {x, w - 1 - x}) {
                        // Only the angle is shared; each mirror pixel rotates its own offset from
                        // the centre to find its source.
                        const double dx = tx - cx;
                        const double dy = ty - cy;
                        const double sx = cx + dx * cosA - dy * sinA;
                        const double sy = cy + dx * sinA + dy * cosA;
                        result.SetPixel(tx, ty, PixelClamped(picture, static_cast<int>(std::lround(sx)),
                                                             static_cast<int>(std::lround(sy))));
                    }
                }
            }
        }
    });
    return result;
}

TBitmap32 RippleRandom(const TBitmap32& picture, int amount, std::uint32_t seed)
{
    TEffectRandom random(seed);
    std::vector<int> offsets(static_cast<std::size_t>(picture.Height()));
    for (int& offset : offsets) offset = random.Between((amount + 7) / 8);
    return ShiftRows(picture, offsets);
}

TBitmap32 RippleTooth(const TBitmap32& picture, int amount)
{
    // Rounds up, so amounts 1..8 give a height of 1 and 9 gives 2.
    const int height = (amount + 7) / 8;
    std::vector<int> offsets(static_cast<std::size_t>(picture.Height()));
    // A sawtooth: with height 3 the offsets run 0, 1, 2, 3, 0, 1 and so on.
    for (int y = 0; y < picture.Height(); ++y) offsets[y] = height == 0 ? 0 : y % (height + 1);
    return ShiftRows(picture, offsets);
}

TBitmap32 RippleTriangle(const TBitmap32& picture, int amount)
{
    const int height = (amount + 7) / 8;
    std::vector<int> offsets(static_cast<std::size_t>(picture.Height()));
    for (int y = 0; y < picture.Height(); ++y) {
        // The period is 2 * height, and the test avoids a modulo by zero. With height 3 the
        // offsets run 0, 1, 2, 3, 2, 1, 0.
        const int phase = height == 0 ? 0 : y % (2 * height);
        offsets[y] = phase <= height ? phase : 2 * height - phase;
    }
    return ShiftRows(picture, offsets);
}

TBitmap32 Shake(const TBitmap32& picture, double amount, bool horizontal, std::uint32_t seed)
{
    TEffectRandom random(seed);
    // Moving rows takes one offset per row and a range derived from the width; moving columns
    // swaps the two.
    const int lines = horizontal ? picture.Height() : picture.Width();
    const int size = horizontal ? picture.Width() : picture.Height();
    // At full amount the range is a tenth of the length of the moved lines; for 320 pixels and an
    // amount of 0.5 it is 16.
    const int range = static_cast<int>(std::lround(std::clamp(amount, 0.0, 1.0) * size / 10.0));
    std::vector<int> offsets(static_cast<std::size_t>(lines));
    for (int& offset : offsets) offset = random.Between(range);
    return horizontal ? ShiftRows(picture, offsets) : ShiftColumns(picture, offsets);
}

TBitmap32 Spray(const TBitmap32& picture, int amount, std::uint32_t seed)
{
    // Rounds up in steps of 16: amounts 1..16 give radius 1, 17 gives 2. Zero and negative amounts
    // return the picture as it is.
    const int radius = (std::max(amount, 0) + 15) / 16;
    if (radius == 0) return picture;
    TEffectRandom random(seed);
    return MapPixels(picture, [&](int x, int y) {
        // Drawn in a statement of its own because C++ does not fix the order in which function
        // arguments are evaluated; with both draws inside the call, the same seed could give
        // different pictures.
        const int dx = random.Between(radius);
        return PixelClamped(picture, x + dx, y + random.Between(radius));
    });
}

}  // namespace velkar
