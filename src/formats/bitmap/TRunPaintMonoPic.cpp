/*
 * Supplies the single layout that the inherited decoder matches against a file's length, and
 * registers the same reader under two extensions.
 */
#include "formats/bitmap/TRunPaintMonoPic.h"

#include "core/TPictureRegistry.h"

namespace velkar {
namespace {

// The 8000 bitmap bytes fill offsets 2 to 8001.
constexpr THiresLayout kLayouts[] = {{8002, 2, {}, TSetBitColour::Black}};
static_assert(AllFit(kLayouts));

}  // namespace

std::span<const THiresLayout> TRunPaintMonoPic::Layouts()
{
    return kLayouts;
}

void RegisterRunPaintMonoPic(TPictureRegistry& registry)
{
    registry.Register<TRunPaintMonoPic>("rpo", "Run Paint (mono)");
    registry.Register<TRunPaintMonoPic>("gih", "Gigapaint (hires)");
}

}  // namespace velkar
