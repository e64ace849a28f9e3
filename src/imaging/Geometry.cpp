#include "imaging/Geometry.h"

#include "imaging/ParallelRows.h"
#include "imaging/PixelMath.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace velkar {
namespace {

template <class TBuffer>
TBuffer MirrorBuffer(const TBuffer& source, bool leftRight)
{
    TBuffer result(source.Width(), source.Height());
    const int w = source.Width();
    const int h = source.Height();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            result.ScanLine(y)[x] = leftRight ? source.ScanLine(y)[w - 1 - x] : source.ScanLine(h - 1 - y)[x];
    return result;
}

int RoundHalfToEven(double value)
{
    return static_cast<int>(std::nearbyint(value));
}

}  // namespace

TBitmap32 MirrorLeftRight(const TBitmap32& picture) { return MirrorBuffer(picture, true); }
TByteMap MirrorLeftRight(const TByteMap& map) { return MirrorBuffer(map, true); }
TBitmap32 MirrorTopBottom(const TBitmap32& picture) { return MirrorBuffer(picture, false); }
TByteMap MirrorTopBottom(const TByteMap& map) { return MirrorBuffer(map, false); }

TBitmap32 ResizePicture(const TBitmap32& picture, int newWidth, int newHeight)
{
    TBitmap32 result(newWidth, newHeight);
    StretchCopy(result, TRect{0, 0, newWidth - 1, newHeight - 1}, picture,
                TRect{0, 0, picture.Width() - 1, picture.Height() - 1});
    return result;
}

int KeepAspectHeight(int width, int originalWidth, int originalHeight)
{
    if (originalWidth == 0) return originalHeight;
    return RoundHalfToEven(static_cast<double>(width) * originalHeight / originalWidth);
}

int KeepAspectWidth(int height, int originalWidth, int originalHeight)
{
    if (originalHeight == 0) return originalWidth;
    return RoundHalfToEven(static_cast<double>(height) * originalWidth / originalHeight);
}

TSize RotatedBoundingSize(int width, int height, double angleDegrees)
{
    const double a = angleDegrees * std::numbers::pi / 180.0;
    const double c = std::abs(std::cos(a));
    const double s = std::abs(std::sin(a));
    const int w = std::max(width - 1, 0);
    const int h = std::max(height - 1, 0);
    return TSize{static_cast<int>(std::lround(c * w + s * h)), static_cast<int>(std::lround(s * w + c * h))};
}

TBitmap32 RotateBilinear(const TBitmap32& picture, double angleDegrees, int targetWidth, int targetHeight)
{
    TBitmap32 result(targetWidth, targetHeight);
    if (picture.Empty()) return result;
    const double a = angleDegrees * std::numbers::pi / 180.0;
    const double cosA = std::cos(a);
    const double sinA = std::sin(a);
    const double sourceCentreX = (picture.Width() - 1) / 2.0;
    const double sourceCentreY = (picture.Height() - 1) / 2.0;
    const double targetCentreX = (targetWidth - 1) / 2.0;
    const double targetCentreY = (targetHeight - 1) / 2.0;
    constexpr double kEdge = 1e-9;  // a coordinate this close to a pixel counts as on it
    // The source position of target pixel (x, y) is (startX[x] - dy sin a, startY[x] + dy cos a)
    // with dx = x - the target's centre; the column parts are the same on every row.
    std::vector<double> startX(static_cast<std::size_t>(targetWidth));
    std::vector<double> startY(static_cast<std::size_t>(targetWidth));
    for (int x = 0; x < targetWidth; ++x) {
        const double dx = x - targetCentreX;
        startX[x] = sourceCentreX + dx * cosA;
        startY[x] = sourceCentreY + dx * sinA;
    }
    const double lastX = picture.Width() - 1 + kEdge;
    const double lastY = picture.Height() - 1 + kEdge;
    ForEachRowBand(targetHeight, [&](int first, int last) {
        for (int y = first; y < last; ++y) {
            TColour32* out = result.ScanLine(y);
            const double dy = y - targetCentreY;
            const double rowX = dy * sinA;
            const double rowY = dy * cosA;
            for (int x = 0; x < targetWidth; ++x) {
                const double sx = startX[x] - rowX;
                const double sy = startY[x] + rowY;
                if (sx < -kEdge || sy < -kEdge || sx > lastX || sy > lastY) continue;
                // Both are at least -kEdge here, so truncation is the floor.
                const int x0 = std::min(static_cast<int>(sx + kEdge), picture.Width() - 1);
                const int y0 = std::min(static_cast<int>(sy + kEdge), picture.Height() - 1);
                const double fx = std::clamp(sx - x0, 0.0, 1.0);
                const double fy = std::clamp(sy - y0, 0.0, 1.0);
                const int x1 = std::min(x0 + 1, picture.Width() - 1);
                const TColour32* top = picture.ScanLine(y0);
                const TColour32* bottom = picture.ScanLine(std::min(y0 + 1, picture.Height() - 1));
                const TColour32 p00 = top[x0];
                const TColour32 p10 = top[x1];
                const TColour32 p01 = bottom[x0];
                const TColour32 p11 = bottom[x1];
                const auto channel = [&](std::uint8_t (*of)(TColour32)) {
                    const double upper = of(p00) + (of(p10) - of(p00)) * fx;
                    const double lower = of(p01) + (of(p11) - of(p01)) * fx;
                    return ClampToByte(upper + (lower - upper) * fy);
                };
                out[x] = Colour32(channel(RedOf), channel(GreenOf), channel(BlueOf));
            }
        }
    });
    return result;
}

namespace {

// Whether the angle is a whole number of right angles (0, 90, 180, -90, 270, ...).
bool IsQuarterTurn(double angleDegrees)
{
    return std::fmod(angleDegrees, 90.0) == 0.0;
}

TSize QuarterTurnedSize(int width, int height, double angleDegrees)
{
    const bool onItsSide = std::fmod(angleDegrees, 180.0) != 0.0;
    return onItsSide ? TSize{height, width} : TSize{width, height};
}

}  // namespace

TBitmap32 RotatePicture(const TBitmap32& picture, double angleDegrees, TRotateMode mode)
{
    // A turn by a right angle moves every pixel onto a pixel: the whole picture turns, on its side
    // its frame turns with it. Cut to the old frame, a 320 x 200 picture would lose 120 of its
    // columns; held by the bounding size, its last row and column (and, as 199 x 319, no longer
    // whole 8 x 8 cells, seven more of each in the C64 modes).
    const bool quarterTurn = IsQuarterTurn(angleDegrees);
    if (mode == TRotateMode::Cut && !quarterTurn)
        return RotateBilinear(picture, angleDegrees, picture.Width(), picture.Height());
    const TSize bounds = quarterTurn ? QuarterTurnedSize(picture.Width(), picture.Height(), angleDegrees)
                                     : RotatedBoundingSize(picture.Width(), picture.Height(), angleDegrees);
    TBitmap32 turned = RotateBilinear(picture, angleDegrees, bounds.width, bounds.height);
    if (mode != TRotateMode::Scale) return turned;
    TBitmap32 result(picture.Width(), picture.Height());
    StretchCopy(result, TRect{0, 0, std::min(picture.Width(), bounds.width), std::min(picture.Height(), bounds.height)},
                turned, turned.BoundsRect());
    return result;
}

}  // namespace velkar
