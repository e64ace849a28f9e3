/*
 * Unpacks a backward-packed file into one memory image holding two UFLI frames, renders each as
 * luma values and mixes the two into the index map.
 */
#include "formats/TUifliPic.h"

#include "formats/TUfliPic.h"
#include "formats/UnpackURle.h"

namespace velkar {
namespace {

// The second frame's bitmap ends the image: 16384 + 8192 + 8000 = 32576.
constexpr std::size_t kUnpackedSize = 32576;
constexpr std::size_t kEscapeOffset = 2;
constexpr std::size_t kPackedDataStart = 3;
constexpr std::size_t kSpriteColour = 4080;
constexpr std::size_t kSecondFrame = 16384;

// Sprites, banks and bitmap move with start, but both frames read the same sprite colour byte at
// 4080. Without an own-colours flag that colour serves all six sprite columns, so columnColours
// can stay unset.
constexpr TUfliFrameLayout FrameAt(std::size_t start)
{
    return {.sprites = start + 4096, .banks = start, .bitmap = start + 8192, .sharedColour = kSpriteColour,
            .ownColoursFlag = std::nullopt};
}

}  // namespace

void TUifliPic::DecodeStream(std::span<const std::uint8_t> bytes)
{
    const TUnpacked image =
        UnpackBackwardURle(bytes, kPackedDataStart, bytes.size(), ByteAt(bytes, kEscapeOffset), kUnpackedSize);
    if (!image.complete) MarkTruncated();
    MixRankFrames(UfliFrame(image.bytes, FrameAt(0), C64ToLuma), UfliFrame(image.bytes, FrameAt(kSecondFrame), C64ToLuma),
                  {}, m_indexMap);
    ShowIndexMap();
}

void RegisterUifliPic(TPictureRegistry& registry)
{
    registry.Register<TUifliPic>("uif", "UIFLI-editor");
}

}  // namespace velkar
