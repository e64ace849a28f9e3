#pragma once

#include "core/TBitmap32.h"
#include "core/TByteMap.h"

namespace velkar {

// Left and right swap: pixel (x, y) takes (width - 1 - x, y).
TBitmap32 MirrorLeftRight(const TBitmap32& picture);
TByteMap MirrorLeftRight(const TByteMap& map);
// Top and bottom swap: pixel (x, y) takes (x, height - 1 - y).
TBitmap32 MirrorTopBottom(const TBitmap32& picture);
TByteMap MirrorTopBottom(const TByteMap& map);

// The picture at a new size: cleared to opaque black, then the source rectangle (0,0)-(W-1,H-1)
// stretch-drawn onto (0,0)-(newWidth-1,newHeight-1), both rectangles without their right and bottom
// edge, as the resize command has always drawn it.
TBitmap32 ResizePicture(const TBitmap32& picture, int newWidth, int newHeight);

// The other side of a size kept in proportion to (originalWidth, originalHeight), rounded to the
// nearest integer, halves to even.
int KeepAspectHeight(int width, int originalWidth, int originalHeight);
int KeepAspectWidth(int height, int originalWidth, int originalHeight);

struct TSize {
    int width = 0;
    int height = 0;
    bool operator==(const TSize&) const = default;
};

// The size that holds a W x H picture turned by angleDegrees:
// W' = round(|cos a (W-1)| + |sin a (H-1)|), H' = round(|sin a (W-1)| + |cos a (H-1)|).
TSize RotatedBoundingSize(int width, int height, double angleDegrees);

// Turns the picture by angleDegrees (positive: counter-clockwise on screen) around the centre of a
// target of the given size, sampling bilinearly; target pixels outside the source stay black.
TBitmap32 RotateBilinear(const TBitmap32& picture, double angleDegrees, int targetWidth, int targetHeight);

enum class TRotateMode {
    Cut,     // the result keeps the picture's size
    Resize,  // the result is the bounding size
    Scale,   // turned at the bounding size, then stretched into the picture's size at the top left
};

// Turns the picture in the mode. A turn by right angles keeps every pixel: its bounding size is
// the turned size (not the formula above), and Cut gives it too, on its side H x W.
TBitmap32 RotatePicture(const TBitmap32& picture, double angleDegrees, TRotateMode mode);

}  // namespace velkar
