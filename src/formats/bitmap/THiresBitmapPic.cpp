/*
 * Gives two file lengths for one bitmap at offset 2. The empty braces stand where other layouts
 * name their screen RAM, so the set-bit colour is fixed instead. Both entries show the same 8000
 * bytes, whichever extension was used.
 */
#include "formats/bitmap/THiresBitmapPic.h"

#include "core/TPictureRegistry.h"

namespace velkar {
namespace {

constexpr THiresLayout kLayouts[] = {
    {8002, 2, {}, TSetBitColour::White},
    {8194, 2, {}, TSetBitColour::White},
};
static_assert(AllFit(kLayouts));

}  // namespace

std::span<const THiresLayout> THiresBitmapPic::Layouts()
{
    return kLayouts;
}

void RegisterHiresBitmapPic(TPictureRegistry& registry)
{
    registry.Register<THiresBitmapPic>("hir", "Hires-Bitmap");
    registry.Register<THiresBitmapPic>("hbm", "Hires-Bitmap");
    registry.Register<THiresBitmapPic>("fgs", "Fun Graphics Machine (screen)");
    registry.Register<THiresBitmapPic>("mon", "Mono Magic");
    registry.Register<THiresBitmapPic>("gcd", "Gigacad");
}

}  // namespace velkar
