/*
 * Reads and writes multicolour FLI pictures. The load address alone picks the variant, whose
 * offsets divide a memory image into colour RAM, screen banks and bitmap. These are rendered to
 * the index map, from which the picture is made. Saving also starts from the index map and uses
 * one encoder, whichever variant was read.
 */
#include "formats/TFliPic.h"

#include "formats/FliLayout.h"
#include "formats/FliWriter.h"

#include <algorithm>
#include <array>
#include <optional>

namespace velkar {
namespace {

// Longer files are read only this far: no FLI layout needs more.
constexpr std::size_t kFliRawBufferSize = 24000;

// Where the parts of a variant lie in its memory image (offset 0 = the load address).
struct TFliVariant {
    std::uint16_t loadAddress;
    std::size_t expectedSize;
    std::size_t colourRam;
    std::size_t banks;
    std::size_t bitmap;
};

// In the first two rows the parts land on the same addresses: 0x3C00 + 1024 and 0x3B00 + 1280 are
// both 0x4000. The third row keeps the first one's offsets despite its other address.
constexpr std::array<TFliVariant, 3> kFliVariants{{
    {0x3C00, kFliDesignerSize, 0, 1024, 9216},  // FLI-Designer
    {0x3B00, 17474, 256, 1280, 9472},           // FLI-Editor (BML)
    {0x3FF0, kFliDesignerSize, 0, 1024, 9216},  // FLI-Designer, other load address
}};

std::optional<TFliVariant> FindVariant(std::uint16_t loadAddress)
{
    for (const TFliVariant& variant : kFliVariants)
        if (variant.loadAddress == loadAddress) return variant;
    return std::nullopt;
}

}  // namespace

TFliPic::TFliPic() : m_palette(LoadDefaultPaletteTable())
{
    m_indexMap.SetSize(kC64Width, kC64Height);
    m_picture.SetSize(kC64Width, kC64Height);
}

void TFliPic::DecodeStream(std::span<const std::uint8_t> bytes)
{
    const auto file = bytes.first(std::min(bytes.size(), kFliRawBufferSize));
    const auto variant = FindVariant(LoadAddressOf(file));
    m_indexMap.SetSize(kC64Width, kC64Height);
    if (!variant) {
        MarkUnrecognised();
    } else {
        const std::vector<std::uint8_t> image = FliMemoryImage(file, variant->expectedSize);
        const std::span<const std::uint8_t> memory(image);
        // The screen holds views into image, so image must live until the rendering is done.
        const TFliScreen screen{memory.subspan(variant->colourRam, kCellCount),
                                memory.subspan(variant->banks, kFliBanksSize),
                                memory.subspan(variant->bitmap, kBitmapSize)};
        RenderMulticolourFli(screen, m_indexMap, 0);
    }
    // Runs in both cases, so the picture follows the index map even when no variant matched.
    m_indexMap.WriteTo(m_picture, C64ColourList(m_palette));
}

void TFliPic::SaveToStream(std::vector<std::uint8_t>& stream) const
{
    // The encoder gets a copy, which leaves the picture's own map untouched.
    TByteMap map = m_indexMap;
    stream = EncodeFliDesigner(map, m_palette);
}

void RegisterFliPic(TPictureRegistry& registry)
{
    registry.Register<TFliPic>("bml", "FLI-Editor (BML)");
    registry.Register<TFliPic>("fli", "FLI-Designer (fbi)");
}

}  // namespace velkar
