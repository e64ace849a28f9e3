#include "disk/TCbmDirectory.h"

#include "disk/CbmNameText.h"

#include <algorithm>
#include <span>

namespace velkar {
namespace {

// The header sector, track 18 sector 0: the link to the first directory sector, then the disk's
// name, ID and the GEOS format text.
constexpr int kHeaderTrack = 18;
constexpr int kHeaderSector = 0;
constexpr std::size_t kDiskNameOffset = 0x90;
constexpr std::size_t kDiskNameSize = 16;
constexpr std::size_t kDiskIdOffset = 0xA2;
constexpr std::size_t kDiskIdSize = 5;
constexpr std::size_t kGeoDiskTypeOffset = 0xAD;
constexpr std::size_t kGeoDiskTypeSize = 17;

// A directory sector holds 8 entries of 32 bytes; the first two bytes of the first entry are the
// sector's link.
constexpr std::size_t kEntrySize = 32;
constexpr std::size_t kEntriesPerSector = 8;
constexpr std::size_t kTypeOffset = 2;
constexpr std::size_t kFirstTrackOffset = 3;
constexpr std::size_t kNameOffset = 5;
constexpr std::size_t kNameSize = 16;
constexpr std::size_t kInfoTrackOffset = 21;
constexpr std::size_t kStructureOffset = 23;
constexpr std::size_t kGeosTypeOffset = 24;
constexpr std::size_t kBlocksOffset = 30;

// CBM file types: bit 7 closed, bit 6 locked, the low bits SEQ, PRG, USR, REL (0 is DEL).
constexpr std::uint8_t kLockedFirst = 0xC0;
constexpr std::uint8_t kLockedLast = 0xC4;
constexpr std::uint8_t kLockBit = 0x40;
constexpr std::uint8_t kListedFirst = 0x81;
constexpr std::uint8_t kListedLast = 0x84;
constexpr std::array<const char*, 4> kCbmTypeNames{"SEQ", "PRG", "USR", "REL"};

constexpr std::array<const char*, 16> kGeosTypeNames{"C64", "BAS", "ASS", "DAT", "SYS", "DAC", "APP", "DOC",
                                                     "FNT", "PRT", "INP", "DRV", "RUN", "TMP", "AUT", "128"};

// The GEOS info block: the icon (3 bytes per line, bit 7 leftmost), the file's class name and the
// class of the application that made it, each as a zero-terminated text in a 17-byte field.
constexpr std::size_t kIconOffset = 5;
constexpr std::size_t kIconBytesPerLine = 3;
constexpr std::size_t kClassNameOffset = 0x4D;
constexpr std::size_t kParentClassOffset = 0x75;
constexpr std::size_t kClassFieldSize = 17;

constexpr TColour32 kIconInk = 0xFF000000u;
constexpr TColour32 kIconPaper = 0xFFFFFFFFu;

std::string BytesText(std::span<const std::uint8_t> bytes) { return std::string(bytes.begin(), bytes.end()); }

std::string UpperAscii(std::string text)
{
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// A zero-terminated text field, upper-cased.
std::string ClassText(std::span<const std::uint8_t> field)
{
    const auto end = std::find(field.begin(), field.end(), std::uint8_t{0});
    return UpperAscii(std::string(field.begin(), end));
}

std::string StructureText(std::uint8_t structure)
{
    switch (structure) {
    case 0:
        return "SEQ";
    case 1:
        return "VLIR";
    default:
        return "";
    }
}

TGeosIcon DrawIcon(const TSector& infoBlock)
{
    TGeosIcon icon{TBitmap32(kGeosIconWidth, kGeosIconHeight), TBitmap32(kGeosSmallIconSize, kGeosSmallIconSize)};
    for (int y = 0; y < kGeosIconHeight; ++y)
        for (int x = 0; x < kGeosIconWidth; ++x) {
            const std::uint8_t bits = infoBlock[kIconOffset + static_cast<std::size_t>(y) * kIconBytesPerLine +
                                                static_cast<std::size_t>(x / 8)];
            const TColour32 colour = (bits & (0x80 >> (x % 8))) != 0 ? kIconInk : kIconPaper;
            icon.large.SetPixel(x, y, colour);
            if (x < kGeosSmallIconSize && y < kGeosSmallIconSize) icon.small.SetPixel(x, y, colour);
        }
    return icon;
}

// Fills the GEOS columns and the icon from the entry's info block; an info block that cannot be
// read leaves the entry as a plain file shows it.
void ReadInfoBlock(const TD64Image& image, TCbmDirEntry& entry, TCbmDirectory& directory)
{
    TSector info{};
    if (!image.ReadSector(entry.infoBlock.track, entry.infoBlock.sector, info)) return;
    const std::span<const std::uint8_t> block(info);
    entry.dClass = ClassText(block.subspan(kClassNameOffset, kClassFieldSize));
    entry.aClass = ClassText(block.subspan(kParentClassOffset, kClassFieldSize));
    directory.icons.push_back(DrawIcon(info));
    entry.imageIndex = static_cast<int>(directory.icons.size());
}

std::optional<TCbmDirEntry> ParseEntry(std::span<const std::uint8_t, kEntrySize> bytes)
{
    std::uint8_t type = bytes[kTypeOffset];
    const bool locked = type >= kLockedFirst && type <= kLockedLast;
    if (locked) type = static_cast<std::uint8_t>(type & ~kLockBit);
    if (type < kListedFirst || type > kListedLast) return std::nullopt;

    TCbmDirEntry entry;
    entry.caption = BytesText(bytes.subspan<kNameOffset, kNameSize>());
    entry.fileType = type;
    entry.locked = locked;
    entry.first = {bytes[kFirstTrackOffset], bytes[kFirstTrackOffset + 1]};
    entry.infoBlock = {bytes[kInfoTrackOffset], bytes[kInfoTrackOffset + 1]};
    entry.structure = bytes[kStructureOffset];
    entry.geosFileType = bytes[kGeosTypeOffset];
    entry.blocks = bytes[kBlocksOffset] | (bytes[kBlocksOffset + 1] << 8);
    entry.typeText = std::string(locked ? ">" : "") + kCbmTypeNames[type - kListedFirst];
    entry.geosTypeText = entry.geosFileType < kGeosTypeNames.size() ? kGeosTypeNames[entry.geosFileType] : "";
    entry.structureText = StructureText(entry.structure);
    return entry;
}

// The entries a directory sector holds: all eight, or in the chain's last sector only those that
// start below its link's sector byte. A last-used-byte index below 2 points into the link itself and
// says nothing: some disk tools leave 00 00 in the last directory sector, whose entries the drive
// still lists, so such a sector is read whole.
std::size_t EntriesInSector(const TSector& sector)
{
    const TSectorLink link = LinkOf(sector);
    if (link.track != 0 || link.sector < 2) return kEntriesPerSector;
    return std::min<std::size_t>(kEntriesPerSector, (link.sector + kEntrySize - 1) / kEntrySize);
}

}  // namespace

bool IsNumberColumn(TCbmColumn column)
{
    return column == TCbmColumn::Track || column == TCbmColumn::Sector || column == TCbmColumn::Blocks ||
           column == TCbmColumn::InfoTrack || column == TCbmColumn::InfoSector;
}

std::string TCbmDirEntry::CellText(TCbmColumn column) const
{
    switch (column) {
    case TCbmColumn::FileName:
        return caption;
    case TCbmColumn::Type:
        return typeText;
    case TCbmColumn::Track:
        return std::to_string(first.track);
    case TCbmColumn::Sector:
        return std::to_string(first.sector);
    case TCbmColumn::Blocks:
        return std::to_string(blocks);
    case TCbmColumn::GeosFileType:
        return geosTypeText;
    case TCbmColumn::InfoTrack:
        return std::to_string(infoBlock.track);
    case TCbmColumn::InfoSector:
        return std::to_string(infoBlock.sector);
    case TCbmColumn::Structure:
        return structureText;
    case TCbmColumn::DClass:
        return dClass;
    case TCbmColumn::AClass:
        return aClass;
    }
    return "";
}

TCbmDirectory ReadDirectory(const TD64Image& image)
{
    TCbmDirectory directory;
    TSector header{};
    if (!image.ReadSector(kHeaderTrack, kHeaderSector, header)) return directory;
    const std::span<const std::uint8_t> headerBytes(header);
    directory.diskName = BytesText(headerBytes.subspan(kDiskNameOffset, kDiskNameSize));
    directory.diskId = BytesText(headerBytes.subspan(kDiskIdOffset, kDiskIdSize));
    directory.geoDiskType = BytesText(headerBytes.subspan(kGeoDiskTypeOffset, kGeoDiskTypeSize));

    TSectorChain chain(image, LinkOf(header));
    TSector sector{};
    while (chain.Next(sector)) {
        const std::size_t count = EntriesInSector(sector);
        for (std::size_t k = 0; k < count; ++k) {
            const auto bytes = std::span<const std::uint8_t>(sector).subspan(k * kEntrySize).first<kEntrySize>();
            auto entry = ParseEntry(bytes);
            if (!entry) continue;
            if (entry->geosFileType != 0) ReadInfoBlock(image, *entry, directory);
            directory.entries.push_back(std::move(*entry));
        }
    }
    return directory;
}

const TCbmDirEntry* FindEntry(const TCbmDirectory& directory, std::string_view name)
{
    const auto found = std::find_if(directory.entries.rbegin(), directory.entries.rend(),
                                    [&](const TCbmDirEntry& entry) { return entry.caption == name; });
    return found == directory.entries.rend() ? nullptr : &*found;
}

const TCbmDirEntry* FindEntryByTypedName(const TCbmDirectory& directory, std::string_view name)
{
    if (const TCbmDirEntry* exact = FindEntry(directory, name)) return exact;
    const std::string_view typed = UnpaddedCbmName(name);
    const auto found = std::find_if(directory.entries.rbegin(), directory.entries.rend(), [&](const TCbmDirEntry& entry) {
        return UnpaddedCbmName(entry.caption) == typed;
    });
    return found == directory.entries.rend() ? nullptr : &*found;
}

}  // namespace velkar
