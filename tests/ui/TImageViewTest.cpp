/*
 * Checks how the view maps between picture pixels and viewport points when the picture is centred,
 * scaled or scrolled. Layers are placed in picture coordinates and must follow the same mapping.
 * Colours grabbed from the viewport confirm that painting agrees with the computed positions.
 */
#include "ui/image/TImageView.h"

#include <QPainter>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace velkar {
namespace {

class TFilledLayer : public TViewLayer {
public:
    void Paint(QPainter& painter, const QRect& screenRect, const TImageView&) override
    {
        painter.fillRect(screenRect, Qt::red);
    }
};

class TImageViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_picture.SetSize(320, 200);
        m_picture.SetPixel(0, 0, Colour32(255, 255, 255));
        m_view.resize(400, 300);
        m_view.SetPicture(&m_picture);
        m_view.show();
    }
    QImage Grab() { return m_view.viewport()->grab().toImage(); }

    // Declared before the view, which is given its address, so that it outlives the view.
    TBitmap32 m_picture;
    TImageView m_view;
};

TEST_F(TImageViewTest, SmallPictureIsCentred)
{
    // The margins are (400 - 320) / 2 = 40 and (300 - 200) / 2 = 50.
    EXPECT_EQ(m_view.PictureToViewport(QPointF(0, 0)), QPoint(40, 50));
    EXPECT_EQ(m_view.PixelAt(QPoint(41, 51)), QPoint(1, 1));
    // One point left of the picture gives -1, not 0, so it differs from the first column.
    EXPECT_EQ(m_view.PixelAt(QPoint(39, 50)), QPoint(-1, 0));
    const QImage shown = Grab();
    EXPECT_EQ(shown.pixel(40, 50), qRgb(255, 255, 255));
    EXPECT_EQ(shown.pixel(41, 50), qRgb(0, 0, 0));
}

TEST_F(TImageViewTest, ScaledPictureScrollsAndKeepsHardPixels)
{
    m_view.SetScale(2.0);
    EXPECT_EQ(m_view.horizontalScrollBar()->maximum(), 640 - m_view.viewport()->width());
    m_view.horizontalScrollBar()->setValue(0);
    m_view.verticalScrollBar()->setValue(0);
    EXPECT_EQ(m_view.PixelAt(QPoint(3, 3)), QPoint(1, 1));
    const QImage shown = Grab();
    EXPECT_EQ(shown.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(shown.pixel(1, 1), qRgb(255, 255, 255));
    EXPECT_EQ(shown.pixel(2, 0), qRgb(0, 0, 0));
    // A negative offset raises the scroll bar values; at scale 2, 10 and 20 then map to pixel (5,
    // 10).
    m_view.ScrollBy(QPoint(-10, -20));
    EXPECT_EQ(m_view.horizontalScrollBar()->value(), 10);
    EXPECT_EQ(m_view.verticalScrollBar()->value(), 20);
    EXPECT_EQ(m_view.PixelAt(QPoint(0, 0)), QPoint(5, 10));
}

TEST_F(TImageViewTest, LayersFollowThePicture)
{
    auto* layer = m_view.AddLayer(std::make_unique<TFilledLayer>());
    layer->SetLocation(QRectF(10, 10, 4, 4));
    EXPECT_EQ(m_view.PictureRectToViewport(layer->Location()), QRect(50, 60, 4, 4));
    EXPECT_EQ(m_view.LayerAt(QPoint(51, 61)), layer);
    // The layer covers 50 to 53 across, so 54 is the first point outside.
    EXPECT_EQ(m_view.LayerAt(QPoint(54, 61)), nullptr);
    EXPECT_EQ(Grab().pixel(53, 63), qRgb(255, 0, 0));
    layer->SetVisible(false);
    EXPECT_EQ(m_view.LayerAt(QPoint(51, 61)), nullptr);
    m_view.RemoveLayer(layer);
    EXPECT_TRUE(m_view.Layers().empty());
}

}  // namespace
}  // namespace velkar
