#include "formats/bitmap/TRainbowPainterPic.h"

#include "core/TPictureRegistry.h"

namespace velkar {
namespace {

// file size, bitmap, screen RAM, colour RAM, background
constexpr TMulticolourLayout kLayouts[] = {
    {10242, 1026, 2, 9218, {}},
};
static_assert(AllFit(kLayouts));

}  // namespace

std::span<const TMulticolourLayout> TRainbowPainterPic::Layouts()
{
    return kLayouts;
}

void RegisterRainbowPainterPic(TPictureRegistry& registry)
{
    registry.Register<TRainbowPainterPic>("rp", "Rainbow Painter");
}

}  // namespace velkar
