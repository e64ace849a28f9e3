/*
 * Unpacks the file into a zeroed memory image and builds the index map from its bitmap, video RAM,
 * colour RAM and background. A rejected file skips the unpacking but takes the rest of the same
 * path, so every load ends with a map being shown.
 */
#include "formats/other/TAmicaPic.h"

#include "core/TByteReader.h"
#include "core/TPictureRegistry.h"
#include "formats/MulticolourPicture.h"
#include "formats/packing/UnpackEscapeRle.h"

namespace velkar {
namespace {

constexpr std::size_t kFileSizeLimit = 10300;  // files must be shorter
constexpr std::size_t kUnpackedSize = 10001;
constexpr std::size_t kDataStart = 2;
constexpr std::uint8_t kEscape = 0xC2;

bool IsAmicaPaint(std::span<const std::uint8_t> file)
{
    return file.size() < kFileSizeLimit && ByteAt(file, 0) == 0x00 && ByteAt(file, 1) == 0x40;
}

}  // namespace

void TAmicaPic::DecodeStream(std::span<const std::uint8_t> bytes)
{
    const auto file = TakeRawBytes(bytes);
    // A fresh memory for every load: a rejected file shows its zeros, black.
    std::vector<std::uint8_t> image(kUnpackedSize + kEscapeRleOverrun, 0);
    if (IsAmicaPaint(bytes)) {
        TByteReader reader(file, kDataStart);
        // Unpacking that stops short leaves the remaining picture bytes at zero, so the missing
        // part is drawn from zeros.
        if (UnpackEscapeRleInto(reader, kEscape, image, 0, kUnpackedSize) < kUnpackedSize) MarkTruncated();
    } else {
        MarkUnrecognised();
    }
    const std::span<const std::uint8_t> memory(image);
    // The background at 10000 is the last of the 10001 bytes, and so the first to be lost when the
    // data end early.
    m_indexMap = MulticolourIndexMap(memory.subspan<0, kBitmapSize>(), memory.subspan<8000, kCellCount>(),
                                     memory.subspan<9000, kCellCount>(), memory[10000]);
    ShowIndexMap();
}

void TAmicaPic::RefreshReportedSize()
{
    SetReportedSize(kC64Width, kC64Height);
}

void RegisterAmicaPic(TPictureRegistry& registry)
{
    registry.Register<TAmicaPic>("ami", "AmicaPaint");
}

}  // namespace velkar
