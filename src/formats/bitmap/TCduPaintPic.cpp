#include "formats/bitmap/TCduPaintPic.h"

#include "core/TPictureRegistry.h"

namespace velkar {
namespace {

// file size, bitmap, screen RAM, colour RAM, background
constexpr TMulticolourLayout kLayouts[] = {
    {10277, 275, 8275, 9275, 10275},
};
static_assert(AllFit(kLayouts));

}  // namespace

std::span<const TMulticolourLayout> TCduPaintPic::Layouts()
{
    return kLayouts;
}

void RegisterCduPaintPic(TPictureRegistry& registry)
{
    registry.Register<TCduPaintPic>("cdu", "CDU-Paint");
}

}  // namespace velkar
