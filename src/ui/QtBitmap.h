#pragma once

#include "core/TBitmap32.h"

#include <QImage>

namespace velkar {

// A QImage over the picture's own pixels, without a copy: TBitmap32 keeps 0xAARRGGBB pixels in
// one row-major array, which is Format_ARGB32. Valid while the picture is neither resized nor freed.
inline QImage WrapBitmap(const TBitmap32& picture)
{
    if (picture.Empty()) return QImage();
    return QImage(reinterpret_cast<const uchar*>(picture.Bits()), picture.Width(), picture.Height(),
                  picture.Width() * static_cast<int>(sizeof(TColour32)), QImage::Format_ARGB32);
}

}  // namespace velkar
