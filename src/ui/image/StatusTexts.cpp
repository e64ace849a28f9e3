#include "ui/image/StatusTexts.h"

#include "core/C64Colours.h"

namespace velkar {

QString PositionPanelText(int x, int y)
{
    // Cells count from the picture's top left; a negative coordinate never reaches here.
    return QString("(x,y): (%1,%2) (R,L): (%3,%4)").arg(x).arg(y).arg(x / 8).arg(y / 8);
}

QString ColourPanelText(int red, int green, int blue)
{
    return QString("(R,G,B): (%1,%2,%3)").arg(red).arg(green).arg(blue);
}

QString C64PanelText(std::uint8_t c64Colour)
{
    return QString(" C64: %1 GD: %2").arg(c64Colour).arg(C64ToLuma[c64Colour & 15]);
}

QString ScrapPositionText(int shown, int count)
{
    return QString("picture %1 of %2").arg(shown).arg(count);
}

}  // namespace velkar
