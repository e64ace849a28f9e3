#include "formats/bitmap/TZoomaticPic.h"

#include "core/TPictureRegistry.h"
#include "formats/packing/UnpackEscapeRuns.h"

namespace velkar {
namespace {

constexpr std::size_t kDataStart = 2;
// A load address, a few data bytes and the escape: shorter files hold no picture.
constexpr std::size_t kShortestFile = 6;

}  // namespace

void TZoomaticPic::DecodeStream(std::span<const std::uint8_t> bytes)
{
    TakeRawBytes(bytes);
    if (bytes.size() < kShortestFile) {
        Show(TDecodedBitmap{.status = TLoadStatus::Unrecognised});
        return;
    }
    std::vector<std::uint8_t> image(kKoalaMemoryLayout.fileSize, 0);
    const std::size_t written =
        UnpackEscapeRunsBackward(bytes.first(bytes.size() - 1), kDataStart, CountFirstRuns(bytes.back()), image);
    Show(DecodeUnpacked(image, kKoalaMemoryLayout, written == image.size()));
}

void RegisterZoomaticPic(TPictureRegistry& registry)
{
    registry.Register<TZoomaticPic>("zom", "Zoomatic");
}

}  // namespace velkar
