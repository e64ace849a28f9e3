/*
 * Describes three file lengths with one arrangement of parts, shared by both extensions. The
 * 8000-byte bitmap ends at 2050 + 8000 = 10050, so the longer files only add bytes after the
 * picture.
 */
#include "formats/bitmap/TDolphinEdPic.h"

#include "core/TPictureRegistry.h"

namespace velkar {
namespace {

// file size, bitmap, screen RAM, colour RAM, background
constexpr TMulticolourLayout kLayouts[] = {
    {10050, 2050, 1026, 2, 2026},
    {10241, 2050, 1026, 2, 2026},
    {10242, 2050, 1026, 2, 2026},
};
static_assert(AllFit(kLayouts));

}  // namespace

std::span<const TMulticolourLayout> TDolphinEdPic::Layouts()
{
    return kLayouts;
}

void RegisterDolphinEdPic(TPictureRegistry& registry)
{
    registry.Register<TDolphinEdPic>("dol", "Dolphin Ed");
    registry.Register<TDolphinEdPic>("bed", "Bitmap Editor");
}

}  // namespace velkar
