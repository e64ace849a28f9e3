#pragma once

#include <cstdint>

namespace velkar {

// The check marks of the frame window's conversion menus, as the commands read them.
enum class TTwoColourChoice : std::uint8_t { BlackWhite, BlueWhite, RedWhite };
enum class TMulticolourDither : std::uint8_t { To16Colours, To256Colours };
enum class TIfliRender : std::uint8_t { Render16, Render136 };

struct TConvertOptions {
    TTwoColourChoice twoColours = TTwoColourChoice::BlackWhite;
    TMulticolourDither multicolourDither = TMulticolourDither::To16Colours;
    bool ditherOnDoublePixels = false;  // "On double pixels" rather than "On single pixels"
    TIfliRender ifliRender = TIfliRender::Render136;
};

}  // namespace velkar
