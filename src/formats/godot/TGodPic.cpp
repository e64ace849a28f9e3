#include "formats/godot/TGodPic.h"

#include "core/EVelkarError.h"
#include "core/TByteReader.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

namespace velkar {
namespace {

constexpr std::string_view kPictureSignature = "GOD0";
constexpr std::string_view kClipSignature = "GOD1";
constexpr std::size_t kSignatureSize = 4;
constexpr std::size_t kPictureDataOffset = 4;
constexpr std::size_t kClipWidthOffset = 6;
constexpr std::size_t kClipDataOffset = 8;
constexpr std::uint8_t kEscape = 0xAD;
constexpr std::uint8_t kEndMark = 0xAD;

// GoDot reads a file into a buffer of this size; bytes beyond it are not part of the picture.
constexpr std::size_t kRawLimit = 199999;
// GoDot's nibble buffer: one entry a pixel. A 4bt file's nibbles beyond it are ignored (the picture
// needs 64000); a clip that needs more pixels than it holds cannot be shown.
constexpr std::size_t kNibbleLimit = 64004;

constexpr int kTile = 8;
constexpr int kPixelsPerTile = kTile * kTile;
constexpr int kPictureTilesPerRow = 40;
constexpr int kPictureWidth = 320;
constexpr int kPictureHeight = 200;
constexpr int kMaxClipTiles = 255;  // a header byte each way
constexpr int kShortestRun = 4;
constexpr int kLongestRun = 256;

bool HasSignature(std::span<const std::uint8_t> bytes, std::string_view signature)
{
    return bytes.size() >= kSignatureSize && std::equal(signature.begin(), signature.end(), bytes.begin());
}

// Puts unpacked nibbles (luminance ranks) into the index map in tile order, up to a limit.
class TTileWriter {
public:
    TTileWriter(TByteMap& map, int tilesPerRow, std::size_t limit) : m_map(map), m_tilesPerRow(tilesPerRow), m_limit(limit)
    {
    }

    bool Full() const { return m_count >= m_limit; }
    std::size_t Count() const { return m_count; }

    void PutByte(std::uint8_t byte)
    {
        PutNibble(static_cast<std::uint8_t>(byte >> 4));
        PutNibble(static_cast<std::uint8_t>(byte & 15));
    }

private:
    void PutNibble(std::uint8_t luma)
    {
        if (Full()) return;
        const std::size_t tile = m_count / kPixelsPerTile;
        const int inTile = static_cast<int>(m_count % kPixelsPerTile);
        const int x = static_cast<int>(tile % static_cast<std::size_t>(m_tilesPerRow)) * kTile + inTile % kTile;
        const int y = static_cast<int>(tile / static_cast<std::size_t>(m_tilesPerRow)) * kTile + inTile / kTile;
        if (y < m_map.Height()) m_map.SetValue(x, y, LumaToC64[luma]);
        ++m_count;
    }

    TByteMap& m_map;
    int m_tilesPerRow;
    std::size_t m_limit;
    std::size_t m_count = 0;
};

// Unpacks the data from offset start up to the end mark (the file's last byte, which is not data);
// a count or value past the end of the file reads as 0. Returns the number of nibbles put.
std::size_t UnpackTiles(std::span<const std::uint8_t> file, std::size_t start, TTileWriter& writer)
{
    const std::size_t end = file.empty() ? 0 : file.size() - 1;
    TByteReader reader(file, start);
    while (reader.Position() < end && !writer.Full()) {
        std::uint8_t value = reader.U8();
        int count = 1;
        if (value == kEscape) {
            count = reader.U8();
            if (count == 0) count = kLongestRun;
            value = reader.U8();
        }
        for (int i = 0; i < count && !writer.Full(); ++i) writer.PutByte(value);
    }
    return writer.Count();
}

// The map's whole tiles as GoDot bytes: two luminance ranks a byte, left pixel high.
std::vector<std::uint8_t> TileBytes(const TByteMap& map)
{
    const int tileColumns = map.Width() / kTile;
    const int tileRows = map.Height() / kTile;
    std::vector<std::uint8_t> bytes;
    bytes.reserve(static_cast<std::size_t>(tileColumns) * tileRows * kPixelsPerTile / 2);
    for (int tileRow = 0; tileRow < tileRows; ++tileRow)
        for (int tileColumn = 0; tileColumn < tileColumns; ++tileColumn)
            for (int line = 0; line < kTile; ++line) {
                const std::uint8_t* pixels = map.ScanLine(tileRow * kTile + line) + tileColumn * kTile;
                for (int x = 0; x < kTile; x += 2)
                    bytes.push_back(static_cast<std::uint8_t>(16 * C64ToLuma[pixels[x] & 15] + C64ToLuma[pixels[x + 1] & 15]));
            }
    return bytes;
}

// Appends the packed form of bytes: $AD as $AD 1 $AD, four to 256 equal bytes as $AD n v.
void PackTiles(std::span<const std::uint8_t> bytes, std::vector<std::uint8_t>& out)
{
    std::size_t i = 0;
    while (i < bytes.size()) {
        const std::uint8_t value = bytes[i];
        if (value == kEscape) {
            out.insert(out.end(), {kEscape, 1, kEscape});
            ++i;
            continue;
        }
        std::size_t run = 1;
        while (i + run < bytes.size() && run < kLongestRun && bytes[i + run] == value) ++run;
        if (run >= kShortestRun)
            out.insert(out.end(), {kEscape, static_cast<std::uint8_t>(run % kLongestRun), value});
        else
            out.insert(out.end(), run, value);
        i += run;
    }
}

}  // namespace

TGodPic::TGodPic() : m_colours(C64ColourList(LoadDefaultPaletteTable()))
{
    m_picture.SetSize(kPictureWidth, kPictureHeight);
    m_indexMap.SetSize(kPictureWidth, kPictureHeight);
}

void TGodPic::DecodeStream(std::span<const std::uint8_t> bytes)
{
    const auto file = bytes.first(std::min(bytes.size(), kRawLimit));
    int tilesPerRow = 0;
    std::size_t dataOffset = 0;
    std::size_t limit = 0;
    if (HasSignature(file, kPictureSignature)) {
        m_indexMap.SetSize(kPictureWidth, kPictureHeight);
        tilesPerRow = kPictureTilesPerRow;
        dataOffset = kPictureDataOffset;
        limit = kNibbleLimit;
    } else if (HasSignature(file, kClipSignature)) {
        if (file.size() < kClipDataOffset) MarkTruncated();
        tilesPerRow = ByteAt(file, kClipWidthOffset);
        const int height = kTile * ByteAt(file, kClipWidthOffset + 1);
        // Nibbles beyond the clip's last tile would fall below its last line.
        limit = static_cast<std::size_t>(kTile * tilesPerRow) * static_cast<std::size_t>(height);
        if (limit > kNibbleLimit) {
            m_indexMap.SetSize(0, 0);
            limit = 0;
            MarkUnrecognised();
        } else {
            m_indexMap.SetSize(kTile * tilesPerRow, height);
            dataOffset = kClipDataOffset;
        }
    } else {
        m_indexMap.SetSize(0, 0);
        MarkUnrecognised();
    }
    if (limit > 0) {
        TTileWriter writer(m_indexMap, tilesPerRow, limit);
        const std::size_t pixels = static_cast<std::size_t>(m_indexMap.Width()) * m_indexMap.Height();
        if (UnpackTiles(file, dataOffset, writer) < pixels) MarkTruncated();
    }
    m_indexMap.WriteTo(m_picture, m_colours);
}

void TGodPic::SaveToStream(std::vector<std::uint8_t>& stream) const
{
    const int width = m_indexMap.Width();
    const int height = m_indexMap.Height();
    const int tileColumns = width / kTile;
    const int tileRows = height / kTile;
    if (tileColumns > kMaxClipTiles || tileRows > kMaxClipTiles ||
        static_cast<std::size_t>(tileColumns) * tileRows * kPixelsPerTile > kNibbleLimit)
        throw EVelkarError("TGodPic: a GoDot clip holds at most 64000 pixels in at most 255 x 255 tiles, not " +
                           std::to_string(tileColumns) + " x " + std::to_string(tileRows) + " tiles");
    stream.clear();
    if (width == kPictureWidth && height == kPictureHeight) {
        stream.assign(kPictureSignature.begin(), kPictureSignature.end());
    } else {
        stream.assign(kClipSignature.begin(), kClipSignature.end());
        stream.insert(stream.end(), {0, 0, static_cast<std::uint8_t>(tileColumns), static_cast<std::uint8_t>(tileRows)});
    }
    PackTiles(TileBytes(m_indexMap), stream);
    stream.push_back(kEndMark);
}

void RegisterGodPic(TPictureRegistry& registry)
{
    registry.Register<TGodPic>("4bt", "GoDot-Bild");
    registry.Register<TGodPic>("clp", "GoDot-Clip");
}

}  // namespace velkar
