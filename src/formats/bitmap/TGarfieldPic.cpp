#include "formats/bitmap/TGarfieldPic.h"

#include "core/TPictureRegistry.h"

namespace velkar {
namespace {

// file size, bitmap, screen RAM, colour RAM, background
constexpr TMulticolourLayout kLayouts[] = {
    {10007, 2, 8002, 9002, 10002},
};
static_assert(AllFit(kLayouts));

}  // namespace

std::span<const TMulticolourLayout> TGarfieldPic::Layouts()
{
    return kLayouts;
}

void RegisterGarfieldPic(TPictureRegistry& registry)
{
    registry.Register<TGarfieldPic>("cwg", "Create with Garfield");
}

}  // namespace velkar
