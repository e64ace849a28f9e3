/*
 * Reads a RIFF container into a layout and a span of frame bytes, then draws each frame into its
 * place in the index map. ReadGrafixFile makes all the checks before anything is drawn, which lets
 * DrawFrame slice a frame without testing lengths. The span it returns points into the caller's
 * bytes and is used only while DecodeStream runs. Any failed check gives an empty result, and
 * DecodeStream then shows no picture.
 */
#include "formats/other/TCommodoreGrafixPic.h"

#include "core/TByteReader.h"
#include "core/TPictureRegistry.h"
#include "formats/CharacterCells.h"

#include <algorithm>
#include <optional>
#include <string_view>

namespace velkar {
namespace {

constexpr std::size_t kMinimumSize = 40;
constexpr std::size_t kRiffHeaderSize = 8;
constexpr std::size_t kFirstChunk = 12;
constexpr std::size_t kChunkNameSize = 4;
constexpr std::size_t kFormatSize = 12;
constexpr std::size_t kBytesPerCell = 10;
constexpr std::size_t kFrameTrailer = 2;

// The matrix of frames and the cells of one frame.
struct TGrafixLayout {
    int framesDown;
    int framesAcross;
    int cellRows;
    int cellColumns;

    // Each factor comes from one byte of the file, so a product is at most 255 * 255 = 65025 and
    // fits an int.
    std::size_t Frames() const { return static_cast<std::size_t>(framesDown * framesAcross); }
    std::size_t Cells() const { return static_cast<std::size_t>(cellRows * cellColumns); }
    // A frame of 25 rows and 40 columns has 1000 cells and takes 10 * 1000 + 2 = 10002 bytes.
    std::size_t FrameSize() const { return kBytesPerCell * Cells() + kFrameTrailer; }
};

struct TGrafixFile {
    TGrafixLayout layout;
    std::span<const std::uint8_t> frames;
};

bool HasText(std::span<const std::uint8_t> bytes, std::size_t offset, std::string_view text)
{
    // The length is tested first, as std::equal would otherwise read past the end.
    return offset + text.size() <= bytes.size() && std::equal(text.begin(), text.end(), bytes.begin() + static_cast<std::ptrdiff_t>(offset));
}

// Indexes format up to 11 without a test, so the caller must have found the chunk to be
// kFormatSize bytes long.
std::optional<TGrafixLayout> LayoutOf(std::span<const std::uint8_t> format)
{
    const TGrafixLayout layout{format[0], format[1], format[8], format[9]};
    // A zero in any of the four bytes makes a product zero. Refusing it here also keeps
    // framesAcross and cellColumns, which are divisors later, from being zero.
    if (layout.Frames() == 0 || layout.Cells() == 0) return std::nullopt;
    // The stored frame count is a single byte, so a matrix of more than 255 frames cannot match
    // it: 16 x 16 gives 256 and is refused.
    if (format[4] != layout.Frames() || format[10] != 4 || format[11] != 0) return std::nullopt;
    return layout;
}

// The layout and the frames' bytes, when the RIFF container and its chunks pass every check.
std::optional<TGrafixFile> ReadGrafixFile(std::span<const std::uint8_t> file)
{
    if (file.size() < kMinimumSize || !HasText(file, 0, "RIFF") || !HasText(file, 8, "CGFX")) return std::nullopt;
    // The size test above keeps this subtraction from wrapping around.
    if (TByteReader(file, 4).U32Le() != file.size() - kRiffHeaderSize) return std::nullopt;
    TByteReader reader(file, kFirstChunk);
    std::optional<TGrafixLayout> layout;
    std::optional<std::span<const std::uint8_t>> frames;
    while (reader.Remaining() > 0) {
        const auto name = reader.Take(kChunkNameSize);
        const std::uint32_t length = reader.U32Le();
        // Overrun catches a name or length cut off by the end of the file. The length must be
        // compared before Take, so that data is known to be complete.
        if (reader.Overrun() || length > reader.Remaining()) return std::nullopt;
        const auto data = reader.Take(length);
        const std::string_view chunk(reinterpret_cast<const char*>(name.data()), name.size());
        if (chunk == "FRMT") {
            if (layout || length != kFormatSize) return std::nullopt;
            layout = LayoutOf(data);
            if (!layout) return std::nullopt;
        } else if (chunk == "DATA") {
            // DATA is refused before FRMT because its length can only be checked against the
            // layout: two frames of 1000 cells need exactly 2 * 10002 = 20004 bytes.
            if (!layout || frames || length != layout->Frames() * layout->FrameSize()) return std::nullopt;
            frames = data;
        } else if (chunk != "META") {
            return std::nullopt;
        }
    }
    if (!layout || !frames) return std::nullopt;
    return TGrafixFile{*layout, *frames};
}

// Frame (row, column) of the matrix, drawn into its place.
void DrawFrame(const TGrafixLayout& layout, std::span<const std::uint8_t> frame, int frameRow, int frameColumn,
               TByteMap& map)
{
    // With 1000 cells the bitmap takes bytes 0 to 7999, the screen 8000 to 8999 and the colours
    // 9000 to 9999; the background is byte 10001.
    const std::size_t cells = layout.Cells();
    const auto bitmap = frame.first(8 * cells);
    const auto screen = frame.subspan(8 * cells, cells);
    const auto colour = frame.subspan(9 * cells, cells);
    const auto background = static_cast<std::uint8_t>(frame[kBytesPerCell * cells + 1] & 15);
    for (std::size_t cell = 0; cell < cells; ++cell) {
        // The cell's place in its frame is added to the cells of the frames above and to the left.
        // With 40 columns, cell 85 is row 2, column 5, which becomes column 45 in the second frame
        // across.
        const int row = frameRow * layout.cellRows + static_cast<int>(cell) / layout.cellColumns;
        const int column = frameColumn * layout.cellColumns + static_cast<int>(cell) % layout.cellColumns;
        const TGlyphColours colours{background, static_cast<std::uint8_t>(screen[cell] >> 4),
                                    static_cast<std::uint8_t>(screen[cell] & 15),
                                    static_cast<std::uint8_t>(colour[cell] & 15)};
        DrawGlyph(map, 8 * column, 8 * row, bitmap.subspan(8 * cell, 8), kCharacterShape, TGlyphMode::Multicolour,
                  colours);
    }
}

}  // namespace

void TCommodoreGrafixPic::DecodeStream(std::span<const std::uint8_t> bytes)
{
    const auto file = ReadGrafixFile(bytes);
    if (!file) {
        MarkUnrecognised();
        ShowNothing();
        return;
    }
    const TGrafixLayout& layout = file->layout;
    m_indexMap.SetSize(8 * layout.framesAcross * layout.cellColumns, 8 * layout.framesDown * layout.cellRows);
    for (std::size_t frame = 0; frame < layout.Frames(); ++frame) {
        // With three frames across, frame 4 belongs in row 1, column 1.
        const int row = static_cast<int>(frame) / layout.framesAcross;
        const int column = static_cast<int>(frame) % layout.framesAcross;
        DrawFrame(layout, file->frames.subspan(frame * layout.FrameSize(), layout.FrameSize()), row, column,
                  m_indexMap);
    }
    ShowIndexMap();
}

void RegisterCommodoreGrafixPic(TPictureRegistry& registry)
{
    registry.Register<TCommodoreGrafixPic>("cgx", "Commodore Grafix");
}

}  // namespace velkar
