#pragma once

#include "core/TGraphic.h"

namespace velkar::test {

// A picture class for contract tests: decoding makes a picture as wide as the file is long and one
// line high, pixel i taking the grey value of byte i.
template <const char* Name>
class TFakePicOf : public TGraphicOf<TFakePicOf<Name>> {
public:
    static constexpr const char* kClassName = Name;

protected:
    void DecodeStream(std::span<const std::uint8_t> bytes) override
    {
        this->m_picture.SetSize(static_cast<int>(bytes.size()), 1);
        for (std::size_t i = 0; i < bytes.size(); ++i)
            this->m_picture.SetPixel(static_cast<int>(i), 0, Colour32(bytes[i], bytes[i], bytes[i]));
    }
};

inline constexpr char kFakeAName[] = "TFakeAPic";
inline constexpr char kFakeBName[] = "TFakeBPic";
using TFakeAPic = TFakePicOf<kFakeAName>;
using TFakeBPic = TFakePicOf<kFakeBName>;

}  // namespace velkar::test
