#include "formats/bitmap/TPicasso64Pic.h"

#include "core/TPictureRegistry.h"

namespace velkar {
namespace {

// file size, bitmap, screen RAM, colour RAM, background
constexpr TMulticolourLayout kLayouts[] = {
    {10050, 2050, 1026, 2, 2049},
};
static_assert(AllFit(kLayouts));

}  // namespace

std::span<const TMulticolourLayout> TPicasso64Pic::Layouts()
{
    return kLayouts;
}

void RegisterPicasso64Pic(TPictureRegistry& registry)
{
    registry.Register<TPicasso64Pic>("p64", "Picasso 64");
    registry.Register<TPicasso64Pic>("fly", "Flying Colors");
}

}  // namespace velkar
