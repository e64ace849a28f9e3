/*
 * Decodes a bitmap that has one set of colours for the whole picture by spreading those colours
 * over full screen and colour RAM arrays, so that the ordinary multicolour decoder can be used. An
 * unrecognised length skips the decoding and shows only the status.
 */
#include "formats/bitmap/TCentauriLogoPic.h"

#include "core/TPictureRegistry.h"

#include <array>

namespace velkar {
namespace {

constexpr std::size_t kFileSize = 8194;
constexpr std::size_t kBitmap = 2;
constexpr std::size_t kScreenColours = 8002;  // pairs 01 (high nibble) and 10 (low nibble)
constexpr std::size_t kColourRamColour = 8003;
constexpr std::size_t kBackground = 8004;

}  // namespace

void TCentauriLogoPic::DecodeStream(std::span<const std::uint8_t> bytes)
{
    TakeRawBytes(bytes);
    const std::size_t sizes[] = {kFileSize};
    TDecodedBitmap decoded;
    decoded.status = ChooseLayout(sizes, bytes.size()).status;
    if (decoded.status != TLoadStatus::Unrecognised) {
        // The picture's colours as every cell's screen and colour RAM.
        const std::vector<std::uint8_t> image = ZeroPaddedImage(bytes, kFileSize);
        std::array<std::uint8_t, kCellCount> screen;
        std::array<std::uint8_t, kCellCount> colour;
        // A byte $1E here gives every cell colour 1 for bit pair 01 and colour 14 for 10. Reading
        // up to offset 8004 needs an image of kFileSize bytes, even when the file is shorter.
        screen.fill(image[kScreenColours]);
        colour.fill(image[kColourRamColour]);
        decoded.indexMap = MulticolourIndexMap(std::span(image).subspan<kBitmap, kBitmapSize>(), screen, colour,
                                               image[kBackground]);
    }
    Show(std::move(decoded));
}

void RegisterCentauriLogoPic(TPictureRegistry& registry)
{
    registry.Register<TCentauriLogoPic>("cle", "Centauri Logo-Editor");
}

}  // namespace velkar
