#include "cli/GeosScrap.h"

#include "core/EVelkarError.h"

namespace velkar::cli {

// Paging needs the GEOS picture class's scrap index and count; until that class is part of the
// program no picture can page, and saying so beats showing the first entry under another number.
void ShowGeosScrap(TGraphic& picture, std::span<const std::uint8_t>, int)
{
    throw EVelkarError(std::string("--scrap: ") + picture.ClassName() + " cannot page through scraps in this build");
}

}  // namespace velkar::cli
