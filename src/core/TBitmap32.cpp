/*
 * Sizes 32-bit pictures, fills them, and paints one onto another. DrawTo keeps the scale and may
 * blend, mixing each pixel through BlendColour, while StretchCopy scales by whole-number
 * arithmetic and copies pixels with their alpha unchanged. Both limit their loops to the target
 * before touching memory, because ScanLine checks nothing.
 */
#include "core/TBitmap32.h"

#include <algorithm>
#include <stdexcept>

namespace velkar {

std::size_t TBitmap32::TakeSize(int width, int height)
{
    if (width < 0 || height < 0) throw std::invalid_argument("TBitmap32: negative size");
    m_width = width;
    m_height = height;
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
}

void TBitmap32::SetSize(int width, int height) { m_pixels.assign(TakeSize(width, height), kOpaqueBlack); }

// resize keeps old pixels by array index, not by (x, y), so after a change of width they sit in
// the wrong places until the caller overwrites them.
void TBitmap32::SetSizeForOverwrite(int width, int height) { m_pixels.resize(TakeSize(width, height), kOpaqueBlack); }

void TBitmap32::Clear(TColour32 colour)
{
    std::fill(m_pixels.begin(), m_pixels.end(), colour);
}

TColour32 BlendColour(TColour32 foreground, TColour32 background, std::uint8_t alpha)
{
    // Adding 127 rounds to the nearest value: f = 200, b = 100, alpha = 128 gives (25600 + 12700 +
    // 127) / 255 = 150.
    const auto mix = [alpha](unsigned f, unsigned b) {
        return static_cast<std::uint8_t>((f * alpha + b * (255u - alpha) + 127u) / 255u);
    };
    return Colour32(mix(RedOf(foreground), RedOf(background)), mix(GreenOf(foreground), GreenOf(background)),
                    mix(BlueOf(foreground), BlueOf(background)), AlphaOf(background));
}

void TBitmap32::DrawTo(TBitmap32& target, int x, int y) const
{
    // These bounds are source coordinates: x = -3 starts at source column 3, which lands on target
    // column 0.
    const int firstX = std::max(0, -x);
    const int firstY = std::max(0, -y);
    const int lastX = std::min(m_width, target.Width() - x);
    const int lastY = std::min(m_height, target.Height() - y);
    for (int sy = firstY; sy < lastY; ++sy) {
        const TColour32* in = ScanLine(sy);
        TColour32* out = target.ScanLine(sy + y) + x;
        for (int sx = firstX; sx < lastX; ++sx) {
            if (m_drawMode == TDrawMode::dmOpaque) {
                out[sx] = in[sx];
            } else {
                const auto alpha = static_cast<std::uint8_t>((AlphaOf(in[sx]) * unsigned{m_masterAlpha} + 127u) / 255u);
                out[sx] = BlendColour(in[sx], out[sx], alpha);
            }
        }
    }
}

void StretchCopy(TBitmap32& target, const TRect& targetRect, const TBitmap32& source, const TRect& sourceRect)
{
    if (targetRect.IsEmpty() || sourceRect.IsEmpty()) return;
    const long long tw = targetRect.Width();
    const long long th = targetRect.Height();
    const long long sw = sourceRect.Width();
    const long long sh = sourceRect.Height();
    const int firstY = std::max(targetRect.top, 0);
    const int lastY = std::min(targetRect.bottom, target.Height());
    const int firstX = std::max(targetRect.left, 0);
    const int lastX = std::min(targetRect.right, target.Width());
    for (int y = firstY; y < lastY; ++y) {
        // The long long product cannot overflow as an int could. Two source rows stretched over
        // four target rows give offsets 0, 0, 1, 1.
        const long long sy = sourceRect.top + (y - targetRect.top) * sh / th;
        // Target pixels whose source lies outside the picture keep their old colour.
        if (sy < 0 || sy >= source.Height()) continue;
        const TColour32* in = source.ScanLine(static_cast<int>(sy));
        TColour32* out = target.ScanLine(y);
        for (int x = firstX; x < lastX; ++x) {
            const long long sx = sourceRect.left + (x - targetRect.left) * sw / tw;
            if (sx < 0 || sx >= source.Width()) continue;
            out[x] = in[sx];
        }
    }
}

}  // namespace velkar
