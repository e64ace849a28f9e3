#pragma once

#include "core/C64Colours.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace velkar {

class TBitmap32;

// One byte per pixel, row-major: the byte of (x, y) is at x + y * Width. Holds C64 colour indices
// or mixed-colour indices. Pixel access does no bounds check: decoders stay inside.
class TByteMap {
public:
    TByteMap() = default;
    TByteMap(int width, int height) { SetSize(width, height); }

    // Reallocates to width * height bytes, all 0.
    void SetSize(int width, int height);
    // For a caller that writes every pixel next: the size changes without clearing what is kept.
    void SetSizeForOverwrite(int width, int height);
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    bool Empty() const { return m_bits.empty(); }

    std::uint8_t Value(int x, int y) const { return m_bits[static_cast<std::size_t>(x + y * m_width)]; }
    void SetValue(int x, int y, std::uint8_t value) { m_bits[static_cast<std::size_t>(x + y * m_width)] = value; }
    std::uint8_t* Bits() { return m_bits.data(); }
    const std::uint8_t* Bits() const { return m_bits.data(); }
    std::uint8_t* ScanLine(int y) { return m_bits.data() + static_cast<std::size_t>(y) * m_width; }
    const std::uint8_t* ScanLine(int y) const { return m_bits.data() + static_cast<std::size_t>(y) * m_width; }

    void Clear(std::uint8_t value = 0);
    void Assign(const TByteMap& source) { *this = source; }

    // The picture takes the map's size; pixel (x, y) becomes colours[Value(x, y)].
    void WriteTo(TBitmap32& picture, const TColourList& colours) const;

    bool operator==(const TByteMap&) const = default;

private:
    // Checks and stores the size; returns the pixel count.
    std::size_t TakeSize(int width, int height);

    int m_width = 0;
    int m_height = 0;
    std::vector<std::uint8_t> m_bits;
};

}  // namespace velkar
