#pragma once

#include "core/TGraphic.h"

#include <cstdint>
#include <span>

namespace velkar::cli {

// Shows entry `scrap` (1-based) of a GEOS album or geoWrite document already loaded from stream,
// as the picture window's scrap buttons page to it. Raises EVelkarError when the picture cannot
// page or has no such entry.
void ShowGeosScrap(TGraphic& picture, std::span<const std::uint8_t> stream, int scrap);

}  // namespace velkar::cli
