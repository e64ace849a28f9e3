#include "formats/geos/TGeoPic.h"

#include "core/TByteReader.h"
#include "formats/packing/GeosUnpack.h"

#include <algorithm>
#include <array>

namespace velkar {
namespace {

constexpr std::size_t kBlockSize = 254;
// What a load keeps of the stream; the rest is ignored (and SaveToStream writes this many bytes).
constexpr std::size_t kFileBufferSize = 100000;
// The most bytes of one record that are decoded.
constexpr std::size_t kPackedBufferSize = 50000;
// The most decompressed bytes of an album or geoWrite entry or a photo scrap.
constexpr std::size_t kUnpackedBufferSize = 200000;

constexpr std::size_t kClassNameOffset = 329;  // block 1 + info block byte 77 - 2 link bytes
constexpr std::size_t kClassNameVersionOffset = 342;  // its 14th character: the album's version
constexpr std::size_t kRecordTableOffset = 2 * kBlockSize;
constexpr std::size_t kFirstRecordBlock = 3;
constexpr int kPaintRecords = 45;     // two card rows each: the 720 lines of a page
constexpr int kEntryRecords = 126;    // pairs 0..125
constexpr int kFirstWritePicture = 64;  // geoWrite: text pages below, pictures from here

// A decompressed geoPaint record: two card rows of 80 cards (8 bytes each, top line first), 8
// unused bytes, then the 80 colours of each row.
constexpr int kPaintWidth = 640;
constexpr int kPaintCards = 80;
constexpr int kPaintRecordLines = 16;
constexpr std::size_t kPaintCardRowBytes = 640;
constexpr std::size_t kPaintColourOffset = 1288;
constexpr std::size_t kPaintRecordSize = 1448;

// A photo scrap: width in cards, height in lines (low byte first), then the compacted picture.
constexpr std::size_t kScrapWidthOffset = 508;
constexpr std::size_t kScrapDataOffset = 511;
constexpr std::size_t kEntryDataOffset = 3;  // album and geoWrite entries: the same header

constexpr int kCard = 8;
constexpr std::uint8_t kBlack = 0;
constexpr std::uint8_t kWhite = 1;
constexpr std::uint8_t kBlackOnWhite = 16 * kBlack + kWhite;

struct TGeoRecord {
    int number;
    std::size_t offset;  // of its first byte in the stream
    std::size_t length;
};

// The non-empty records among pairs 0 .. pairs-1 of the record table, in table order.
std::vector<TGeoRecord> NonEmptyRecords(std::span<const std::uint8_t> file, int pairs)
{
    std::vector<TGeoRecord> records;
    std::size_t block = kFirstRecordBlock;
    for (int r = 0; r < pairs; ++r) {
        const std::uint8_t blocks = ByteAt(file, kRecordTableOffset + 2 * r);
        const std::uint8_t lastBytes = ByteAt(file, kRecordTableOffset + 2 * r + 1);
        if (blocks == 0 && (lastBytes == 0 || lastBytes == 255)) continue;
        // A record of no blocks that is not marked empty holds nothing.
        const std::size_t length = blocks == 0 ? 0 : (blocks - 1u) * kBlockSize + lastBytes;
        records.push_back({r, block * kBlockSize, length});
        block += blocks;
    }
    return records;
}

// The record's bytes, at most the packed buffer's size; 0 where the stream holds none.
std::vector<std::uint8_t> RecordBytes(std::span<const std::uint8_t> file, const TGeoRecord& record)
{
    std::vector<std::uint8_t> bytes(std::min(record.length, kPackedBufferSize), 0);
    if (record.offset < file.size()) {
        const std::size_t available = std::min(bytes.size(), file.size() - record.offset);
        std::copy_n(file.begin() + static_cast<std::ptrdiff_t>(record.offset), available, bytes.begin());
    }
    return bytes;
}

// A record's bytes past the end of the stream are missing; the record table's count of the last
// block's bytes in .geo files is one more than the bytes it holds, so one byte may lack.
bool RecordIsCut(const TGeoRecord& record, std::size_t streamSize)
{
    return record.length > 0 && record.offset + record.length > streamSize + 1;
}

struct TCardColours {
    std::uint8_t foreground;
    std::uint8_t background;
};

// High nibble foreground, low nibble background; geoPaint and albums show a colour byte 0 as black
// on white.
TCardColours CardColours(std::uint8_t colour, bool whiteForZero)
{
    if (whiteForZero && colour == 0) return {kBlack, kWhite};
    return {static_cast<std::uint8_t>(colour >> 4), static_cast<std::uint8_t>(colour & 15)};
}

// Eight pixels from bit 7 (leftmost) down; the map is a whole number of cards wide.
void PaintCardLine(TByteMap& map, int x, int y, std::uint8_t bits, TCardColours colours)
{
    std::uint8_t* pixel = map.ScanLine(y) + x;
    for (int bit = 7; bit >= 0; --bit) *pixel++ = (bits >> bit) & 1 ? colours.foreground : colours.background;
}

void PaintGeoPaintRecord(TByteMap& map, std::span<const std::uint8_t> record, int stackIndex)
{
    for (int cardRow = 0; cardRow < 2; ++cardRow)
        for (int card = 0; card < kPaintCards; ++card) {
            const auto colours =
                CardColours(record[kPaintColourOffset + static_cast<std::size_t>(kPaintCards * cardRow + card)], true);
            const std::size_t first = kPaintCardRowBytes * cardRow + static_cast<std::size_t>(kCard * card);
            for (int line = 0; line < kCard; ++line)
                PaintCardLine(map, kCard * card, kPaintRecordLines * stackIndex + kCard * cardRow + line,
                              record[first + line], colours);
        }
}

// A linear bitmap (width / 8 bytes a line, lines top to bottom) with one colour byte per card,
// cards in rows; bytes past either span read as 0.
void PaintLinearBitmap(TByteMap& map, std::span<const std::uint8_t> bitmap, std::span<const std::uint8_t> cardColours,
                       bool whiteForZero)
{
    const std::size_t bytesPerLine = static_cast<std::size_t>(map.Width() / kCard);
    for (int y = 0; y < map.Height(); ++y) {
        const std::size_t line = bytesPerLine * static_cast<std::size_t>(y);
        const std::size_t cardRow = bytesPerLine * static_cast<std::size_t>(y / kCard);
        for (std::size_t card = 0; card < bytesPerLine; ++card)
            PaintCardLine(map, kCard * static_cast<int>(card), y, ByteAt(bitmap, line + card),
                          CardColours(ByteAt(cardColours, cardRow + card), whiteForZero));
    }
}

}  // namespace

TGeoPic::TGeoPic() : m_colours(C64ColourList(LoadDefaultPaletteTable())), m_fileBuffer(kFileBufferSize, 0)
{
    m_picture.SetSize(320, 200);
    m_indexMap.SetSize(320, 200);
}

bool TGeoPic::HoldsScraps() const
{
    return m_kind == kGeoAlbum10Kind || m_kind == kGeoAlbum21Kind || m_kind == kGeoWritePictureKind;
}

void TGeoPic::SaveToStream(std::vector<std::uint8_t>& stream) const
{
    if (GetEmpty()) {
        stream.clear();
        return;
    }
    stream = m_fileBuffer;
}

void TGeoPic::DecodeStream(std::span<const std::uint8_t> bytes)
{
    LoadFileBuffer(bytes);
    m_kindNumber = TKindNumber::None;
    if (m_kind.empty()) DetectKind();
    if (m_kindNumber == TKindNumber::Paint) {
        DecodeGeoPaint();
    } else if (m_kindNumber == TKindNumber::Scrap) {
        DecodePhotoScrap();
    } else if (HoldsScraps()) {
        DecodeEntry();
    } else if (m_kind.empty()) {
        MarkUnrecognised();
    }
}

void TGeoPic::LoadFileBuffer(std::span<const std::uint8_t> bytes)
{
    m_streamSize = std::min(bytes.size(), kFileBufferSize);
    std::fill(m_fileBuffer.begin(), m_fileBuffer.end(), 0);
    std::copy_n(bytes.begin(), m_streamSize, m_fileBuffer.begin());
    if (bytes.size() > kFileBufferSize) MarkTruncated();
}

void TGeoPic::DetectKind()
{
    struct TSignature {
        const char* classStart;
        char version;  // 0: any
        TKindNumber number;
        const char* kind;
    };
    // The patterns exclude one another.
    static constexpr std::array kSignatures{
        TSignature{"Pai", 0, TKindNumber::Paint, kGeoPaintKind},
        TSignature{"pho", '1', TKindNumber::Album10, kGeoAlbum10Kind},
        TSignature{"pho", '2', TKindNumber::Album21, kGeoAlbum21Kind},
        TSignature{"Pho", 0, TKindNumber::Scrap, kGeoScrapKind},
        TSignature{"Wri", 0, TKindNumber::WritePicture, kGeoWritePictureKind},
    };
    const auto className = std::span<const std::uint8_t>(m_fileBuffer).subspan<kClassNameOffset, 3>();
    const char version = static_cast<char>(m_fileBuffer[kClassNameVersionOffset]);
    for (const TSignature& signature : kSignatures) {
        if (!std::equal(className.begin(), className.end(), signature.classStart)) continue;
        if (signature.version != 0 && signature.version != version) continue;
        m_kindNumber = signature.number;
        m_kind = signature.kind;
    }
}

std::size_t TGeoPic::BitmapSize() const
{
    return static_cast<std::size_t>(m_width / kCard) * static_cast<std::size_t>(m_height);
}

bool TGeoPic::SizeFromScrapHeader(std::span<const std::uint8_t> header)
{
    TByteReader reader(header);
    const int width = kCard * reader.U8();
    const int height = reader.U16Le();
    if (SizePicture(width, height)) return true;
    Render();
    return false;
}

bool TGeoPic::SizePicture(int width, int height)
{
    const bool fits = static_cast<std::size_t>(width / kCard) * static_cast<std::size_t>(height) <= kUnpackedBufferSize;
    if (!fits) {
        width = 0;
        height = 0;
        MarkUnrecognised();
    }
    m_width = width;
    m_height = height;
    m_indexMap.SetSize(width, height);
    return fits;
}

void TGeoPic::Render()
{
    m_indexMap.WriteTo(m_picture, m_colours);
}

void TGeoPic::DecodeGeoPaint()
{
    const auto records = NonEmptyRecords(m_fileBuffer, kPaintRecords);
    SizePicture(kPaintWidth, kPaintRecordLines * static_cast<int>(records.size()));
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (RecordIsCut(records[i], m_streamSize)) MarkTruncated();
        const auto packed = RecordBytes(m_fileBuffer, records[i]);
        TUnpackBuffer record(kPaintRecordSize);
        UnpackGeoPaintRecord(packed, 0, packed.size(), record);
        PaintGeoPaintRecord(m_indexMap, record.Bytes(), static_cast<int>(i));
    }
    Render();
}

void TGeoPic::DecodeEntry()
{
    const bool geoWrite = m_kind == kGeoWritePictureKind;
    auto records = NonEmptyRecords(m_fileBuffer, kEntryRecords);
    if (geoWrite)
        std::erase_if(records, [](const TGeoRecord& record) { return record.number < kFirstWritePicture; });
    std::size_t count = records.size();
    // A V2.1 album keeps the names of its entries in its last record.
    if (m_kind == kGeoAlbum21Kind && count > 0) --count;
    m_scrapCount = static_cast<std::uint8_t>(count);

    const std::size_t wanted = m_showFirstScrap ? 1 : m_scrapIndex;
    if (wanted < 1 || wanted > count) return;  // no such entry: the picture stays as it was
    const TGeoRecord& record = records[wanted - 1];
    if (RecordIsCut(record, m_streamSize)) MarkTruncated();
    const auto packed = RecordBytes(m_fileBuffer, record);
    if (!SizeFromScrapHeader(packed)) return;

    // The entry's last byte is not part of its data.
    TUnpackBuffer unpacked(kUnpackedBufferSize);
    UnpackAlbumEntry(packed, kEntryDataOffset, packed.empty() ? 0 : packed.size() - 1, unpacked);
    if (geoWrite) {
        const std::size_t cards = static_cast<std::size_t>(m_width / kCard) * static_cast<std::size_t>((m_height + kCard - 1) / kCard);
        const std::vector<std::uint8_t> blackOnWhite(cards, kBlackOnWhite);
        PaintLinearBitmap(m_indexMap, unpacked.Bytes(), blackOnWhite, true);
    } else {
        // The colours follow the bitmap.
        PaintLinearBitmap(m_indexMap, unpacked.Bytes(), unpacked.Bytes().subspan(BitmapSize()), true);
    }
    Render();
}

void TGeoPic::DecodePhotoScrap()
{
    if (!SizeFromScrapHeader(std::span<const std::uint8_t>(m_fileBuffer).subspan(kScrapWidthOffset))) return;

    TUnpackBuffer unpacked(kUnpackedBufferSize);
    UnpackPhotoScrap(m_fileBuffer, kScrapDataOffset, m_streamSize, unpacked);
    if (unpacked.Position() < BitmapSize()) MarkTruncated();
    // The colours are the last bytes of the data, one a card, and keep a colour byte 0 black on black.
    const std::size_t cards = static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height) / (kCard * kCard);
    const std::size_t colourStart = unpacked.Position() > cards ? unpacked.Position() - cards : 0;
    const auto colours = unpacked.Bytes().subspan(std::min(colourStart, kUnpackedBufferSize));
    PaintLinearBitmap(m_indexMap, unpacked.Bytes(), colours, false);
    Render();
}

void RegisterGeoPic(TPictureRegistry& registry)
{
    registry.Register<TGeoPic>("geo", "Geopaint");
}

}  // namespace velkar
