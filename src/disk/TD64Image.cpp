#include "disk/TD64Image.h"

#include "core/EVelkarError.h"

#include <algorithm>
#include <fstream>
#include <string>
#include <system_error>

namespace velkar {
std::string NotD64ImageText()
{
    return "not a D64 image: its size is none of " + std::to_string(kD64Tracks35) + ", " +
           std::to_string(kD64Tracks35WithErrors) + ", " + std::to_string(kD64Tracks40) + " and " +
           std::to_string(kD64Tracks40WithErrors) + " bytes";
}

// The size has to match exactly. A result of 0 makes SectorCount 0, so a TSectorChain on such an
// image ends at once.
int D64TracksOfSize(std::size_t size)
{
    switch (size) {
    case kD64Tracks35:
    case kD64Tracks35WithErrors:
        return 35;
    case kD64Tracks40:
    case kD64Tracks40WithErrors:
        return 40;
    default:
        return 0;
    }
}

// Outer tracks hold more sectors: 17 tracks of 21 make 357, 7 of 19 bring it to 490, and 6 of 18
// to 598. Track 18 sector 0 is therefore index 357. Nothing is range-checked here.
int SectorIndex(int track, int sector)
{
    if (track <= 17) return 21 * (track - 1) + sector;
    if (track <= 24) return 357 + 19 * (track - 18) + sector;
    if (track <= 30) return 490 + 18 * (track - 25) + sector;
    return 598 + 17 * (track - 31) + sector;
}

// The copy is capped, but the full size is passed on, so an oversized input is not recognised by
// its shortened length.
TD64Image::TD64Image(std::span<const std::uint8_t> fileBytes)
    : TD64Image(std::vector<std::uint8_t>(fileBytes.begin(),
                                          fileBytes.begin() + static_cast<std::ptrdiff_t>(
                                                                  std::min(fileBytes.size(), kD64MaxReadBytes))),
                fileBytes.size())
{
}

TD64Image::TD64Image(std::vector<std::uint8_t> bytes, std::size_t fileSize)
    : m_bytes(std::move(bytes)), m_tracks(D64TracksOfSize(fileSize))
{
}

TD64Image TD64Image::FromFile(const std::filesystem::path& path)
{
    std::error_code error;
    const auto fileSize = std::filesystem::file_size(path, error);
    std::ifstream in(path, std::ios::binary);
    if (error || !in) throw EFileError("Cannot open file " + path.string());
    std::vector<std::uint8_t> bytes(std::min<std::uintmax_t>(fileSize, kD64MaxReadBytes));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (in.gcount() != static_cast<std::streamsize>(bytes.size())) throw EFileError("Cannot read file " + path.string());
    return TD64Image(std::move(bytes), fileSize);
}

int TD64Image::SectorCount() const
{
    if (m_tracks == 0) return 0;
    // The index of the first sector after the last track equals the count: 683 for 35 tracks, 768
    // for 40.
    return SectorIndex(m_tracks + 1, 0);
}

bool TD64Image::IsValidSector(int track, int sector, bool allowExtraTracks) const
{
    const int lastTrack = allowExtraTracks && Has40Tracks() ? kMaxTrack : kTracksWithout40TrackFlag;
    return Recognised() && sector >= 0 && sector <= kMaxSectorNumber && track >= 1 && track <= lastTrack;
}

bool TD64Image::ReadSector(int track, int sector, TSector& buffer, bool allowExtraTracks) const
{
    // A refused read leaves the buffer untouched. BuildGeosStream relies on this to keep the index
    // as its table.
    if (!IsValidSector(track, sector, allowExtraTracks)) return false;
    const std::size_t offset = static_cast<std::size_t>(SectorIndex(track, sector)) * kSectorSize;
    buffer.fill(0);
    // Bytes beyond the end of the held data read as zero, and the call still succeeds.
    if (offset < m_bytes.size()) {
        const std::size_t available = std::min(kSectorSize, m_bytes.size() - offset);
        std::copy_n(m_bytes.begin() + static_cast<std::ptrdiff_t>(offset), available, buffer.begin());
    }
    return true;
}

TSectorChain::TSectorChain(const TD64Image& image, TSectorLink first, bool allowExtraTracks)
    : m_image(image), m_next(first), m_allowExtraTracks(allowExtraTracks)
{
}

bool TSectorChain::Next(TSector& sector)
{
    if (m_next.track == 0 || m_hops >= m_image.SectorCount()) return false;
    if (!m_image.IsValidSector(m_next.track, m_next.sector, m_allowExtraTracks)) return false;
    const int index = SectorIndex(m_next.track, m_next.sector);
    // A link back to a sector already returned ends the chain, so a loop delivers each sector
    // once.
    if (m_visited.test(static_cast<std::size_t>(index))) return false;
    m_visited.set(static_cast<std::size_t>(index));
    ++m_hops;
    m_image.ReadSector(m_next.track, m_next.sector, sector, m_allowExtraTracks);
    m_next = LinkOf(sector);
    // Describes the sector just returned, so callers must ask AtLinkEnd before the following Next.
    m_atLinkEnd = m_next.track == 0;
    return true;
}

std::span<const std::uint8_t> SectorData(const TSector& sector, bool lastSector)
{
    const std::span<const std::uint8_t> all(sector);
    if (!lastSector) return all.subspan(2);
    // In a last sector this byte is the index of the last used byte, not a count: 255 gives 254
    // data bytes, 2 gives one, and less than 2 gives none. The span points into the caller's
    // sector.
    const std::size_t lastUsed = sector[1];
    return lastUsed < 2 ? all.subspan(2, 0) : all.subspan(2, lastUsed - 1);
}

int BamFreeBlocks(const TD64Image& image)
{
    TSector bam{};
    if (!image.ReadSector(18, 0, bam)) return 0;
    int free = 0;
    for (int track = 1; track <= kTracksWithout40TrackFlag; ++track)
        if (track != 18) free += bam[4 * static_cast<std::size_t>(track)];
    return free;
}

}  // namespace velkar
