#include "formats/bitmap/TIniPic.h"

#include "core/EVelkarError.h"
#include "core/NumberText.h"
#include "core/SettingsFormats.h"
#include "core/SettingsLocation.h"
#include "core/TByteReader.h"
#include "formats/C64Bitmap.h"
#include "formats/HiresCells.h"
#include "formats/MulticolourCells.h"
#include "formats/bitmap/TIniFormat.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

namespace velkar {
namespace {

constexpr std::int32_t kMulticolourWidth = 160;  // PixelsX of a multicolour picture
constexpr std::int64_t kBankSize = static_cast<std::int64_t>(kScreenBankSize);

// The unpacked data, read by position: a position outside the data reads 0. Reading beyond the
// end is remembered, so a file that ends early is reported as truncated.
class TIniData {
public:
    explicit TIniData(std::span<const std::uint8_t> data) : m_data(data) {}

    std::uint8_t At(std::int64_t position) const
    {
        if (position < 0) return 0;
        if (static_cast<std::uint64_t>(position) >= m_data.size()) {
            m_overrun = true;
            return 0;
        }
        return m_data[static_cast<std::size_t>(position)];
    }
    std::uint8_t LowNibble(std::int64_t position) const { return At(position) & 15; }
    bool Overrun() const { return m_overrun; }

private:
    std::span<const std::uint8_t> m_data;
    mutable bool m_overrun = false;
};

// A byte of the raw file by its 1-based position, as the keys name them; 0 outside the file.
std::uint8_t RawByte(std::span<const std::uint8_t> raw, std::int32_t position)
{
    return position >= 1 ? ByteAt(raw, static_cast<std::size_t>(position) - 1) : 0;
}

bool IsMulticolour(const TIniFormat& format) { return format.pixelsX == kMulticolourWidth; }

struct TDisplaySize {
    int width = 0;
    int height = 0;
};

// The shown size, never beyond the C64 screen.
TDisplaySize DisplaySizeOf(const TIniFormat& format, std::span<const std::uint8_t> raw)
{
    std::int64_t width = IsMulticolour(format) ? 2 * kMulticolourWidth : format.pixelsX;
    std::int64_t height = format.pixelsY;
    if (format.pixelsOffsetYes) {
        width = RawByte(raw, format.pixOffsetX);
        height = RawByte(raw, format.pixOffsetY);
    }
    return {static_cast<int>(std::clamp<std::int64_t>(width, 0, kC64Width)),
            static_cast<int>(std::clamp<std::int64_t>(height, 0, kC64Height))};
}

bool AcceptsLength(const TIniFormat& format, std::size_t size)
{
    if (!format.fileLengthYes) return true;
    const auto length = static_cast<std::int64_t>(size);
    return length == format.fileLength ||
           std::find(format.otherFileLengths.begin(), format.otherFileLengths.end(), length) != format.otherFileLengths.end();
}

bool Accepts(const TIniFormat& format, std::span<const std::uint8_t> bytes)
{
    if (!AcceptsLength(format, bytes.size())) return false;
    if (format.loadAddressYes && format.loadAddress != 0) {
        const std::int32_t loadAddress = ByteAt(bytes, 0) | (ByteAt(bytes, 1) << 8);
        if (loadAddress != format.loadAddress) return false;
    }
    return true;
}

// A description that reads a file its own one rejects.
struct TOtherLayout {
    TIniFormat format;
    std::string fileExt;
};

// A file another section's length check names: read as that section's layout when every section
// naming it describes the same layout (Koala pictures under their several extensions); nothing
// when the length fits layouts that differ, or none. Sections without a length check accept any
// file and so identify none; a section with malformed keys takes no part.
std::optional<TOtherLayout> OtherLayoutFor(const TIniFile& ini, const std::string& ownExt,
                                           std::span<const std::uint8_t> bytes)
{
    std::optional<TOtherLayout> found;
    for (const TSettingsFormatRow& row : ReadSettingsFormatRows(ini)) {
        if (EqualsIgnoreCase(row.fileExt, ownExt)) continue;
        TIniFormat candidate;
        try {
            candidate = ReadIniFormat(ini, row.number);
        } catch (const EConvertError&) {
            continue;
        }
        if (!candidate.fileLengthYes || !Accepts(candidate, bytes)) continue;
        if (!found)
            found = TOtherLayout{std::move(candidate), row.fileExt};
        else if (!SameLayout(found->format, candidate))
            return std::nullopt;
    }
    return found;
}

// A file two bytes short of its description's FileLength, where that description wants a load
// address: the layout saved without one (10001-byte Koala pictures). The further lengths do not
// count: they are files with bytes to spare, not layouts.
bool LacksItsLoadAddress(const TIniFormat& format, std::span<const std::uint8_t> bytes)
{
    return format.loadAddressYes && format.fileLengthYes &&
           static_cast<std::int64_t>(bytes.size()) + 2 == format.fileLength;
}

// The file with the load address its description asks for (any, if it accepts any) put in front.
std::vector<std::uint8_t> WithLoadAddress(const TIniFormat& format, std::span<const std::uint8_t> bytes)
{
    std::vector<std::uint8_t> file{static_cast<std::uint8_t>(format.loadAddress & 0xFF),
                                   static_cast<std::uint8_t>((format.loadAddress >> 8) & 0xFF)};
    file.insert(file.end(), bytes.begin(), bytes.end());
    return file;
}

bool IsPacked(const TIniFormat& format, std::span<const std::uint8_t> raw)
{
    if (format.packIf) return RawByte(raw, format.packByteNum) != format.checkPackByte;
    return format.packed;
}

std::uint8_t EscapeByte(const TIniFormat& format, std::span<const std::uint8_t> raw)
{
    if (format.ifPackOffset) return RawByte(raw, format.packOffset);
    return format.ifPackByte ? format.packByte : 0;
}

// Run-length packing: the escape byte followed by a value and a count (or a count and a value)
// stands for count copies of the value; a count of 0 stands for nothing; any other byte for
// itself. A run's bytes past the end of the file read as 0.
std::vector<std::uint8_t> UnpackIniRuns(std::span<const std::uint8_t> raw, std::size_t start, std::uint8_t escape,
                                        bool countFirst)
{
    std::vector<std::uint8_t> out;
    out.reserve(TIniPic::kMaxUnpackedSize);
    std::size_t p = start;
    while (p < raw.size() && out.size() < TIniPic::kMaxUnpackedSize) {
        if (raw[p] != escape) {
            out.push_back(raw[p++]);
            continue;
        }
        const std::uint8_t first = ByteAt(raw, p + 1);
        const std::uint8_t second = ByteAt(raw, p + 2);
        const std::size_t count = countFirst ? first : second;
        const std::uint8_t value = countFirst ? second : first;
        out.insert(out.end(), std::min(count, TIniPic::kMaxUnpackedSize - out.size()), value);
        p += 3;
    }
    return out;
}

// A bitmap is cells of 8 bytes, in rows of 40 cells for multicolour and PixelsX / 8 cells
// otherwise; only whole cell rows count. A line of it: one byte per cell column of the screen, or
// 320 pixels of 0 or 1 and a 0 beyond the right edge, as the pixel-pair rules read pixel x + 1.
using TLineBytes = std::array<std::uint8_t, kCellColumns>;
using TPlaneLine = std::array<std::uint8_t, kC64Width + 1>;

class TBitPlane {
public:
    TBitPlane(const TIniData& data, std::int64_t start, const TIniFormat& format)
        : m_data(data), m_start(start), m_rows(std::max(0, format.pixelsY / 8)),
          m_columns(IsMulticolour(format) ? kCellColumns : std::max(0, format.pixelsX / 8))
    {
    }

    // The bitmap bytes of line y, one per cell column of the screen; 0 where the bitmap has none.
    void ReadBytes(int y, TLineBytes& bytes) const
    {
        bytes.fill(0);
        const int row = y / 8;
        if (row >= m_rows) return;
        const int shown = std::min(m_columns, kCellColumns);
        for (int c = 0; c < shown; ++c) {
            const std::int64_t cell = static_cast<std::int64_t>(row) * m_columns + c;
            bytes[static_cast<std::size_t>(c)] = m_data.At(m_start + 8 * cell + y % 8);
        }
    }

private:
    const TIniData& m_data;
    std::int64_t m_start;
    int m_rows;
    int m_columns;
};

// The bit pair of pixels x, x + 1: 0 background, 1 high nibble, 2 low nibble, 3 colour RAM.
std::uint8_t PairOf(const TPlaneLine& line, int x)
{
    return static_cast<std::uint8_t>(2 * line[static_cast<std::size_t>(x)] + line[static_cast<std::size_t>(x) + 1]);
}

// The four colours a multicolour cell's bit pairs select.
using TCellColours = std::array<std::uint8_t, 4>;

TCellColours MulticolourCell(std::uint8_t background, std::uint8_t video, std::uint8_t colour)
{
    return {background, static_cast<std::uint8_t>(video >> 4), static_cast<std::uint8_t>(video & 15), colour};
}

// One decoded picture line, C64 colour indices or mixed-colour indices; one spare entry for the
// pixel x + 1 that the pixel-pair rules write after the last x.
using TIndexLine = std::array<std::uint8_t, kC64Width + 1>;

// Where decoded lines go: the index map and the picture, clipped to their size.
class TPixelSink {
public:
    TPixelSink(TByteMap& map, TBitmap32& picture) : m_map(map), m_picture(picture) {}

    int Height() const { return m_map.Height(); }
    // Pixels 0 .. count - 1 of line y.
    void PutLine(int y, const TIndexLine& line, int count, const TColourList& colours)
    {
        const int shown = std::min(count, m_map.Width());
        std::uint8_t* indices = m_map.ScanLine(y);
        TColour32* pixels = m_picture.ScanLine(y);
        for (int x = 0; x < shown; ++x) {
            indices[x] = line[static_cast<std::size_t>(x)];
            pixels[x] = colours[line[static_cast<std::size_t>(x)]];
        }
    }

private:
    TByteMap& m_map;
    TBitmap32& m_picture;
};

struct TDecodeContext {
    const TIniFormat& format;
    const TIniData& data;
    TPixelSink& sink;
};

// The lines the pixel loops reach: never beyond the shown size.
int LinesToDecode(const TDecodeContext& context)
{
    return std::clamp(context.format.pixelsY, 0, context.sink.Height());
}

void DecodeSingleBitmap(const TDecodeContext& context, const TColourList& palette)
{
    const TIniFormat& format = context.format;
    const TIniData& data = context.data;
    const std::uint8_t background =
        format.bram1Yes ? data.LowNibble(SingleBackgroundPosition(format.bram1, format.loadAddressYes)) : 1;
    const TBitPlane plane(data, CellDataPosition(format.bitmap1), format);
    const bool multicolour = IsMulticolour(format);
    const int pixelsX = std::clamp(format.pixelsX, 0, kC64Width);
    TLineBytes bytes;
    TIndexLine indices{};
    std::array<TCellColours, kCellColumns> cells{};
    for (int y = 0; y < LinesToDecode(context); ++y) {
        if (y % 8 == 0) {
            for (int c = 0; c < kCellColumns; ++c) {
                const std::int64_t cell = static_cast<std::int64_t>(CellOf(8 * c, y));
                const std::uint8_t video = format.vram1Yes ? data.At(CellDataPosition(format.vram1) + cell)
                                                           : format.fixedVideo.value_or(background);
                std::uint8_t colour = 0;
                if (format.oneCRam)
                    colour = data.LowNibble(CellDataPosition(format.cram));
                else if (format.cramYes)
                    colour = data.LowNibble(CellDataPosition(format.cram) + cell);
                // Hires: bit 0 shows the low nibble, bit 1 the high nibble.
                cells[static_cast<std::size_t>(c)] =
                    multicolour ? MulticolourCell(background, video, colour)
                                : TCellColours{static_cast<std::uint8_t>(video & 15), static_cast<std::uint8_t>(video >> 4)};
            }
        }
        plane.ReadBytes(y, bytes);
        if (multicolour) {
            // The pixel pairs x = 2X, x + 1 for X = 0 .. 159: bits 7-6 of a byte are its left pair.
            for (std::size_t c = 0; c < kCellColumns; ++c)
                for (std::size_t k = 0; k < 4; ++k)
                    indices[8 * c + 2 * k] = indices[8 * c + 2 * k + 1] = cells[c][(bytes[c] >> (6 - 2 * k)) & 3];
        } else {
            // The whole line; only the first PixelsX pixels are put.
            for (std::size_t c = 0; c < kCellColumns; ++c)
                for (std::size_t k = 0; k < 8; ++k) indices[8 * c + k] = cells[c][(bytes[c] >> (7 - k)) & 1];
        }
        context.sink.PutLine(y, indices, multicolour ? kC64Width : pixelsX, palette);
    }
}

// Two multicolour bitmaps shown in alternate frames. Each frame has eight video-RAM banks, one
// per pixel line of a cell (FLI style); colour RAM and the background of each line are shared.
// The positions count differently from the single-bitmap layout.
using TLineCells = std::array<TCellColours, kCellColumns>;

std::uint8_t LineBackground(const TIniFormat& format, const TIniData& data, int y)
{
    if (format.oneByte) return data.LowNibble(format.bram1);
    if (format.bram2Yes && y >= format.fromLine) return data.LowNibble(std::int64_t{format.bram2} + y - format.fromLine);
    return data.LowNibble(std::int64_t{format.bram1} + y);
}

std::uint8_t MixedIndex(std::uint8_t first, std::uint8_t second)
{
    return static_cast<std::uint8_t>(16 * C64ToLuma[first] + C64ToLuma[second]);
}

// The pixel pairs of both frames, as in a single multicolour bitmap.
void MixMulticolourLine(const std::array<TLineBytes, 2>& bytes, const std::array<TLineCells, 2>& cells,
                        TIndexLine& indices)
{
    for (std::size_t c = 0; c < kCellColumns; ++c)
        for (std::size_t k = 0; k < 4; ++k) {
            const int shift = static_cast<int>(6 - 2 * k);
            indices[8 * c + 2 * k] = indices[8 * c + 2 * k + 1] =
                MixedIndex(cells[0][c][(bytes[0][c] >> shift) & 3], cells[1][c][(bytes[1][c] >> shift) & 3]);
        }
}

// Another width: every X = x reads the pair x, x + 1 and writes pixels x and x + 1, so each pixel
// x + 1 is overwritten by the next X and the last one stays.
void MixPixelLine(const std::array<TLineBytes, 2>& bytes, const std::array<TLineCells, 2>& cells, int end,
                  TIndexLine& indices)
{
    TPlaneLine planes[2];
    for (std::size_t f = 0; f < 2; ++f) {
        planes[f].fill(0);
        for (std::size_t x = 0; x < kC64Width; ++x) planes[f][x] = (bytes[f][x / 8] >> (7 - x % 8)) & 1;
    }
    for (int x = 0; x < end; ++x) {
        const std::size_t column = static_cast<std::size_t>(x / 8);
        indices[static_cast<std::size_t>(x)] = indices[static_cast<std::size_t>(x) + 1] =
            MixedIndex(cells[0][column][PairOf(planes[0], x)], cells[1][column][PairOf(planes[1], x)]);
    }
}

void DecodeTwoBitmaps(const TDecodeContext& context, const TMixTable& mixTable)
{
    const TIniFormat& format = context.format;
    const TIniData& data = context.data;
    const TBitPlane planes[2] = {TBitPlane(data, CellDataPosition(format.bitmap1), format),
                                 TBitPlane(data, CellDataPosition(format.bitmap2), format)};
    const std::int64_t videoStart[2] = {std::int64_t{format.vram1} - 1, std::int64_t{format.vram2} - 1};
    const bool multicolour = IsMulticolour(format);
    const int pixelsX = std::clamp(format.pixelsX, 0, kC64Width);
    std::array<TLineBytes, 2> bytes;
    std::array<TLineCells, 2> cells;
    TIndexLine indices{};
    for (int y = 0; y < LinesToDecode(context); ++y) {
        const std::uint8_t background = LineBackground(format, data, y);
        const std::int64_t bank = y % 8;
        for (std::size_t f = 0; f < 2; ++f) {
            planes[f].ReadBytes(y, bytes[f]);
            for (int c = 0; c < kCellColumns; ++c) {
                const std::int64_t cell = static_cast<std::int64_t>(CellOf(8 * c, y));
                const std::uint8_t colour = format.oneCRam ? data.LowNibble(CellDataPosition(format.cram))
                                                           : data.LowNibble(std::int64_t{format.cram} - 1 + cell);
                const std::uint8_t video = data.At(videoStart[f] + bank * kBankSize + cell);
                cells[f][static_cast<std::size_t>(c)] = MulticolourCell(background, video, colour);
            }
        }
        if (multicolour) {
            MixMulticolourLine(bytes, cells, indices);
            context.sink.PutLine(y, indices, kC64Width, mixTable);
        } else {
            MixPixelLine(bytes, cells, pixelsX, indices);
            context.sink.PutLine(y, indices, pixelsX > 0 ? std::min(pixelsX + 1, kC64Width) : 0, mixTable);
        }
    }
}

// Copies part to file from offset on; what falls outside the file is left out.
void Place(std::vector<std::uint8_t>& file, std::int64_t offset, std::span<const std::uint8_t> part)
{
    const std::int64_t size = static_cast<std::int64_t>(file.size());
    for (std::size_t i = 0; i < part.size(); ++i) {
        const std::int64_t at = offset + static_cast<std::int64_t>(i);
        if (at >= 0 && at < size) file[static_cast<std::size_t>(at)] = part[i];
    }
}

// The mixed-colour table is constant: parsed once, copied into every picture.
const TMixTable& SharedMixTable()
{
    static const TMixTable table = BuildMixTable();
    return table;
}

}  // namespace

TIniPic::TIniPic() : m_palette(LoadDefaultPaletteTable()), m_mixTable(SharedMixTable())
{
    m_indexMap.SetSize(kC64Width, kC64Height);
}

void TIniPic::DecodeStream(std::span<const std::uint8_t> bytes)
{
    m_holdsMixedColours = false;
    m_readAsFileExt.clear();
    m_readAsName.clear();
    const TIniFile ini(SettingsFilePath());
    const std::optional<int> section = FindIniFormatSection(ini, FileExtension());
    if (!section) {
        m_indexMap.SetSize(0, 0);
        m_picture.SetSize(0, 0);
        MarkUnrecognised();
        return;
    }
    TIniFormat format = ReadIniFormat(ini, *section);
    std::vector<std::uint8_t> withLoadAddress;
    if (!Accepts(format, bytes)) {
        if (std::optional<TOtherLayout> other = OtherLayoutFor(ini, FileExtension(), bytes)) {
            format = std::move(other->format);
            m_readAsFileExt = std::move(other->fileExt);
            m_readAsName = format.name;
        } else if (LacksItsLoadAddress(format, bytes)) {
            withLoadAddress = WithLoadAddress(format, bytes);
            bytes = withLoadAddress;
            m_readAsFileExt = FileExtension();
            m_readAsName = format.name + ", without load address";
        }
    }
    m_holdsMixedColours = format.bitmap2Yes;
    // A C64 file is at most 64 KB and its load address; a longer file is read as far as that.
    const auto raw = bytes.first(std::min(bytes.size(), kMaxFileSize));
    const TDisplaySize display = DisplaySizeOf(format, raw);
    m_indexMap.SetSize(display.width, display.height);
    m_picture.SetSize(display.width, display.height);
    if (!Accepts(format, bytes)) {
        MarkUnrecognised();
        return;
    }

    const std::size_t start =
        std::min(static_cast<std::size_t>(DataStartOffset(format.loadAddressYes, format.headerLength)), raw.size());
    std::vector<std::uint8_t> unpacked;
    std::span<const std::uint8_t> data = raw.subspan(start);
    if (IsPacked(format, raw)) {
        unpacked = UnpackIniRuns(raw, start, EscapeByte(format, raw), format.packByteFirst);
        data = unpacked;
    }
    const TIniData reader(data.first(std::min(data.size(), kMaxUnpackedSize)));
    TPixelSink sink(m_indexMap, m_picture);
    const TDecodeContext context{format, reader, sink};
    if (format.bitmap2Yes) {
        DecodeTwoBitmaps(context, m_mixTable);
    } else {
        DecodeSingleBitmap(context, C64ColourList(m_palette));
    }
    if (reader.Overrun()) MarkTruncated();
}

void TIniPic::RefreshReportedSize()
{
    // Whatever the picture's real size, as the screen it comes from.
    SetReportedSize(kC64Width, kC64Height);
}

void TIniPic::SaveToStream(std::vector<std::uint8_t>& stream) const
{
    stream.clear();
    const TIniFile ini(SettingsFilePath());
    const std::optional<int> section = FindIniFormatSection(ini, FileExtension());
    if (!section) return;
    const TIniWriteFormat format = ReadIniWriteFormat(ini, *section);
    if (format.fileLength < 0 || static_cast<std::size_t>(format.fileLength) > kMaxFileSize)
        throw EVelkarError("FileLength " + std::to_string(format.fileLength) + " of " + FileExtension() +
                           " is not a C64 file length (at most " + std::to_string(kMaxFileSize) + " bytes)");

    std::vector<std::uint8_t> file(static_cast<std::size_t>(format.fileLength), 0);
    if (format.loadAddressYes) {
        const std::array<std::uint8_t, 2> loadAddress{format.loadAddressLow, format.loadAddressHigh};
        Place(file, 0, loadAddress);
    }
    // Each part goes where the reader of the same section looks for it.
    const std::int64_t start = DataStartOffset(format.loadAddressYes, format.headerLength);
    if (format.hires) {
        const auto fixedVideo = format.videoYes ? std::nullopt : std::optional<std::uint8_t>(format.fixedVideo);
        const THiresCells cells = EncodeHiresCells(m_indexMap, C64ColourList(m_palette), fixedVideo);
        Place(file, start + CellDataPosition(format.bitmap1), cells.bitmap);
        if (format.videoYes) Place(file, start + CellDataPosition(format.vram1), cells.video);
        stream = std::move(file);
        return;
    }
    const TMulticolourCells cells = EncodeMulticolourCells(m_indexMap, m_backgroundColour);
    Place(file, start + CellDataPosition(format.bitmap1), cells.bitmap);
    Place(file, start + CellDataPosition(format.vram1), cells.video);
    Place(file, start + CellDataPosition(format.cram), cells.colour);
    const std::array<std::uint8_t, 1> background{m_backgroundColour};
    Place(file, start + SingleBackgroundPosition(format.bram1, format.loadAddressYes), background);
    stream = std::move(file);
}

TIniPicView IniPicView(const TIniPic& picture)
{
    if (picture.HoldsMixedColours()) return {.paletteMapped = false, .colourCount = 136, .pictureMode = 3};
    return {};
}

TColourList IniPicViewColours(const TIniPicView& view, const TPaletteTable& palette)
{
    return view.paletteMapped ? C64ColourList(palette) : SharedMixTable();
}

void RegisterIniFormats(TPictureRegistry& registry)
{
    const TIniFile ini(SettingsFilePath());
    for (const TSettingsFormatRow& row : ReadSettingsFormatRows(ini)) {
        if (row.extension.empty()) continue;
        registry.Register<TIniPic>(row.extension, row.name);
        // A longer extension (.koala, .mpic) is also registered whole, so that its files open.
        const std::string whole = row.fileExt.substr(1);
        if (whole.size() > row.extension.size()) registry.Register<TIniPic>(whole, row.name);
    }
}

}  // namespace velkar
