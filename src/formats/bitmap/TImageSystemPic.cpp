/*
 * Sends a file of exactly 30738 bytes to a separate interlace reader, which is then handed to
 * ShowReadAs, and leaves other lengths to the base class and its one layout. Saving asks ReadAs
 * which of the two applies.
 */
#include "formats/bitmap/TImageSystemPic.h"

#include "core/TPictureRegistry.h"
#include "formats/sprites/TSuperHiresInterlacePic.h"

namespace velkar {
namespace {

constexpr THiresLayout kLayouts[] = {{9194, 2, 8194}};
static_assert(AllFit(kLayouts));

constexpr std::size_t kInterlacedFileSize = 30738;

}  // namespace

std::span<const THiresLayout> TImageSystemPic::Layouts()
{
    return kLayouts;
}

void TImageSystemPic::SaveToStream(std::vector<std::uint8_t>& stream) const
{
    if (ReadAs() != nullptr) {
        // Clearing the stream keeps earlier contents of the caller's vector from passing for a
        // saved picture.
        stream.clear();
        return;
    }
    TLayoutFilePicOf::SaveToStream(stream);
}

void TImageSystemPic::DecodeStream(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() != kInterlacedFileSize) {
        TLayoutFilePicOf::DecodeStream(bytes);
        return;
    }
    // No raw bytes are taken over here, because this file's contents belong to the reader made
    // below.
    TakeRawBytes({});
    auto reader = std::make_unique<TSuperHiresInterlacePic>();
    reader->SetFileExtension(".ish");
    reader->LoadFromStream(bytes);
    ShowReadAs(std::move(reader));
}

void RegisterImageSystemPic(TPictureRegistry& registry)
{
    registry.Register<TImageSystemPic>("ish", "Image System (hires) / Interlace-Super-Hires Painter");
}

}  // namespace velkar
