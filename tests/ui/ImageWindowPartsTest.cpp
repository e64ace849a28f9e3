/*
 * Checks the helpers behind the image window by value, without opening a window: zoom positions,
 * status texts, the monitor-shaped frame, the step from TBitmap32 to QImage and the place of a new
 * window. Each test feeds in fixed inputs, so its numbers pin down the rounding and layout rules.
 * The bitmap tests also settle who owns the pixels.
 */
#include "ui/QtBitmap.h"
#include "ui/WindowPlacement.h"
#include "ui/image/MonitorFrame.h"
#include "ui/image/StatusTexts.h"
#include "ui/image/ZoomRules.h"

#include <QPixmap>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace velkar {
namespace {

TEST(ZoomRules, SnapsNearTheUsefulScales)
{
    struct TCase {
        int position;
        int snapped;
    };
    // The pull is lopsided, four positions below a useful scale and five above it: 46 and 55 both
    // go to 50, while 45 and 56 stay.
    for (const TCase& c : {TCase{46, 50}, TCase{53, 50}, TCase{55, 50}, TCase{56, 56}, TCase{45, 45}, TCase{76, 80},
                           TCase{85, 80}, TCase{86, 86}, TCase{16, 20}, TCase{25, 20}, TCase{70, 70}, TCase{0, 0}}) {
        EXPECT_EQ(SnapScalePosition(c.position), c.snapped) << c.position;
    }
    EXPECT_EQ(ScaleOfPosition(SnapScalePosition(53)), 1.0);
    EXPECT_DOUBLE_EQ(ScaleOfPosition(70), std::pow(10.0, 0.2));
    EXPECT_DOUBLE_EQ(MagnificationOfPosition(10), std::pow(10.0, 0.2));
}

TEST(StatusTexts, NamePixelCellColourAndC64Colour)
{
    // The second pair is the 8 x 8 cell, column first: 17 / 8 = 2 and 9 / 8 = 1, rounded down.
    EXPECT_EQ(PositionPanelText(17, 9), "(x,y): (17,9) (R,L): (2,1)");
    EXPECT_EQ(ColourPanelText(255, 0, 17), "(R,G,B): (255,0,17)");
    EXPECT_EQ(C64PanelText(6), " C64: 6 GD: 1");
    EXPECT_EQ(C64PanelText(1), " C64: 1 GD: 15");
}

TEST(MonitorFrame, PiecesHaveTheirSizes)
{
    EXPECT_EQ(MonitorPieceImage(TMonitorPiece::TopLeft).size(), QSize(32, 37));
    EXPECT_EQ(MonitorPieceImage(TMonitorPiece::TopCenter).size(), QSize(244, 37));
    EXPECT_EQ(MonitorPieceImage(TMonitorPiece::TopRight).size(), QSize(31, 37));
    EXPECT_EQ(MonitorPieceImage(TMonitorPiece::Left).size(), QSize(32, 204));
    EXPECT_EQ(MonitorPieceImage(TMonitorPiece::Right).size(), QSize(32, 204));
    EXPECT_EQ(MonitorPieceImage(TMonitorPiece::BottomLeft).size(), QSize(169, 54));
    EXPECT_EQ(MonitorPieceImage(TMonitorPiece::BottomCenter).size(), QSize(167, 54));
    EXPECT_EQ(MonitorPieceImage(TMonitorPiece::BottomRight).size(), QSize(47, 54));
    EXPECT_EQ(MonitorPieceImage(TMonitorPiece::Screen).size(), QSize(320, 200));
}

TEST(MonitorFrame, LayoutAroundAC64Picture)
{
    // A window whose view is 336 x 216: a 320 x 200 picture with 8 pixels round it.
    const int statusBar = 20;
    const TMonitorLayout layout = LayoutMonitorFrame(336 + 64, 216 + 37 + 54 + statusBar, statusBar);
    EXPECT_EQ(layout.view, QRect(32, 37, 336, 216));
    EXPECT_EQ(layout.topCenter, QRect(0, 0, 400, 37));
    // The right-hand pieces end in the same column: with the widths from the test above, 368 + 31,
    // 367 + 32 and 352 + 47 all make 399.
    EXPECT_EQ(layout.topRight.topLeft(), QPoint(368, 0));
    EXPECT_EQ(layout.left, QRect(0, 37, 32, 216 - 37));
    EXPECT_EQ(layout.right, QRect(367, 37, 32, 216 - 37 + 100));
    // The bottom pieces start at row 250, over the view's last three rows.
    EXPECT_EQ(layout.bottomCenter, QRect(0, 37 + 216 - 3, 400, 54));
    EXPECT_EQ(layout.bottomRight.topLeft(), QPoint(352, 250));
    EXPECT_EQ(layout.statusBar, QRect(0, 250 + 54 + 2, 400, statusBar));
}

TEST(QtBitmap, WrapsThePixelsWithoutACopy)
{
    TBitmap32 picture(3, 2);
    picture.SetPixel(2, 1, Colour32(1, 2, 3));
    const QImage image = WrapBitmap(picture);
    // constBits leaves the image as it is, where bits could detach it and give a copy's address.
    // The image only borrows this memory, so the picture must outlive it.
    EXPECT_EQ(image.constBits(), reinterpret_cast<const uchar*>(picture.Bits()));
    EXPECT_EQ(image.pixel(2, 1), qRgb(1, 2, 3));
    EXPECT_TRUE(WrapBitmap(TBitmap32()).isNull());
}

TEST(QtBitmap, ACopyKeepsItsPixelsWhenThePictureChangesOrGoes)
{
    auto picture = std::make_unique<TBitmap32>(3, 2);
    picture->SetPixel(2, 1, Colour32(1, 2, 3));
    const QImage copy = ImageCopyOf(*picture);
    // Opaque pixels would let a pixmap share a wrapped image's memory; a copy has its own.
    const QPixmap pixmap = QPixmap::fromImage(ImageCopyOf(*picture));
    picture->Clear(Colour32(9, 9, 9));
    picture.reset();
    EXPECT_EQ(copy.pixel(2, 1), qRgb(1, 2, 3));
    EXPECT_EQ(pixmap.toImage().pixel(2, 1), qRgb(1, 2, 3));
    EXPECT_TRUE(ImageCopyOf(TBitmap32()).isNull());
}

// A new window moves off every corner taken, one step at a time, and stays where nothing is.
TEST(WindowPlacement, ANewWindowMovesClearOfTheCornersTaken)
{
    struct TCase {
        QPoint wanted;
        QList<QPoint> taken;
        QPoint expected;
    };
    // Moving must go on until no corner matches, whatever the list's order: in the fourth case 10
    // goes to 30, 50 and then 70, although 30 is listed before 10. The last case stops at 30, the
    // first free place.
    const TCase cases[] = {
        {{10, 10}, {}, {10, 10}},
        {{10, 10}, {{50, 50}}, {10, 10}},
        {{10, 10}, {{10, 10}}, {30, 30}},
        {{10, 10}, {{30, 30}, {10, 10}, {50, 50}}, {70, 70}},
        {{10, 10}, {{10, 10}, {50, 50}}, {30, 30}},
    };
    for (const TCase& c : cases) EXPECT_EQ(ClearOfWindowsAt(c.wanted, c.taken, 20), c.expected) << c.expected.x();
}

}  // namespace
}  // namespace velkar
