#pragma once

#include "core/C64Colours.h"
#include "core/TRect.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace velkar {

enum class TDrawMode { dmOpaque, dmBlend };

// A 32-bit picture: pixels 0xAARRGGBB in one contiguous row-major array (the layout of a QImage of
// Format_ARGB32, which can wrap it without a copy). Pixel access does no bounds check.
class TBitmap32 {
public:
    TBitmap32() = default;
    TBitmap32(int width, int height) { SetSize(width, height); }

    // Reallocates; the new pixels are opaque black.
    void SetSize(int width, int height);
    // For a caller that writes every pixel next: the size changes without clearing what is kept.
    void SetSizeForOverwrite(int width, int height);
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    bool Empty() const { return m_pixels.empty(); }
    TRect BoundsRect() const { return RectOfSize(m_width, m_height); }

    TColour32 Pixel(int x, int y) const { return m_pixels[static_cast<std::size_t>(x + y * m_width)]; }
    void SetPixel(int x, int y, TColour32 colour) { m_pixels[static_cast<std::size_t>(x + y * m_width)] = colour; }
    TColour32* Bits() { return m_pixels.data(); }
    const TColour32* Bits() const { return m_pixels.data(); }
    TColour32* ScanLine(int y) { return m_pixels.data() + static_cast<std::size_t>(y) * m_width; }
    const TColour32* ScanLine(int y) const { return m_pixels.data() + static_cast<std::size_t>(y) * m_width; }

    void Clear(TColour32 colour = kOpaqueBlack);
    void Assign(const TBitmap32& source) { *this = source; }

    // How this picture is drawn onto another by DrawTo: copied, or blended by its pixels' alpha
    // scaled by the master alpha.
    TDrawMode DrawMode() const { return m_drawMode; }
    void SetDrawMode(TDrawMode mode) { m_drawMode = mode; }
    std::uint8_t MasterAlpha() const { return m_masterAlpha; }
    void SetMasterAlpha(std::uint8_t alpha) { m_masterAlpha = alpha; }

    // Draws the whole picture into target at (x, y), unscaled, by the draw mode; clipped.
    void DrawTo(TBitmap32& target, int x, int y) const;

    bool operator==(const TBitmap32& other) const
    {
        return m_width == other.m_width && m_height == other.m_height && m_pixels == other.m_pixels;
    }

private:
    // Checks and stores the size; returns the pixel count.
    std::size_t TakeSize(int width, int height);

    int m_width = 0;
    int m_height = 0;
    std::vector<TColour32> m_pixels;
    TDrawMode m_drawMode = TDrawMode::dmOpaque;
    std::uint8_t m_masterAlpha = 255;
};

// Copies sourceRect of source into targetRect of target, scaling by nearest neighbour when the
// sizes differ. Both rectangles exclude their right and bottom edge; target pixel (x, y) takes source
// pixel (sl + (x - tl) * sw / tw, st + (y - tt) * sh / th). Parts outside either picture are clipped.
void StretchCopy(TBitmap32& target, const TRect& targetRect, const TBitmap32& source, const TRect& sourceRect);

// One colour blended over another with the given alpha (0 keeps the background, 255 takes the colour).
TColour32 BlendColour(TColour32 foreground, TColour32 background, std::uint8_t alpha);

}  // namespace velkar
