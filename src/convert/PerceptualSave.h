#pragma once

// The conversion choices that saving and the batch run share beyond the classic commands: how a
// picture is fitted to the screen, and the perceptual method's conversion into a writer's mode.

#include "convert/SavePicture.h"

namespace velkar {

// The sourceRect of source brought onto area of a 320 x 200 opaque black picture as the options
// fit it (stretched, kept in shape with black borders, or cropped to its centre). The classic
// method scales as it always has; the perceptual one resamples bicubically.
TBitmap32 FitPicture(const TBitmap32& source, const TRect& sourceRect, const TRect& area, const TConvertOptions& options);

// Where a picture of this size lands inside area when kept in shape: centred, as large as fits.
TRect KeptRect(int width, int height, const TRect& area);
// The part of a picture of this size that covers area when cropped: its centre, in area's shape.
TRect CroppedRect(int width, int height, const TRect& area);

// The conversion commands of the picture window that the perceptual method takes over.
enum class TPerceptualCommand : std::uint8_t { Multicolour, Hires, GoDot, Grey, Fli, Ifli, Mci };

// Converts the document's picture by the perceptual method as the command does, in one undo step.
void RunPerceptualCommand(TPerceptualCommand command, TImageDocument& document, const TConvertOptions& options);

// Converts the document by the perceptual method into the writer's mode, as one command: GoDot
// takes the 16 colours, the settings formats multicolour, FLI multicolour FLI, Funpainter 2
// interlaced FLI, MCI multicolour interlace.
void RunPerceptualConversion(TSaveWriter writer, TImageDocument& document, const TConvertOptions& options);

}  // namespace velkar
