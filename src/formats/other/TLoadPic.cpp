/*
 * Unpacks up to three escape-coded sections one after another into a single 10000-byte memory
 * image, then turns that image into a hires or multicolour index map. The header's mode byte
 * decides where the packed data start, how many sections are read and how much output counts as
 * complete.
 */
#include "formats/other/TLoadPic.h"

#include "core/TByteReader.h"
#include "core/TPictureRegistry.h"
#include "formats/MulticolourPicture.h"
#include "formats/packing/UnpackEscapeRle.h"

namespace velkar {
namespace {

constexpr std::size_t kFileSizeLimit = 10300;  // files must be shorter
constexpr std::size_t kVideoRamEnd = 9000;
constexpr std::size_t kColourRamEnd = 10000;
constexpr std::uint8_t kVideoRamEscape = 0x00;
constexpr std::uint8_t kColourRamEscape = 0xFF;

bool IsLoadstar(std::span<const std::uint8_t> file)
{
    return file.size() < kFileSizeLimit && ByteAt(file, 0) == 0x00 && ByteAt(file, 1) == 0x40;
}

}  // namespace

void TLoadPic::DecodeStream(std::span<const std::uint8_t> bytes)
{
    const auto file = TakeRawBytes(bytes);
    // A fresh memory for every load: a rejected file shows its zeros, black.
    std::vector<std::uint8_t> image(kColourRamEnd + kEscapeRleOverrun, 0);
    const std::span<const std::uint8_t> memory(image);
    if (!IsLoadstar(bytes)) {
        MarkUnrecognised();
        m_indexMap.SetSize(kC64Width, kC64Height);
        ShowIndexMap();
        return;
    }
    const bool multicolour = ByteAt(file, 2) != 0;
    // In a hires file this byte is already the first packed one; the value is then read but not
    // used, as the hires branch below takes no background.
    const std::uint8_t background = ByteAt(file, 4);
    TByteReader reader(file, multicolour ? 5 : 4);
    std::size_t written = UnpackEscapeRleInto(reader, ByteAt(file, 3), image, 0, kBitmapSize);
    // Continues at the position the bitmap call returned, so the calls must keep this order and
    // share one reader.
    written = UnpackEscapeRleInto(reader, kVideoRamEscape, image, written, kVideoRamEnd);
    if (multicolour) written = UnpackEscapeRleInto(reader, kColourRamEscape, image, written, kColourRamEnd);
    // A hires file is measured against 9000 although its picture uses the bitmap alone: 8500
    // unpacked bytes still mark it truncated.
    if (written < (multicolour ? kColourRamEnd : kVideoRamEnd)) MarkTruncated();
    m_indexMap = multicolour ? MulticolourIndexMap(memory.subspan<0, kBitmapSize>(), memory.subspan<8000, kCellCount>(),
                                                   memory.subspan<kVideoRamEnd, kCellCount>(), background)
                             : BitmapPlane(memory.first<kBitmapSize>());
    ShowIndexMap();
}

void TLoadPic::RefreshReportedSize()
{
    SetReportedSize(kC64Width, kC64Height);
}

void RegisterLoadPic(TPictureRegistry& registry)
{
    registry.Register<TLoadPic>("shp", "Loadstar");
}

}  // namespace velkar
