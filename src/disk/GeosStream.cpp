#include "disk/GeosStream.h"

#include <algorithm>
#include <array>
#include <span>
#include <string_view>

namespace velkar {
namespace {

constexpr std::size_t kRecordIndexBlock = 1;
// Records live on the tracks of a 35-track disk; a pair naming any other track is no record.
constexpr int kLastRecordTrack = 35;

struct TClassSignature {
    std::string_view classPrefix;
    std::string_view signature;
    char version;  // 0: none written
};

// In this order; the album versions match the whole 16-character class name.
constexpr std::array<TClassSignature, 5> kClassSignatures{{
    {"PAINT IMAGE", "Pai", 0},
    {"PHOTO ALBUM V1.0", "pho", '1'},
    {"PHOTO ALBUM V2.1", "pho", '2'},
    {"WRITE IMAGE", "Wri", 0},
    {"PHOTO SCRAP", "Pho", 0},
}};

std::string_view ComparedClass(const TCbmDirEntry& entry)
{
    return std::string_view(entry.dClass).substr(0, kClassTextCompared);
}

std::span<std::uint8_t, kGeosBlockSize> Block(std::vector<std::uint8_t>& stream, std::size_t block)
{
    return std::span<std::uint8_t>(stream).subspan(block * kGeosBlockSize).first<kGeosBlockSize>();
}

void WriteSignature(std::vector<std::uint8_t>& stream, const TCbmDirEntry& entry)
{
    const std::string_view dClass = ComparedClass(entry);
    for (const TClassSignature& kind : kClassSignatures) {
        if (!dClass.starts_with(kind.classPrefix)) continue;
        std::copy(kind.signature.begin(), kind.signature.end(),
                  stream.begin() + static_cast<std::ptrdiff_t>(kGeosSignatureOffset));
        if (kind.version != 0) stream[kGeosVersionOffset] = static_cast<std::uint8_t>(kind.version);
    }
}

// Copies one record's chain into the stream from block `next` on and returns the record's converted
// pair: (blocks, bytes in its last block), or (0, 0) when no sector of it can be read. The chain that
// reaches the last block ends there, and `next` stays at the last block.
std::array<std::uint8_t, 2> CopyRecord(const TD64Image& image, TSectorLink first, std::vector<std::uint8_t>& stream,
                                       std::size_t& next)
{
    TSectorChain chain(image, first, false);
    TSector sector{};
    std::size_t blocks = 0;
    std::size_t lastBytes = 0;
    while (chain.Next(sector)) {
        const auto data = SectorData(sector, chain.AtLinkEnd());
        std::copy(data.begin(), data.end(), Block(stream, next).begin());
        ++blocks;
        lastBytes = data.size();
        if (next == kGeosLastBlock) break;
        ++next;
    }
    // The block count is one byte in the table, as GEOS keeps it.
    return {static_cast<std::uint8_t>(blocks), static_cast<std::uint8_t>(lastBytes)};
}

}  // namespace

bool IsGeosStreamEntry(const TCbmDirEntry& entry)
{
    return std::string_view(entry.structureText).substr(0, kStructureTextCompared) == "VLIR" ||
           ComparedClass(entry).starts_with("PHOTO SCRAP");
}

std::vector<std::uint8_t> BuildGeosStream(const TD64Image& image, const TCbmDirEntry& entry)
{
    std::vector<std::uint8_t> stream((kGeosLastBlock + 1) * kGeosBlockSize, 0);

    TSector index{};
    image.ReadSector(entry.first.track, entry.first.sector, index);
    const auto indexData = SectorData(index, false);
    std::copy(indexData.begin(), indexData.end(), Block(stream, kRecordIndexBlock).begin());

    // A record index sector ends its own chain (link track 0), so the read fails and the table is
    // the index itself; a photo scrap's table comes from its second sector.
    TSector tableSector = index;
    const TSectorLink link = LinkOf(index);
    image.ReadSector(link.track, link.sector, tableSector);
    std::array<std::uint8_t, kGeosBlockSize> table{};
    const auto tableData = SectorData(tableSector, false);
    std::copy(tableData.begin(), tableData.end(), table.begin());

    std::size_t next = kGeosFirstRecordBlock;
    for (std::size_t pair = 0; pair < kGeosRecordPairs; ++pair) {
        const TSectorLink record{table[2 * pair], table[2 * pair + 1]};
        if (record.track < 1 || record.track > kLastRecordTrack) continue;
        const auto converted = CopyRecord(image, record, stream, next);
        table[2 * pair] = converted[0];
        table[2 * pair + 1] = converted[1];
    }
    std::copy(table.begin(), table.end(), Block(stream, kGeosRecordTableBlock).begin());
    WriteSignature(stream, entry);
    stream.resize((next + 1) * kGeosBlockSize);
    return stream;
}

}  // namespace velkar
