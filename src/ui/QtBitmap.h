#pragma once

#include "core/TBitmap32.h"

#include <QImage>

namespace velkar {

// A QImage over the picture's own pixels, without a copy: TBitmap32 keeps 0xAARRGGBB pixels in
// one row-major array, which is Format_ARGB32. Only for drawing the picture at once: every image
// made from it (QPixmap::fromImage of an opaque picture, say) may keep pointing at the picture's
// pixels, which are gone once the picture is resized or freed. Use ImageCopyOf for an image that is
// kept.
inline QImage WrapBitmap(const TBitmap32& picture)
{
    if (picture.Empty()) return QImage();
    return QImage(reinterpret_cast<const uchar*>(picture.Bits()), picture.Width(), picture.Height(),
                  picture.Width() * static_cast<int>(sizeof(TColour32)), QImage::Format_ARGB32);
}

// An image of its own with the picture's pixels, valid whatever becomes of the picture.
inline QImage ImageCopyOf(const TBitmap32& picture) { return WrapBitmap(picture).copy(); }

}  // namespace velkar
