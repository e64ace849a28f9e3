#include "cli/GeosScrap.h"

#include "core/EVelkarError.h"
#include "formats/geos/TGeoPic.h"

#include <string>

namespace velkar::cli {

// As the picture window's scrap buttons page: the loaded object, its Kind now set, loads the same
// bytes again with that entry chosen.
void ShowGeosScrap(TGraphic& picture, std::span<const std::uint8_t> stream, int scrap)
{
    auto* geos = dynamic_cast<TGeoPic*>(&picture);
    if (geos == nullptr) throw EVelkarError("--scrap applies to GEOS pictures only");
    if (scrap > geos->ScrapCount())
        throw EVelkarError("--scrap " + std::to_string(scrap) + ": the document holds " +
                           std::to_string(geos->ScrapCount()) + " scraps (Kind=" + geos->Kind() + ")");
    geos->SetShowFirstScrap(false);
    geos->SetScrapIndex(static_cast<std::uint8_t>(scrap));
    geos->LoadFromStream(stream);
}

}  // namespace velkar::cli
