#include "core/TByteMap.h"

#include "core/TBitmap32.h"

#include <algorithm>
#include <stdexcept>

namespace velkar {

void TByteMap::SetSize(int width, int height)
{
    if (width < 0 || height < 0) throw std::invalid_argument("TByteMap: negative size");
    m_width = width;
    m_height = height;
    m_bits.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
}

void TByteMap::Clear(std::uint8_t value)
{
    std::fill(m_bits.begin(), m_bits.end(), value);
}

void TByteMap::WriteTo(TBitmap32& picture, const TColourList& colours) const
{
    // Every pixel is overwritten: a picture of the right size needs no clearing first.
    if (picture.Width() != m_width || picture.Height() != m_height) picture.SetSize(m_width, m_height);
    TColour32* out = picture.Bits();
    for (std::size_t i = 0; i < m_bits.size(); ++i) out[i] = colours[m_bits[i]];
}

}  // namespace velkar
