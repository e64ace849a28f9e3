// Any bytes as a GEOS stream: decoding must end in a picture, also when an album or geoWrite
// document is paged to its last entry by reloading the same stream.
#include "formats/geos/TGeoPic.h"

#include <cstdlib>
#include <span>

namespace {

void CheckPicture(const velkar::TGeoPic& picture)
{
    if (picture.Picture().Width() != picture.IndexMap().Width() ||
        picture.Picture().Height() != picture.IndexMap().Height())
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> stream(data, size);
    velkar::TGeoPic picture;
    picture.LoadFromStream(stream);
    CheckPicture(picture);
    if (picture.HoldsScraps() && picture.ScrapCount() > 1) {
        picture.SetShowFirstScrap(false);
        picture.SetScrapIndex(picture.ScrapCount());
        picture.LoadFromStream(stream);
        CheckPicture(picture);
    }
    return 0;
}
