#pragma once

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace velkar {

// A D64 image: the 256-byte sectors of a 1541 floppy, track 1 sector 0 first, tracks of 21, 19, 18
// and 17 sectors (tracks 1-17, 18-24, 25-30, 31-40). The image is recognised by its exact size: 35 or
// 40 tracks, each with or without one error byte per sector after the data (the error bytes are
// ignored). The image is only ever read.
constexpr std::size_t kSectorSize = 256;
constexpr std::size_t kD64Tracks35 = 174848;            // 683 sectors
constexpr std::size_t kD64Tracks35WithErrors = 175531;  // + 683 error bytes
constexpr std::size_t kD64Tracks40 = 196608;            // 768 sectors
constexpr std::size_t kD64Tracks40WithErrors = 197376;  // + 768 error bytes
// No accepted image is longer; bytes beyond this are never read.
constexpr std::size_t kD64MaxReadBytes = 200000;
// Every zone's sector numbers are bounded by one limit: a number beyond a zone's own count simply
// addresses the sectors that follow, as the byte offset formula gives.
constexpr int kMaxSectorNumber = 21;
constexpr int kMaxTrack = 40;
constexpr int kTracksWithout40TrackFlag = 35;
// The highest sector index a valid (track, sector) pair reaches: track 40, sector 21.
constexpr int kMaxSectorIndex = 598 + 17 * 9 + kMaxSectorNumber;

using TSector = std::array<std::uint8_t, kSectorSize>;

// A sector's first two bytes: the next sector of the chain, or track 0 for the last sector, whose
// sector byte is then the index of its last used byte.
struct TSectorLink {
    std::uint8_t track = 0;
    std::uint8_t sector = 0;
};

inline TSectorLink LinkOf(const TSector& sector) { return {sector[0], sector[1]}; }

// The tracks of an image of this file size: 35, 40, or 0 for a size that is no D64 image.
int D64TracksOfSize(std::size_t fileSize);
// What the user is told about a file of any other size: "not a D64 image: its size is none of ...".
std::string NotD64ImageText();

// The sector index of (track, sector) by the zone table; no bound is checked.
int SectorIndex(int track, int sector);

class TD64Image {
public:
    // An empty image: not recognised, every read invalid.
    TD64Image() = default;
    // The image in bytes (a whole file); its size decides whether it is recognised and how many
    // tracks it has. At most the first kD64MaxReadBytes are kept.
    explicit TD64Image(std::span<const std::uint8_t> fileBytes);
    // Reads at most the first kD64MaxReadBytes of the file; raises EFileError naming the file when
    // it cannot be read.
    static TD64Image FromFile(const std::filesystem::path& path);

    bool Recognised() const { return m_tracks != 0; }
    // 35 or 40, 0 when the size was not recognised.
    int Tracks() const { return m_tracks; }
    bool Has40Tracks() const { return m_tracks == 40; }
    // 683 or 768 sectors; 0 when not recognised. The longest chain any file can have.
    int SectorCount() const;

    // Whether (track, sector) may be read: sector 0..21, track 1..35 (1..40 when allowExtraTracks
    // is set and the image has 40 tracks), and the image recognised.
    bool IsValidSector(int track, int sector, bool allowExtraTracks) const;
    // Copies the sector into buffer when the pair is valid; otherwise buffer keeps what it held and
    // false is returned. Bytes beyond the end of the image read as 0.
    bool ReadSector(int track, int sector, TSector& buffer, bool allowExtraTracks = true) const;

private:
    TD64Image(std::vector<std::uint8_t> bytes, std::size_t fileSize);

    std::vector<std::uint8_t> m_bytes;
    int m_tracks = 0;
};

// Walks a sector chain with a bound: a sector is visited once (a link back to a visited sector,
// to an invalid sector, or the image's sector count reached ends the chain as at its last sector).
class TSectorChain {
public:
    TSectorChain(const TD64Image& image, TSectorLink first, bool allowExtraTracks = true);

    // Reads the next sector of the chain into sector; false when the chain has ended.
    bool Next(TSector& sector);
    // Whether the sector last returned was the chain's last one by its own link (track 0). A chain
    // cut by the bound ends on a sector whose link points elsewhere.
    bool AtLinkEnd() const { return m_atLinkEnd; }

private:
    const TD64Image& m_image;
    TSectorLink m_next;
    bool m_allowExtraTracks;
    bool m_atLinkEnd = false;
    int m_hops = 0;
    std::bitset<kMaxSectorIndex + 1> m_visited;
};

// The free blocks the BAM (sector 18/0) records, as "BLOCKS FREE." lists them: the free counts of
// tracks 1 to 35 but the directory track.
int BamFreeBlocks(const TD64Image& image);

// The data bytes a chain sector carries: bytes 2..255, or 2..S of the last sector (S its link's
// sector byte; none when S is below 2).
std::span<const std::uint8_t> SectorData(const TSector& sector, bool lastSector);

}  // namespace velkar
