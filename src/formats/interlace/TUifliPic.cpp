/*
 * Unpacks the file into one memory image and mixes two UFLI frames from it, row by row, into the
 * index map. The frames are only sets of offsets into that image, so UfliRow reads both without a
 * copy.
 */
#include "formats/interlace/TUifliPic.h"

#include "formats/fli/TUfliPic.h"
#include "formats/packing/UnpackURle.h"

namespace velkar {
namespace {

constexpr std::size_t kUnpackedSize = 32576;
constexpr std::size_t kEscapeOffset = 2;
constexpr std::size_t kPackedDataStart = 3;
constexpr std::size_t kSpriteColour = 4080;
constexpr std::size_t kSecondFrame = 16384;

constexpr TUfliFrameLayout FrameAt(std::size_t start)
{
    // Frame 2 gets sprites at 16384 + 4096 = 20480; the sprite colour does not move with start, as
    // both frames share that one byte.
    return {.sprites = start + 4096, .banks = start, .bitmap = start + 8192, .sharedColour = kSpriteColour,
            .ownColoursFlag = std::nullopt};
}

}  // namespace

void TUifliPic::DecodeStream(std::span<const std::uint8_t> bytes)
{
    const TUnpacked image =
        UnpackBackwardURle(bytes, kPackedDataStart, bytes.size(), ByteAt(bytes, kEscapeOffset), kUnpackedSize);
    if (!image.complete) MarkTruncated();
    constexpr TUfliFrameLayout frames[] = {FrameAt(0), FrameAt(kSecondFrame)};
    MixRankRows(kUfliWidth, kC64Height, {}, m_indexMap, [&](int frame, int y, std::uint8_t* ranks) {
        UfliRow(image.bytes, frames[frame], C64ToLuma, y, ranks);
    });
    ShowIndexMap();
}

void RegisterUifliPic(TPictureRegistry& registry)
{
    registry.Register<TUifliPic>("uif", "UIFLI-editor");
}

}  // namespace velkar
