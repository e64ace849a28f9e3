#pragma once

#include "core/TGraphic.h"

namespace velkar::test {

// A stand-in for a picture class under its real class name, for tests that decide by class:
// decoding gives an 8 x 2 index map of the values 0..15 and a picture of one colour.
template <const char* Name>
class TNamedPic : public TGraphicOf<TNamedPic<Name>> {
public:
    static constexpr const char* kClassName = Name;

protected:
    void DecodeStream(std::span<const std::uint8_t>) override
    {
        this->m_indexMap.SetSize(8, 2);
        for (int i = 0; i < 16; ++i) this->m_indexMap.Bits()[i] = static_cast<std::uint8_t>(i);
        this->m_picture.SetSize(8, 2);
        this->m_picture.Clear(Colour32(1, 2, 3));
    }
};

}  // namespace velkar::test
