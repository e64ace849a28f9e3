/*
 * Unpacks a run-length packed one-bit picture and draws it cell by cell. The header's width and
 * height decide how many bytes are wanted, and that number is checked before any unpacking.
 * UnpackFunGraphics stops there or at the end of the file, so a short result tells DecodeStream
 * that data are missing.
 */
#include "formats/other/TFGMPic.h"

#include "core/TByteReader.h"
#include "core/TPictureRegistry.h"
#include "formats/C64Bitmap.h"
#include "formats/MonochromePlane.h"

#include <vector>

namespace velkar {
namespace {

constexpr std::size_t kUnpackedSize = 24066;
constexpr std::size_t kDataStart = 7;
constexpr std::uint8_t kRepeatFlag = 0x80;

// Unpacks from offset 7 to the end of the file into at most size bytes.
std::vector<std::uint8_t> UnpackFunGraphics(std::span<const std::uint8_t> file, std::size_t size)
{
    std::vector<std::uint8_t> unpacked;
    unpacked.reserve(size);
    TByteReader reader(file, kDataStart);
    while (!reader.AtEnd() && unpacked.size() < size) {
        const std::uint8_t control = reader.U8();
        // Both kinds of run are cut to this room, so the result never grows beyond size.
        const std::size_t room = size - unpacked.size();
        // $85 and then $FF adds five bytes of $FF. A control byte of $80 or 0 adds nothing, but
        // the reader has moved on, so the loop still ends.
        if (control >= kRepeatFlag) {
            const std::uint8_t value = reader.U8();
            unpacked.insert(unpacked.end(), std::min<std::size_t>(control - kRepeatFlag, room), value);
        } else {
            const auto literal = reader.Take(control);
            unpacked.insert(unpacked.end(), literal.begin(), literal.begin() + std::min(literal.size(), room));
        }
    }
    return unpacked;
}

}  // namespace

void TFGMPic::DecodeStream(std::span<const std::uint8_t> bytes)
{
    const auto file = TakeRawBytes(bytes);
    const int cellColumns = ByteAt(file, 0);
    const int height = ByteAt(file, 2) | (ByteAt(file, 3) << 8);
    // The division drops a partial cell row: 40 cells across need 8 * 40 * 25 = 8000 bytes for a
    // height of 200 and for 203 alike, while the map keeps the full height.
    const std::size_t size = 8 * std::size_t(cellColumns) * std::size_t(height / 8);
    if (size > kUnpackedSize) {
        MarkUnrecognised();
        ShowNothing();
        return;
    }
    const std::vector<std::uint8_t> unpacked = UnpackFunGraphics(file, size);
    if (unpacked.size() < size) MarkTruncated();
    m_indexMap.SetSize(8 * cellColumns, height);
    DrawCells(m_indexMap, unpacked, TSetBitColour::Black);
    ShowIndexMap();
}

void TFGMPic::RefreshReportedSize()
{
    SetReportedSize(kC64Width, kC64Height);
}

void RegisterFGMPic(TPictureRegistry& registry)
{
    registry.Register<TFGMPic>("fgm", "Fun Graphics Machine");
}

}  // namespace velkar
