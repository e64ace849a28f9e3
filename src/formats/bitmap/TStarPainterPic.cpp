/*
 * Decodes a picture whose first two bytes give its size in cells, and passes the index map and
 * load status to Show together, also when a zero dimension leaves nothing to draw.
 */
#include "formats/bitmap/TStarPainterPic.h"

#include "core/TByteReader.h"
#include "core/TPictureRegistry.h"

namespace velkar {
namespace {

constexpr std::size_t kCellsStart = 2;

}  // namespace

void TStarPainterPic::DecodeStream(std::span<const std::uint8_t> bytes)
{
    const auto file = TakeRawBytes(bytes);
    const int columns = ByteAt(file, 0);
    const int rows = ByteAt(file, 1);
    TDecodedBitmap decoded;
    if (columns == 0 || rows == 0) {
        decoded.indexMap.SetSize(0, 0);
        decoded.status = TLoadStatus::Unrecognised;
        Show(std::move(decoded));
        return;
    }
    const std::size_t cellBytes = 8 * std::size_t(columns) * std::size_t(rows);
    // A short file changes only the status and is still drawn: 40 by 25 cells need 2 + 8000 bytes.
    if (file.size() < kCellsStart + cellBytes) decoded.status = TLoadStatus::Truncated;
    decoded.indexMap.SetSize(8 * columns, 8 * rows);
    // The clamp keeps the subspan offset inside the file.
    DrawCells(decoded.indexMap, file.subspan(std::min(kCellsStart, file.size())), TSetBitColour::Black);
    Show(std::move(decoded));
}

void RegisterStarPainterPic(TPictureRegistry& registry)
{
    registry.Register<TStarPainterPic>("gr", "Star Painter");
    registry.Register<TStarPainterPic>("cs", "Star Painter");
}

}  // namespace velkar
