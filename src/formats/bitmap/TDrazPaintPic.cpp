/*
 * Shows plain and packed files through the same layout: a packed file is first expanded to the
 * offsets of a plain one. The signature picks the path, and a file without it is judged as a plain
 * layout file.
 */
#include "formats/bitmap/TDrazPaintPic.h"

#include "core/TPictureRegistry.h"
#include "formats/packing/UnpackEscapeRle.h"

#include <algorithm>
#include <string_view>

namespace velkar {
namespace {

constexpr TMulticolourLayout kLayouts[] = {{10051, 2050, 1026, 2, 10050}};
static_assert(AllFit(kLayouts));

constexpr std::string_view kSignature = "DRAZPAINT 1.4";
constexpr std::size_t kSignatureAt = 2;
constexpr std::size_t kEscapeAt = 15;
constexpr std::size_t kPackedStart = 16;
constexpr std::size_t kUnpackedStart = 2;

bool IsPacked(std::span<const std::uint8_t> file)
{
    // More than 16 bytes means that the signature at 2 to 14, the escape byte at 15 and at least
    // one packed byte are present, so DecodePacked can index kEscapeAt directly.
    return file.size() > kPackedStart && std::equal(kSignature.begin(), kSignature.end(), file.begin() + kSignatureAt);
}

TDecodedBitmap DecodePacked(std::span<const std::uint8_t> file)
{
    const TMulticolourLayout& layout = kLayouts[0];
    std::vector<std::uint8_t> image(layout.fileSize + kEscapeRleOverrun, 0);
    TByteReader reader(file, kPackedStart);
    // The result is an offset in the image, not a count: output starts at 2, so a full picture
    // reaches 10051 after 10049 bytes. It is compared with layout.fileSize because the image
    // itself is longer by kEscapeRleOverrun.
    const std::size_t end = UnpackEscapeRleInto(reader, file[kEscapeAt], image, kUnpackedStart, layout.fileSize);
    return DecodeUnpacked(image, layout, end >= layout.fileSize);
}

}  // namespace

void TDrazPaintPic::DecodeStream(std::span<const std::uint8_t> bytes)
{
    TakeRawBytes(bytes);
    Show(IsPacked(bytes) ? DecodePacked(bytes) : DecodeLayoutFile<TMulticolourLayout>(bytes, kLayouts));
}

void RegisterDrazPaintPic(TPictureRegistry& registry)
{
    registry.Register<TDrazPaintPic>("drz", "Drazpaint");
    registry.Register<TDrazPaintPic>("drp", "Drazpaint");
}

}  // namespace velkar
