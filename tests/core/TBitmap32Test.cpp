/*
 * Checks pixel storage, stretching, blending and resizing of the 32-bit picture and of the byte
 * map that is turned into one through a colour list. The stretch tests copy from a picture whose
 * colours encode their own coordinates, so a wrong source pixel shows which one was taken. Targets
 * are often cleared to white first, which makes untouched pixels recognisable.
 */
#include "core/TBitmap32.h"
#include "core/TByteMap.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace velkar {
namespace {

// A picture whose pixel (x, y) is the colour 0xFF00XXYY, so a copy tells where each pixel came from.
TBitmap32 CoordinatePicture(int width, int height)
{
    // Each coordinate is stored in one byte, so pictures wider or higher than 256 would repeat
    // colours.
    TBitmap32 picture(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) picture.SetPixel(x, y, Colour32(0, static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y)));
    return picture;
}

TEST(TBitmap32, NewPixelsAreOpaqueBlack)
{
    TBitmap32 picture(3, 2);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(picture.Bits()[i], 0xFF000000u);
    picture.Clear(0xFF123456u);
    EXPECT_EQ(picture.Pixel(2, 1), 0xFF123456u);
}

TEST(TBitmap32, StretchIntoAnOffsetRectangleExcludesRightAndBottomEdge)
{
    const TBitmap32 source = CoordinatePicture(2, 2);
    TBitmap32 target(8, 8);
    target.Clear(0xFFFFFFFFu);
    StretchCopy(target, TRect{2, 3, 6, 7}, source, source.BoundsRect());
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            const bool inside = x >= 2 && x < 6 && y >= 3 && y < 7;
            // The rectangle is four pixels each way for two source pixels, so each source pixel
            // covers a 2 by 2 block. Target x = 5 gives (5 - 2) / 2 = 1, the right-hand source
            // column.
            const TColour32 expected = inside ? Colour32(0, static_cast<std::uint8_t>((x - 2) / 2), static_cast<std::uint8_t>((y - 3) / 2))
                                              : 0xFFFFFFFFu;
            EXPECT_EQ(target.Pixel(x, y), expected) << x << "," << y;
        }
    }
}

TEST(TBitmap32, ShrinkingPicksNearestSourcePixels)
{
    const TBitmap32 source = CoordinatePicture(6, 3);
    TBitmap32 target(3, 1);
    // Six source columns go into three, a step of two, so columns 0, 2 and 4 of row 1 are taken.
    StretchCopy(target, target.BoundsRect(), source, TRect{0, 1, 6, 2});
    EXPECT_EQ(target.Pixel(0, 0), Colour32(0, 0, 1));
    EXPECT_EQ(target.Pixel(1, 0), Colour32(0, 2, 1));
    EXPECT_EQ(target.Pixel(2, 0), Colour32(0, 4, 1));
}

TEST(TBitmap32, StretchClipsToBothPictures)
{
    const TBitmap32 source = CoordinatePicture(4, 4);
    TBitmap32 target(4, 4);
    target.Clear(0xFFFFFFFFu);
    // The rectangle is as large as the source, so the scale is one to one and target (0, 0) lies
    // two pixels into it. Clipping must drop source columns 0 and 1, not squeeze the whole source
    // into the visible part.
    StretchCopy(target, TRect{-2, -2, 2, 2}, source, source.BoundsRect());
    EXPECT_EQ(target.Pixel(0, 0), Colour32(0, 2, 2));
    EXPECT_EQ(target.Pixel(1, 1), Colour32(0, 3, 3));
    EXPECT_EQ(target.Pixel(2, 2), 0xFFFFFFFFu);
    StretchCopy(target, TRect{0, 0, 4, 4}, source, TRect{2, 2, 6, 6});  // source rectangle partly outside
    EXPECT_EQ(target.Pixel(0, 0), Colour32(0, 2, 2));
    EXPECT_EQ(target.Pixel(3, 3), 0xFFFFFFFFu);  // its source pixel (5, 5) is outside: left alone
}

TEST(TBitmap32, BlendedDrawUsesMasterAlpha)
{
    TBitmap32 layer(1, 1);
    layer.Clear(Colour32(255, 255, 255));
    layer.SetDrawMode(TDrawMode::dmBlend);
    layer.SetMasterAlpha(128);
    // Two pixels wide, so the left one shows that drawing at x = 1 leaves its neighbour alone.
    // White at alpha 128 over the initial black gives 128 in each channel.
    TBitmap32 target(2, 1);
    layer.DrawTo(target, 1, 0);
    EXPECT_EQ(target.Pixel(0, 0), kOpaqueBlack);
    EXPECT_EQ(target.Pixel(1, 0), Colour32(128, 128, 128));
    layer.SetDrawMode(TDrawMode::dmOpaque);
    layer.DrawTo(target, -5, 0);  // entirely outside: nothing changes
    EXPECT_EQ(target.Pixel(0, 0), kOpaqueBlack);
}

TEST(TByteMap, WritesThroughAColourList)
{
    TByteMap map(2, 2);
    map.SetValue(1, 0, 3);
    map.SetValue(0, 1, 255);
    EXPECT_EQ(map.Bits()[1], 3);  // row-major: (x, y) at x + y * Width
    EXPECT_EQ(map.Bits()[2], 255);
    TColourList colours{};
    // Entry i carries i in its low byte, so a pixel's colour gives back the map value it was
    // looked up with.
    for (std::size_t i = 0; i < colours.size(); ++i) colours[i] = 0xFF000000u | static_cast<TColour32>(i);
    // Starts empty, as WriteTo gives the picture the size of the map. The size is asserted before
    // any pixel is read.
    TBitmap32 picture;
    map.WriteTo(picture, colours);
    ASSERT_EQ(picture.Width(), 2);
    ASSERT_EQ(picture.Height(), 2);
    EXPECT_EQ(picture.Pixel(1, 0), 0xFF000003u);
    EXPECT_EQ(picture.Pixel(0, 1), 0xFF0000FFu);
    EXPECT_EQ(picture.Pixel(0, 0), 0xFF000000u);
}

TEST(TByteMap, SetSizeClearsAndAssignCopies)
{
    TByteMap map(2, 1);
    map.SetValue(0, 0, 9);
    TByteMap copy;
    copy.Assign(map);
    EXPECT_EQ(copy, map);
    // The 9 stored at (0, 0) must be gone afterwards, although that position exists in both sizes.
    map.SetSize(1, 3);
    EXPECT_EQ(map.Width(), 1);
    EXPECT_EQ(map.Value(0, 0), 0);
}

// The resize of a decoder that writes every pixel next: the size changes, grown pixels are still
// black (0 in a map), a bad size is refused as by SetSize.
TEST(TBitmap32, SetSizeForOverwriteResizesAndGrowsBlack)
{
    TBitmap32 picture(2, 2);
    picture.Clear(0xFF123456u);
    picture.SetSizeForOverwrite(3, 3);
    EXPECT_EQ(picture.Width(), 3);
    EXPECT_EQ(picture.Height(), 3);
    // The old 2 by 2 picture had four pixels, and what those hold after the resize is left open.
    // Only the five added ones, 4 to 8, must be black.
    for (int i = 4; i < 9; ++i) EXPECT_EQ(picture.Bits()[i], 0xFF000000u);
    EXPECT_THROW(picture.SetSizeForOverwrite(-1, 2), std::invalid_argument);

    TByteMap map(1, 1);
    map.SetValue(0, 0, 7);
    map.SetSizeForOverwrite(2, 3);
    EXPECT_EQ(map.Width(), 2);
    EXPECT_EQ(map.Height(), 3);
    for (int i = 1; i < 6; ++i) EXPECT_EQ(map.Bits()[i], 0);
    EXPECT_THROW(map.SetSizeForOverwrite(2, -3), std::invalid_argument);
}

}  // namespace
}  // namespace velkar
