#include "core/TByteMap.h"

#include "core/TBitmap32.h"

#include <algorithm>
#include <stdexcept>

namespace velkar {

std::size_t TByteMap::TakeSize(int width, int height)
{
    if (width < 0 || height < 0) throw std::invalid_argument("TByteMap: negative size");
    m_width = width;
    m_height = height;
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
}

void TByteMap::SetSize(int width, int height) { m_bits.assign(TakeSize(width, height), 0); }

void TByteMap::SetSizeForOverwrite(int width, int height) { m_bits.resize(TakeSize(width, height), 0); }

void TByteMap::Clear(std::uint8_t value)
{
    std::fill(m_bits.begin(), m_bits.end(), value);
}

void TByteMap::WriteTo(TBitmap32& picture, const TColourList& colours) const
{
    // Every pixel is overwritten: a picture of the right size needs no clearing first.
    if (picture.Width() != m_width || picture.Height() != m_height) picture.SetSizeForOverwrite(m_width, m_height);
    TColour32* out = picture.Bits();
    const std::uint8_t* in = m_bits.data();
    const std::size_t count = m_bits.size();
    // Four at a time: the look-ups do not depend on each other, so they overlap.
    std::size_t i = 0;
    for (; i + 4 <= count; i += 4) {
        out[i] = colours[in[i]];
        out[i + 1] = colours[in[i + 1]];
        out[i + 2] = colours[in[i + 2]];
        out[i + 3] = colours[in[i + 3]];
    }
    for (; i < count; ++i) out[i] = colours[in[i]];
}

}  // namespace velkar
