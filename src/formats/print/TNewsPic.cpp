/*
 * Decodes a one-bit clip-art file whose size and data offset come from its first bytes. A wrong
 * load address shows nothing, while a file that is too short is marked truncated and still drawn
 * from the bytes it has.
 */
#include "formats/print/TNewsPic.h"

#include "core/TByteReader.h"
#include "core/TPictureRegistry.h"
#include "formats/MonochromePlane.h"

namespace velkar {
namespace {

constexpr std::size_t kShortHeaderStart = 10;  // N = 0 and the $FF marker
constexpr std::size_t kLongHeaderStart = 26;
constexpr std::size_t kHeaderRecord = 13;  // per unit of N

// A span of two bytes: the rounded-up difference, 0 when the second lies below the first.
int ExtentOf(std::uint8_t first, std::uint8_t last)
{
    const int extent = int{last} - int{first};
    // From 10 to 95 is 85, and (85 + 7) / 8 * 8 gives 88. The result stays a multiple of 8, so
    // width / 8 is exact.
    return extent > 0 ? (extent + 7) / 8 * 8 : 0;
}

std::size_t DataStartOf(std::span<const std::uint8_t> file)
{
    const std::uint8_t records = ByteAt(file, 8);
    // N = 2 puts the data at 26 + 26 = 52.
    if (records > 0) return kLongHeaderStart + kHeaderRecord * records;
    return ByteAt(file, 9) == 0xFF ? kShortHeaderStart : kLongHeaderStart;
}

}  // namespace

void TNewsPic::DecodeStream(std::span<const std::uint8_t> bytes)
{
    const auto file = TakeRawBytes(bytes);
    if (ByteAt(file, 0) != 0x00 || ByteAt(file, 1) != 0xA0) {
        MarkUnrecognised();
        ShowNothing();
        return;
    }
    const int height = ExtentOf(ByteAt(file, 4), ByteAt(file, 5));
    const int width = ExtentOf(ByteAt(file, 6), ByteAt(file, 7));
    const std::size_t start = DataStartOf(file);
    const std::size_t lineBytes = std::size_t(width / 8);
    if (start + lineBytes * std::size_t(height) > file.size()) MarkTruncated();
    m_indexMap.SetSize(width, height);
    // The start is clamped because subspan must not begin past the end of the file.
    DrawRows(m_indexMap, file.subspan(std::min(start, file.size())), lineBytes, TSetBitColour::White);
    ShowIndexMap();
}

void RegisterNewsPic(TPictureRegistry& registry)
{
    registry.Register<TNewsPic>("nsr", "Newsroom");
}

}  // namespace velkar
