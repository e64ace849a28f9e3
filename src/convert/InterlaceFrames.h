#pragma once

// The two frames of an interlaced picture one by one. The machine shows the frames in turn, one
// per screen refresh (50 a second on a PAL machine), and the eye mixes them; the picture window
// normally shows that mix, and can show the frames themselves alternating, flicker and all.

#include "convert/TImageDocument.h"
#include "core/TBitmap32.h"

namespace velkar {

// The frames in the order the machine shows them.
enum class TInterlaceFrame : std::uint8_t { First, Second };

// Whether the document's index map holds both frames of an interlaced picture: mixed-colour
// indices, 16 * (rank in the first frame) + rank in the second, one per pixel of the picture.
bool HoldsInterlacedFrames(const TImageDocument& document);

// One frame of such a document: every pixel in the colour it has in that frame, in the document's
// palette. Only meaningful where HoldsInterlacedFrames is true.
TBitmap32 InterlaceFramePicture(const TImageDocument& document, TInterlaceFrame frame);

}  // namespace velkar
