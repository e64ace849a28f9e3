/*
 * Checks mirroring, resizing and rotation of pictures against results worked out by hand. Small
 * pictures with a few marked pixels show the direction of a mirror or turn, while a gradient
 * picture covers the size rules and whole-picture turns. Target pixels without a source pixel must
 * be kOpaqueBlack, and that is how the tests find the edge of the filled area.
 */
#include "ImagingTestPictures.h"
#include "imaging/Geometry.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace velkar {
namespace {

// Opaque colours that differ in the blue byte alone, so a misplaced pixel shows up as the wrong
// constant.
constexpr TColour32 kA = 0xFF0000AAu, kB = 0xFF0000BBu, kC = 0xFF0000CCu;

TEST(Geometry, MirrorSwapsLeftRightOrTopBottom)
{
    TBitmap32 row(3, 1);
    row.SetPixel(0, 0, kA);
    row.SetPixel(1, 0, kB);
    row.SetPixel(2, 0, kC);
    const TBitmap32 mirrored = MirrorLeftRight(row);
    EXPECT_EQ(mirrored.Pixel(0, 0), kC);
    EXPECT_EQ(mirrored.Pixel(1, 0), kB);
    EXPECT_EQ(mirrored.Pixel(2, 0), kA);

    TByteMap column(1, 3);
    column.SetValue(0, 0, 1);
    column.SetValue(0, 1, 2);
    column.SetValue(0, 2, 3);
    const TByteMap flipped = MirrorTopBottom(column);
    EXPECT_EQ(flipped.Value(0, 0), 3);
    EXPECT_EQ(flipped.Value(0, 2), 1);
    // A single column has nothing to swap left to right, so it must come back unchanged.
    EXPECT_EQ(MirrorLeftRight(column), column);
}

TEST(Geometry, ResizeLeavesTheLastColumnAndRowBlack)
{
    TBitmap32 picture(4, 2);
    picture.Clear(0xFFFFFFFFu);
    picture.SetPixel(0, 0, kA);
    const TBitmap32 resized = ResizePicture(picture, 8, 4);
    ASSERT_EQ(resized.Width(), 8);
    ASSERT_EQ(resized.Height(), 4);
    EXPECT_EQ(resized.Pixel(0, 0), kA);
    EXPECT_EQ(resized.Pixel(1, 0), kA);  // source columns 0..2 spread over target columns 0..6
    EXPECT_EQ(resized.Pixel(6, 2), 0xFFFFFFFFu);
    EXPECT_EQ(resized.Pixel(7, 0), kOpaqueBlack);
    EXPECT_EQ(resized.Pixel(0, 3), kOpaqueBlack);
}

TEST(Geometry, KeepAspectRoundsHalvesToEven)
{
    EXPECT_EQ(KeepAspectHeight(160, 320, 200), 100);
    // The two halves belong together: rounding halves up would give 3 here, and cutting off the
    // fraction would give 3 on the next line.
    EXPECT_EQ(KeepAspectHeight(5, 2, 1), 2);   // 2.5
    EXPECT_EQ(KeepAspectHeight(7, 2, 1), 4);   // 3.5
    EXPECT_EQ(KeepAspectWidth(1, 3, 2), 2);    // 1.5
    EXPECT_EQ(KeepAspectWidth(100, 320, 200), 160);
}

TEST(Geometry, BoundingSizeUsesWidthAndHeightLessOne)
{
    // The quarter turn swaps the sides: 320 - 1 = 319 becomes the height and 200 - 1 = 199 the
    // width.
    EXPECT_EQ(RotatedBoundingSize(320, 200, 90), (TSize{199, 319}));
    EXPECT_EQ(RotatedBoundingSize(320, 200, -90), (TSize{199, 319}));
    EXPECT_EQ(RotatedBoundingSize(320, 200, 180), (TSize{319, 199}));
    EXPECT_EQ(RotatedBoundingSize(320, 200, 0), (TSize{319, 199}));
    // 100 * cos 45 + 100 * sin 45 = 141.4, so 141; the full side of 101 would give 142.8.
    EXPECT_EQ(RotatedBoundingSize(101, 101, 45), (TSize{141, 141}));
}

TEST(Geometry, RotateModesGiveTheirSizes)
{
    const TBitmap32 picture = test::GradientPicture(320, 200);
    const TBitmap32 resized = RotatePicture(picture, 30, TRotateMode::Resize);
    EXPECT_EQ(resized.Width(), RotatedBoundingSize(320, 200, 30).width);
    EXPECT_EQ(resized.Height(), RotatedBoundingSize(320, 200, 30).height);
    const TBitmap32 cut = RotatePicture(picture, 30, TRotateMode::Cut);
    EXPECT_EQ(cut.Width(), 320);
    EXPECT_EQ(cut.Height(), 200);
    const TBitmap32 scaled = RotatePicture(picture, 90, TRotateMode::Scale);
    EXPECT_EQ(scaled.Width(), 320);
    EXPECT_EQ(scaled.Height(), 200);
    // The turned picture fills 200 x 200 at the top left; the rest is black.
    EXPECT_NE(scaled.Pixel(199, 100), kOpaqueBlack);
    // Column 200 is the first one beyond the picture. The gradient's blue is at least 90, so black
    // here cannot come from the picture itself.
    EXPECT_EQ(scaled.Pixel(200, 100), kOpaqueBlack);
}

// Pixel (x, y) of a W x H picture turned counter-clockwise by 90, 180 and 270 degrees.
TColour32 TurnedPixel(const TBitmap32& picture, int quarters, int x, int y)
{
    const int w = picture.Width();
    const int h = picture.Height();
    switch (quarters) {
    // The target is h wide and w high, so x stays below h and y below w. With w = 320, target (0,
    // 0) reads source (319, 0), the top right corner.
    case 1: return picture.Pixel(w - 1 - y, x);
    case 2: return picture.Pixel(w - 1 - x, h - 1 - y);
    default: return picture.Pixel(y, h - 1 - x);
    }
}

// A right angle gives exactly 200 x 320, not the 199 x 319 of RotatedBoundingSize, and even Cut
// swaps the sides here, though it keeps 320 x 200 at 30 degrees.
TEST(Geometry, RightAnglesTurnTheWholePictureInEveryMode)
{
    const TBitmap32 picture = test::GradientPicture(320, 200);
    struct TCase {
        double degrees;
        int quarters;
        TSize size;
    };
    for (const TCase c : {TCase{90, 1, {200, 320}}, TCase{180, 2, {320, 200}}, TCase{-90, 3, {200, 320}},
                          TCase{270, 3, {200, 320}}}) {
        for (const TRotateMode mode : {TRotateMode::Cut, TRotateMode::Resize}) {
            SCOPED_TRACE(c.degrees);
            const TBitmap32 turned = RotatePicture(picture, c.degrees, mode);
            // Stops on a wrong size, because TurnedPixel would otherwise compute source positions
            // outside the picture.
            ASSERT_EQ((TSize{turned.Width(), turned.Height()}), c.size);
            for (int y = 0; y < turned.Height(); ++y)
                for (int x = 0; x < turned.Width(); ++x)
                    ASSERT_EQ(turned.Pixel(x, y), TurnedPixel(picture, c.quarters, x, y)) << x << "," << y;
        }
    }
}

TEST(Geometry, QuarterTurnIsCounterClockwise)
{
    TBitmap32 picture(3, 3);
    picture.SetPixel(2, 0, kA);  // top right
    const TBitmap32 turned = RotatePicture(picture, 90, TRotateMode::Cut);
    EXPECT_EQ(turned.Pixel(0, 0), Colour32(0, 0, 0xAA));  // now top left
    // An unturned copy would still have kA here, and a clockwise turn would have moved it to (2,
    // 2).
    EXPECT_EQ(turned.Pixel(2, 0), kOpaqueBlack);
}

TEST(Geometry, TwoHalfTurnsGiveThePictureBack)
{
    const TBitmap32 picture = test::GradientPicture(31, 17);
    const TBitmap32 back = RotatePicture(RotatePicture(picture, 180, TRotateMode::Cut), 180, TRotateMode::Cut);
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x) {
            const TColour32 a = picture.Pixel(x, y);
            const TColour32 b = back.Pixel(x, y);
            // The red, green and blue differences together may reach 3, so this asks for a close
            // match and not an exact one.
            EXPECT_LE(std::abs(RedOf(a) - RedOf(b)) + std::abs(GreenOf(a) - GreenOf(b)) + std::abs(BlueOf(a) - BlueOf(b)), 3)
                << x << "," << y;
        }
}

TEST(Geometry, OutsideTheSourceStaysBlack)
{
    TBitmap32 picture(20, 20);
    picture.Clear(0xFFFFFFFFu);
    const TBitmap32 turned = RotatePicture(picture, 45, TRotateMode::Cut);
    // The corner lies about 14 pixels from the centre, but the side of the turned square is only
    // 10 away in that direction.
    EXPECT_EQ(turned.Pixel(0, 0), kOpaqueBlack);
    EXPECT_EQ(turned.Pixel(10, 10), 0xFFFFFFFFu);
    EXPECT_EQ(RotatePicture(TBitmap32(), 30, TRotateMode::Resize).Width(), 0);
}

}  // namespace
}  // namespace velkar
