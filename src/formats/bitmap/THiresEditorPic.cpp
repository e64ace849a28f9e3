/*
 * Chooses between plain and packed files by length alone, then decodes either one as a hires
 * bitmap with screen RAM. Plain files use the table of layouts, while packed ones are expanded
 * into a zeroed image that has its own layout.
 */
#include "formats/bitmap/THiresEditorPic.h"

#include "core/TPictureRegistry.h"
#include "formats/packing/UnpackEscapeRuns.h"

#include <algorithm>
#include <iterator>

namespace velkar {
namespace {

constexpr THiresLayout kPlainLayouts[] = {
    {9026, 1026, 2},
    {9217, 1026, 2},
    {9218, 1026, 2},
    {9346, 1026, 2},
};
static_assert(AllFit(kPlainLayouts));

// These are the plain offsets less 2, because the unpacked image has no load address: the bitmap
// moves from 1026 to 1024 and the screen RAM from 2 to 0.
constexpr THiresLayout kUnpackedLayout{9024, 1024, 0};
static_assert(Fits(kUnpackedLayout));
constexpr std::size_t kPackedStart = 2;

bool IsPlain(std::size_t fileLength)
{
    // Only an exact length counts as plain. A file of 9025 bytes, one short of the smallest plain
    // size, is therefore sent to the unpacker.
    return std::any_of(std::begin(kPlainLayouts), std::end(kPlainLayouts),
                       [&](const THiresLayout& layout) { return layout.fileSize == fileLength; });
}

TDecodedBitmap DecodePacked(std::span<const std::uint8_t> file)
{
    std::vector<std::uint8_t> image(kUnpackedLayout.fileSize, 0);
    TByteReader reader(file, kPackedStart);
    TDecodedBitmap decoded;
    // Running out of packed data only sets the status; the image is decoded all the same, with
    // zeros where nothing was written.
    if (UnpackEscapeRuns(reader, DoodleRuns(), image) < image.size()) decoded.status = TLoadStatus::Truncated;
    decoded.indexMap = HiresFromImage(image, kUnpackedLayout);
    return decoded;
}

}  // namespace

void THiresEditorPic::DecodeStream(std::span<const std::uint8_t> bytes)
{
    TakeRawBytes(bytes);
    Show(IsPlain(bytes.size()) ? DecodeLayoutFile<THiresLayout>(bytes, kPlainLayouts) : DecodePacked(bytes));
}

void RegisterHiresEditorPic(TPictureRegistry& registry)
{
    registry.Register<THiresEditorPic>("het", "Hires-Editor");
    registry.Register<THiresEditorPic>("rph", "Run Paint (hires)");
    registry.Register<THiresEditorPic>("ddp", "Doodle");
}

}  // namespace velkar
