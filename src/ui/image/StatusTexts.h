#pragma once

#include <QString>

#include <cstdint>

namespace velkar {

// The picture window's status-bar panels for the pixel under the mouse.
// "(x,y): (17,9) (R,L): (2,1)": the pixel and its 8 x 8 cell (column, row).
QString PositionPanelText(int x, int y);
// "(R,G,B): (255,0,17)".
QString ColourPanelText(int red, int green, int blue);
// " C64: 6 GD: 1": the nearest C64 colour and its GoDot number (luminance rank).
QString C64PanelText(std::uint8_t c64Colour);
inline constexpr const char* kDrawingColourPanelText = "Drawing color:";
// "picture 2 of 5": the entry of a GEOS album or geoWrite document shown (1-based) of its count.
QString ScrapPositionText(int shown, int count);

}  // namespace velkar
