#include "convert/Thumbnail.h"

#include "convert/OpenPicture.h"
#include "convert/TImageDocument.h"
#include "core/EVelkarError.h"
#include "formats/pc/PcPicture.h"
#include "imaging/NearestScale.h"

#include <algorithm>
#include <cstdint>

namespace velkar {

TSize ThumbnailSize(int width, int height, int longestSide)
{
    if (width <= 0 || height <= 0 || longestSide <= 0) return {};
    const auto shorter = [longestSide](int side, int longest) {
        return std::max(1, static_cast<int>(static_cast<std::int64_t>(longestSide) * side / longest));
    };
    if (width >= height) return {longestSide, shorter(height, width)};
    return {shorter(width, height), longestSide};
}

TBitmap32 MakeThumbnail(const std::filesystem::path& file, int longestSide, const TPictureRegistry& registry)
{
    // A photo is decoded at about the thumbnail's size: its longest side, whichever that is.
    const TReducedPcDecoding reduced({longestSide, longestSide});
    const auto picture = registry.LoadByName(file);
    // A file its class does not recognise, or one that holds no picture (a geoWrite document
    // without pictures), has no thumbnail: the file manager keeps its icon.
    if (picture->LoadStatus() == TLoadStatus::Unrecognised) throw EVelkarError("not a picture of its format");
    if (picture->GetWidth() <= 0 || picture->GetHeight() <= 0) throw EVelkarError("the file holds no picture");
    TImageDocument document;
    ShowLoadedPicture(*picture, file, document);
    const TBitmap32& shown = document.Picture();
    if (shown.Empty()) throw EVelkarError("the file holds no picture");
    const TSize size = ThumbnailSize(shown.Width(), shown.Height(), longestSide);
    return ScaleNearest(shown, size.width, size.height);
}

}  // namespace velkar
