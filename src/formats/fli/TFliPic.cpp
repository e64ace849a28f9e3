/*
 * Loads FLI files through a table of memory layouts and writes them back in one format,
 * FLI-Designer, whichever layout they came from. Decoding fills the index map and derives the
 * picture from it; saving starts from the index map, not from the picture.
 */
#include "formats/fli/TFliPic.h"

#include "formats/fli/FliLayout.h"
#include "formats/fli/FliWriter.h"

#include <array>

namespace velkar {
namespace {

// The last three numbers count from the load address, so they are file offsets less 2: the 256 of
// the second row is file offset 258.
constexpr std::array<TFliFileLayout, 3> kFliLayouts{{
    {0x3C00, {}, kFliDesignerSize, 0, 1024, 9216},  // FLI-Designer
    {0x3B00, {}, 17474, 256, 1280, 9472},           // FLI-Editor (BML)
    {0x3FF0, {}, kFliDesignerSize, 0, 1024, 9216},  // FLI-Designer, other load address
}};

}  // namespace

TFliPic::TFliPic() : m_palette(LoadDefaultPaletteTable())
{
    m_indexMap.SetSize(kC64Width, kC64Height);
    m_picture.SetSize(kC64Width, kC64Height);
}

void TFliPic::DecodeStream(std::span<const std::uint8_t> bytes)
{
    m_indexMap.SetSize(kC64Width, kC64Height);
    if (const auto memory = ReadFliMemory(bytes, kFliLayouts, FileExtension()))
        RenderMulticolourFli(memory->Screen(), m_indexMap, 0);
    else
        MarkUnrecognised();
    m_indexMap.WriteTo(m_picture, C64ColourList(m_palette));
}

void TFliPic::SaveToStream(std::vector<std::uint8_t>& stream) const
{
    // The encoder resizes and recolours the map it is given, so it gets a copy and the loaded
    // picture stays as it was.
    TByteMap map = m_indexMap;
    stream = EncodeFliDesigner(map, m_palette);
}

void RegisterFliPic(TPictureRegistry& registry)
{
    registry.Register<TFliPic>("bml", "FLI-Editor (BML)");
    registry.Register<TFliPic>("fli", "FLI-Designer (fbi)");
}

void RegisterFliPicOtherNames(TPictureRegistry& registry)
{
    registry.Register<TFliPic>("fd2", "FLI-Designer (fd2)");
}

}  // namespace velkar
