#include "formats/fli/TAfliPic.h"

#include "formats/fli/FliLayout.h"

#include <array>

namespace velkar {
namespace {

// Both load at $4000: the extension tells them apart. No colour RAM is used.
constexpr std::array<TFliFileLayout, 3> kAfliLayouts{{
    {0x4000, ".hfc", 16386, 0, 8192, 0},  // Hires-FLI by Crest
    {0x4000, ".hfd", 16386, 0, 8192, 0},  // Hires FLI Designer: the same memory layout
    {0x4000, ".afl", 16385, 0, 0, 8192},  // Afli-Editor
}};

}  // namespace

TAfliPic::TAfliPic() : m_palette(LoadDefaultPaletteTable())
{
    m_indexMap.SetSize(kC64Width, kC64Height);
    m_picture.SetSize(kC64Width, kC64Height);
}

void TAfliPic::DecodeStream(std::span<const std::uint8_t> bytes)
{
    m_indexMap.SetSize(kC64Width, kC64Height);
    if (const auto memory = ReadFliMemory(bytes, kAfliLayouts, FileExtension()))
        RenderHiresFli(memory->Screen(), m_indexMap);
    else
        MarkUnrecognised();
    m_indexMap.WriteTo(m_picture, C64ColourList(m_palette));
}

void RegisterAfliPic(TPictureRegistry& registry)
{
    registry.Register<TAfliPic>("afl", "Afli-Editor");
    registry.Register<TAfliPic>("hfc", "Hires-Fli (Crest)");
}

void RegisterAfliPicOtherNames(TPictureRegistry& registry)
{
    registry.Register<TAfliPic>("hfd", "Hires FLI Designer");
}

}  // namespace velkar
