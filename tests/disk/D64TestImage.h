#pragma once

// A tiny D64 image builder for the tests: sectors are edited in place, chains and directory
// entries are written as a 1541 writes them.
#include "disk/TD64Image.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace velkar::test {

constexpr std::uint8_t kDel = 0x80, kSeq = 0x81, kPrg = 0x82, kUsr = 0x83, kRel = 0x84;

struct TEntrySpec {
    std::string name;
    std::uint8_t type = kPrg;
    TSectorLink first{};
    int blocks = 1;
    TSectorLink info{};
    std::uint8_t structure = 0;
    std::uint8_t geosType = 0;
};

class TD64Builder {
public:
    explicit TD64Builder(std::size_t size = kD64Tracks35) : m_bytes(size, 0)
    {
        SetHeader("TEST DISK", "AB 2A");
        SetLink({18, 1}, {0, 0xFF});
    }

    std::span<std::uint8_t, kSectorSize> Sector(int track, int sector)
    {
        const int index = SectorIndex(track, sector);
        if (track < 1 || index < 0 || (static_cast<std::size_t>(index) + 1) * kSectorSize > m_bytes.size())
            throw std::out_of_range("test image: no sector " + std::to_string(track) + "," + std::to_string(sector));
        return std::span<std::uint8_t>(m_bytes).subspan(static_cast<std::size_t>(index) * kSectorSize).first<kSectorSize>();
    }

    void SetHeader(const std::string& name, const std::string& id, TSectorLink firstDirectory = {18, 1})
    {
        auto header = Sector(18, 0);
        SetLink({18, 0}, firstDirectory);
        header[2] = 'A';
        WritePadded(header.subspan(0x90, 16), name);
        std::copy(id.begin(), id.end(), header.begin() + 0xA2);
    }

    void SetLink(TSectorLink at, TSectorLink next)
    {
        auto sector = Sector(at.track, at.sector);
        sector[0] = next.track;
        sector[1] = next.sector;
    }

    void SetEntry(TSectorLink directorySector, int k, const TEntrySpec& spec)
    {
        auto entry = Sector(directorySector.track, directorySector.sector).subspan(static_cast<std::size_t>(32 * k), 32);
        entry[2] = spec.type;
        entry[3] = spec.first.track;
        entry[4] = spec.first.sector;
        WritePadded(entry.subspan(5, 16), spec.name);
        entry[21] = spec.info.track;
        entry[22] = spec.info.sector;
        entry[23] = spec.structure;
        entry[24] = spec.geosType;
        entry[30] = static_cast<std::uint8_t>(spec.blocks & 0xFF);
        entry[31] = static_cast<std::uint8_t>(spec.blocks >> 8);
    }

    // Spreads data over the given sectors, 254 bytes each, linking them; the last one gets link
    // track 0 and the index of its last used byte.
    void WriteChain(const std::vector<TSectorLink>& sectors, std::span<const std::uint8_t> data)
    {
        for (std::size_t i = 0; i < sectors.size(); ++i) {
            auto sector = Sector(sectors[i].track, sectors[i].sector);
            const std::size_t start = i * 254;
            const std::size_t count = std::min<std::size_t>(254, data.size() > start ? data.size() - start : 0);
            std::copy_n(data.begin() + static_cast<std::ptrdiff_t>(start), count, sector.begin() + 2);
            if (i + 1 < sectors.size()) {
                sector[0] = sectors[i + 1].track;
                sector[1] = sectors[i + 1].sector;
            } else {
                sector[0] = 0;
                sector[1] = static_cast<std::uint8_t>(count + 1);
            }
        }
    }

    // A GEOS info block: link 00 FF, the icon header, an icon of 63 equal bytes, the class name and
    // the parent application's class.
    void WriteInfoBlock(TSectorLink at, const std::string& className, const std::string& parentClass,
                        std::uint8_t iconByte = 0xF0)
    {
        auto block = Sector(at.track, at.sector);
        block[0] = 0;
        block[1] = 0xFF;
        block[2] = 3;
        block[3] = 21;
        block[4] = 0xBF;
        std::fill_n(block.begin() + 5, 63, iconByte);
        std::copy(className.begin(), className.end(), block.begin() + 0x4D);
        std::copy(parentClass.begin(), parentClass.end(), block.begin() + 0x75);
    }

    // A GEOS record file: the record index at `index` (link 00 FF), one pair per record chain.
    void WriteRecordIndex(TSectorLink index, const std::vector<TSectorLink>& records)
    {
        auto sector = Sector(index.track, index.sector);
        sector[0] = 0;
        sector[1] = 0xFF;
        for (std::size_t r = 0; r < records.size(); ++r) {
            sector[2 + 2 * r] = records[r].track;
            sector[3 + 2 * r] = records[r].sector;
        }
    }

    const std::vector<std::uint8_t>& Bytes() const { return m_bytes; }
    TD64Image Image() const { return TD64Image(m_bytes); }

private:
    static void WritePadded(std::span<std::uint8_t> field, const std::string& text)
    {
        std::fill(field.begin(), field.end(), std::uint8_t{0xA0});
        std::copy_n(text.begin(), std::min(text.size(), field.size()), field.begin());
    }

    std::vector<std::uint8_t> m_bytes;
};

// The 16 name bytes of a caption as a directory stores it.
inline std::string Padded(const std::string& name)
{
    std::string caption = name;
    caption.resize(16, static_cast<char>(0xA0));
    return caption;
}

inline std::vector<std::uint8_t> Pattern(std::size_t size, std::uint8_t seed = 1)
{
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(seed + i * 7);
    return bytes;
}

}  // namespace velkar::test
