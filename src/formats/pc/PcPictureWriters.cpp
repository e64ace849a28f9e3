/*
 * Picks the encoder by extension: one leading dot is dropped and the rest compared in lower case,
 * so ".JPG" reaches EncodeJpeg. An unknown extension gives nullopt, while the GIF and JPEG
 * encoders throw on an empty picture.
 */
#include "formats/pc/PcPictureWriters.h"

#include "core/NumberText.h"
#include "formats/pc/BmpWriter.h"
#include "formats/pc/GifFile.h"
#include "formats/pc/JpegFile.h"
#include "formats/pc/PngFile.h"

#include <string>

namespace velkar {

std::optional<std::vector<std::uint8_t>> EncodePcPicture(const TBitmap32& picture, std::string_view extension)
{
    if (!extension.empty() && extension.front() == '.') extension.remove_prefix(1);
    const std::string lower = ToLowerAscii(extension);
    if (lower == "bmp") return EncodeBmp(picture);
    if (lower == "gif") return EncodeGif(picture);
    if (lower == "jpg" || lower == "jpeg") return EncodeJpeg(picture);
    if (lower == "png") return EncodePng(picture);
    return std::nullopt;
}

}  // namespace velkar
