// Extracting a listed file's bytes from the image.
#include "disk/GeosStream.h"
#include "disk/TCbmDirectory.h"

namespace velkar {
namespace {

// A plain file: the data bytes of each sector of its chain; a PRG keeps its load address in front.
std::vector<std::uint8_t> ReadChainData(const TD64Image& image, TSectorLink first)
{
    std::vector<std::uint8_t> bytes;
    TSectorChain chain(image, first);
    TSector sector{};
    while (chain.Next(sector)) {
        const auto data = SectorData(sector, chain.AtLinkEnd());
        bytes.insert(bytes.end(), data.begin(), data.end());
    }
    return bytes;
}

}  // namespace

std::vector<std::uint8_t> ExtractEntry(const TD64Image& image, const TCbmDirEntry& entry)
{
    if (IsGeosStreamEntry(entry)) return BuildGeosStream(image, entry);
    return ReadChainData(image, entry.first);
}

std::vector<std::uint8_t> ExtractFile(const TD64Image& image, const TCbmDirectory& directory, std::string_view name)
{
    const TCbmDirEntry* entry = FindEntry(directory, name);
    if (entry == nullptr) return {};
    return ExtractEntry(image, *entry);
}

}  // namespace velkar
