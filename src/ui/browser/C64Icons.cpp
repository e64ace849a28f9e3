#include "ui/browser/C64Icons.h"

#include <QPainter>

namespace velkar {
namespace {

const QColor kCase(0x8B, 0x6F, 0x4E);       // the breadbin's brown
const QColor kCaseEdge(0x4A, 0x3A, 0x28);
const QColor kKey(0x3C, 0x30, 0x26);        // dark brown keys
const QColor kFunctionKey(0xC8, 0x8A, 0x3A); // the orange-beige function keys
const QColor kBadge(0xD8, 0xD0, 0xC0);      // the name plate over the keyboard

// Draws the computer into an image of any size: the case with its edge, four rows of keys with a
// wide space bar, the function keys at the right and the plate at the top.
QImage DrawC64(int width, int height)
{
    QImage icon(width, height, QImage::Format_ARGB32);
    icon.fill(Qt::white);
    QPainter painter(&icon);
    const int caseTop = height / 4;
    painter.fillRect(0, caseTop, width, height - caseTop, kCaseEdge);
    painter.fillRect(1, caseTop + 1, width - 2, height - caseTop - 2, kCase);
    painter.fillRect(2, caseTop + 1, width / 3, 1, kBadge);

    const int keysLeft = 2;
    const int keysRight = width - 2 - width / 6;
    const int rowsTop = caseTop + 3;
    const int rowStep = std::max(2, (height - rowsTop - 2) / 5);
    constexpr int kRows = 4;
    for (int row = 0; row < kRows; ++row) {
        const int y = rowsTop + row * rowStep;
        if (y + 1 > height - 2) break;
        for (int x = keysLeft + row % 2; x + 1 < keysRight; x += 2) painter.fillRect(x, y, 1, 1, kKey);
    }
    const int spaceY = std::min(height - 3, rowsTop + kRows * rowStep);
    painter.fillRect(width / 4, spaceY, width / 3, 1, kKey);
    for (int row = 0; row < kRows; ++row) {
        const int y = rowsTop + row * rowStep;
        if (y + 1 > height - 2) break;
        painter.fillRect(keysRight + 1, y, std::max(1, width / 6 - 1), 1, kFunctionKey);
    }
    return icon;
}

}  // namespace

QImage LargeC64Icon() { return DrawC64(kC64IconWidth, kC64IconHeight); }
QImage SmallC64Icon() { return DrawC64(kC64SmallIconSize, kC64SmallIconSize); }

}  // namespace velkar
