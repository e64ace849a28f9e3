/*
 * Checks the size a PC picture claims and raises errors in a common form; AllocatePcPicture sizes
 * the picture only after the check has passed.
 */
#include "formats/PcPicture.h"

#include "core/EVelkarError.h"

namespace velkar {

void ThrowPcFormatError(const char* format, const std::string& fault)
{
    throw EVelkarError(std::string(format) + ": " + fault);
}

void CheckPcPictureSize(const char* format, std::int64_t width, std::int64_t height)
{
    const std::string size = std::to_string(width) + " x " + std::to_string(height);
    if (width <= 0 || height <= 0) ThrowPcFormatError(format, "invalid size " + size);
    // The sides are tested first, so the product cannot overflow. 16384 x 16384 passes that test
    // but exceeds the pixel limit.
    if (width > kMaxPcPictureSide || height > kMaxPcPictureSide || width * height > kMaxPcPicturePixels)
        throw EVelkarError("picture too large: " + size);
}

void AllocatePcPicture(TPcImage& image, const char* format, std::int64_t width, std::int64_t height)
{
    CheckPcPictureSize(format, width, height);
    image.picture.SetSize(static_cast<int>(width), static_cast<int>(height));
}

}  // namespace velkar
