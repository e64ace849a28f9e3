/*
 * Supplies the one file layout from which the base class decodes, and registers the class under
 * "ish".
 */
#include "formats/TImageSystemPic.h"

#include "core/TPictureRegistry.h"

namespace velkar {
namespace {

constexpr THiresLayout kLayouts[] = {{9194, 2, 8194}};
// The screen RAM ends exactly with the file: 8194 + 1000 = 9194.
static_assert(AllFit(kLayouts));

}  // namespace

std::span<const THiresLayout> TImageSystemPic::Layouts()
{
    return kLayouts;
}

void RegisterImageSystemPic(TPictureRegistry& registry)
{
    registry.Register<TImageSystemPic>("ish", "Image System (hires)");
}

}  // namespace velkar
