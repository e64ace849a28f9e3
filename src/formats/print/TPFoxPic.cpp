#include "formats/print/TPFoxPic.h"

#include "core/TByteReader.h"
#include "core/TPictureRegistry.h"
#include "formats/MonochromePlane.h"

#include <optional>
#include <vector>

namespace velkar {
namespace {

constexpr std::uint8_t kRunByte = 0x9B;
// The data end at offset S - 6 ("B", "G") or S - 10 ("P"): so many bytes follow them.
constexpr std::size_t kBitmapTrailer = 5;
constexpr std::size_t kPageTrailer = 9;
constexpr std::size_t kPageHeader = 3;     // "P", cell rows, cell columns; then the text

enum class TRunForm {
    WordCount,  // $9B, count low, count high, value; count 0 gives nothing
    ByteCount,  // $9B, count, value; count 0 means 256
};

struct TPrintfoxLayout {
    int cellColumns;
    int cellRows;
    std::size_t dataStart;
    std::size_t trailer;
    TRunForm runForm;
};

// The layout the first byte names, or nothing for another first byte.
std::optional<TPrintfoxLayout> LayoutOf(std::span<const std::uint8_t> file)
{
    switch (ByteAt(file, 0)) {
    case 'B':
        return TPrintfoxLayout{40, 25, 1, kBitmapTrailer, TRunForm::WordCount};
    case 'G':
        return TPrintfoxLayout{80, 50, 1, kBitmapTrailer, TRunForm::WordCount};
    case 'P': {
        std::size_t textEnd = kPageHeader;
        while (textEnd < file.size() && file[textEnd] != 0) ++textEnd;
        return TPrintfoxLayout{ByteAt(file, 2), ByteAt(file, 1), textEnd + 1, kPageTrailer, TRunForm::ByteCount};
    }
    default:
        return std::nullopt;
    }
}

// Unpacks the data from layout.dataStart to offset S - 1 - trailer (tested before each token; a
// run's own bytes may lie beyond and read 0 past the file) into at most size bytes.
std::vector<std::uint8_t> UnpackPrintfox(std::span<const std::uint8_t> file, const TPrintfoxLayout& layout,
                                         std::size_t size)
{
    std::vector<std::uint8_t> unpacked;
    unpacked.reserve(size);
    if (file.size() <= layout.trailer) return unpacked;
    const std::size_t dataEnd = file.size() - layout.trailer;  // one past the last data byte
    TByteReader reader(file, layout.dataStart);
    while (reader.Position() < dataEnd && unpacked.size() < size) {
        const std::uint8_t token = reader.U8();
        if (token != kRunByte) {
            unpacked.push_back(token);
            continue;
        }
        std::size_t count = 0;
        if (layout.runForm == TRunForm::WordCount) {
            count = reader.U16Le();
        } else {
            count = reader.U8();
            if (count == 0) count = 256;
        }
        const std::uint8_t value = reader.U8();
        unpacked.insert(unpacked.end(), std::min(count, size - unpacked.size()), value);
    }
    return unpacked;
}

}  // namespace

void TPFoxPic::DecodeStream(std::span<const std::uint8_t> bytes)
{
    const auto file = TakeRawBytes(bytes);
    const auto layout = LayoutOf(file);
    const std::size_t size = layout ? 8 * std::size_t(layout->cellColumns) * std::size_t(layout->cellRows) : 0;
    if (!layout || size > kPrintfoxUnpackedSize) {
        MarkUnrecognised();
        ShowNothing();
        return;
    }
    const std::vector<std::uint8_t> unpacked = UnpackPrintfox(file, *layout, size);
    if (unpacked.size() < size) MarkTruncated();
    m_indexMap.SetSize(8 * layout->cellColumns, 8 * layout->cellRows);
    DrawCells(m_indexMap, unpacked, TSetBitColour::Black);
    ShowIndexMap();
}

void RegisterPFoxPic(TPictureRegistry& registry)
{
    registry.Register<TPFoxPic>("gb", "Printfox-GB");
    registry.Register<TPFoxPic>("bs", "Printfox");
    registry.Register<TPFoxPic>("pg", "Printfox");
}

}  // namespace velkar
