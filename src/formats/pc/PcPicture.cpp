/*
 * Holds the size limits that a header's claim must pass before memory is given out, and the
 * per-thread request for reduced decoding. Each TReducedPcDecoding saves the request it finds and
 * puts it back when it ends, so nested ones have to end in reverse order.
 */
#include "formats/pc/PcPicture.h"

#include "core/EVelkarError.h"

namespace velkar {

namespace {

thread_local std::optional<TPcMinimumSize> t_reducedDecoding;

}  // namespace

TReducedPcDecoding::TReducedPcDecoding(TPcMinimumSize minimum) : m_previous(t_reducedDecoding)
{
    t_reducedDecoding = minimum;
}

TReducedPcDecoding::~TReducedPcDecoding()
{
    t_reducedDecoding = m_previous;
}

std::optional<TPcMinimumSize> ReducedPcDecoding()
{
    return t_reducedDecoding;
}

void ThrowPcFormatError(const char* format, const std::string& fault)
{
    throw EVelkarError(std::string(format) + ": " + fault);
}

void CheckPcPictureSize(const char* format, std::int64_t width, std::int64_t height)
{
    const std::string size = std::to_string(width) + " x " + std::to_string(height);
    if (width <= 0 || height <= 0) ThrowPcFormatError(format, "invalid size " + size);
    // The sides are tested first, so the product is at most 16384 * 16384 and cannot overflow.
    if (width > kMaxPcPictureSide || height > kMaxPcPictureSide || width * height > kMaxPcPicturePixels)
        throw EVelkarError("picture too large: " + size);
}

void AllocatePcPicture(TPcImage& image, const char* format, std::int64_t width, std::int64_t height,
                       std::size_t fileBytes, TPcCoding coding)
{
    CheckPcPictureSize(format, width, height);
    // 100 bytes of Lzw can describe 1,638,400 pixels: a 1200 x 1000 claim passes, 2000 x 1000 is
    // refused.
    const std::int64_t describable = static_cast<std::int64_t>(fileBytes) * static_cast<std::int64_t>(coding);
    if (width * height > kPcPixelsAlwaysAllowed && width * height > describable)
        ThrowPcFormatError(format, "file too short for " + std::to_string(width) + " x " + std::to_string(height));
    image.picture.SetSize(static_cast<int>(width), static_cast<int>(height));
}

}  // namespace velkar
