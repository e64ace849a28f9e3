#include "formats/bitmap/TCheesePic.h"

#include "core/TPictureRegistry.h"

namespace velkar {
namespace {

// file size, bitmap, screen RAM, colour RAM, background
constexpr TMulticolourLayout kLayouts[] = {
    {20482, 2, 16898, 18434, 20479},
};
static_assert(AllFit(kLayouts));

}  // namespace

std::span<const TMulticolourLayout> TCheesePic::Layouts()
{
    return kLayouts;
}

void RegisterCheesePic(TPictureRegistry& registry)
{
    registry.Register<TCheesePic>("che", "Cheese");
}

}  // namespace velkar
