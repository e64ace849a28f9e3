/*
 * Cuts pictures and maps down to whole cells, doubles pixels across and turns pictures grey,
 * working straight on rows of pixels. The functions keep no state between calls; some return a new
 * picture, while the map cut, the doubling write and the greying change their argument in place.
 */
#include "convert/CellPicture.h"

#include <algorithm>

namespace velkar {

TBitmap32 CutToWholeCells(const TBitmap32& picture)
{
    TBitmap32 cut(WholeCells(picture.Width()), WholeCells(picture.Height()));
    for (int y = 0; y < cut.Height(); ++y) std::copy_n(picture.ScanLine(y), cut.Width(), cut.ScanLine(y));
    return cut;
}

void CutToWholeCells(TByteMap& map)
{
    const int width = WholeCells(map.Width());
    const int height = WholeCells(map.Height());
    // A map already whole is left untouched; otherwise it is replaced below, so take row pointers
    // afresh after the call.
    if (width == map.Width() && height == map.Height()) return;
    TByteMap cut(width, height);
    for (int y = 0; y < height; ++y) std::copy_n(map.ScanLine(y), width, cut.ScanLine(y));
    map = std::move(cut);
}

TBitmap32 ScaleToWidth(const TBitmap32& picture, int newWidth)
{
    TBitmap32 scaled(newWidth, picture.Height());
    StretchCopy(scaled, scaled.BoundsRect(), picture, picture.BoundsRect());
    return scaled;
}

void WriteDoubled(const TBitmap32& half, TBitmap32& picture)
{
    // Halving rounds down, so 2x + 1 stays inside the row: a picture 17 wide takes at most 8
    // pairs, and column 16 stays.
    const int pairs = std::min(half.Width(), picture.Width() / 2);
    const int rows = std::min(half.Height(), picture.Height());
    for (int y = 0; y < rows; ++y) {
        const TColour32* in = half.ScanLine(y);
        TColour32* out = picture.ScanLine(y);
        for (int x = 0; x < pairs; ++x) out[2 * x] = out[2 * x + 1] = in[x];
    }
}

TBitmap32 DoublePixelled(const TBitmap32& picture, int halfWidth)
{
    // Starts as a full copy because WriteDoubled may not reach the rightmost columns.
    TBitmap32 doubled = picture;
    WriteDoubled(ScaleToWidth(picture, halfWidth), doubled);
    return doubled;
}

void MakeGrey(TBitmap32& picture)
{
    TColour32* pixels = picture.Bits();
    const std::size_t count = static_cast<std::size_t>(picture.Width()) * picture.Height();
    for (std::size_t i = 0; i < count; ++i) {
        // The weights add up to 256, so white stays 255 and the result fits a byte; pure red gives
        // 61 * 255 / 256 = 60, rounded down.
        const unsigned grey = (61u * RedOf(pixels[i]) + 174u * GreenOf(pixels[i]) + 21u * BlueOf(pixels[i])) / 256u;
        pixels[i] =
            Colour32(static_cast<std::uint8_t>(grey), static_cast<std::uint8_t>(grey), static_cast<std::uint8_t>(grey));
    }
}

}  // namespace velkar
