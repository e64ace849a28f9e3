/*
 * Builds a 35-track disk image in memory, keeps its block map, sector chains and directory in step
 * as files are added, and turns PC file names into names the directory can hold. The constructor
 * formats the image first, since AddPrg finds room only through the bits set in sector 18/0.
 * AddPrg then checks the limits, chains the data sectors and writes the directory entry last.
 * After formatting, the bitmap and m_freeBlocks change only in Allocate. Nothing frees a sector,
 * so a newly taken one still holds zeros. The name functions at the end use no writer state.
 */
#include "disk/TD64Writer.h"

#include <algorithm>
#include <cstring>
#include <set>

namespace velkar {
namespace {

constexpr int kDirectoryTrack = 18;
constexpr int kTracks = 35;
constexpr int kFileInterleave = 10;
constexpr int kDirectoryInterleave = 3;
// The first two bytes of a sector are the link to the next one.
constexpr std::size_t kDataBytesPerSector = kSectorSize - 2;
constexpr std::size_t kEntrySize = 32;
constexpr int kEntriesPerSector = 8;
constexpr std::uint8_t kPadding = 0xA0;
constexpr std::uint8_t kClosedPrg = 0x82;

// BAM layout of sector 18/0.
constexpr std::size_t kBamEntries = 4;  // 4 bytes a track from here: free count, 3 bitmap bytes
constexpr std::size_t kBamDiskName = 0x90;
constexpr std::size_t kBamDiskId = 0xA2;
constexpr std::size_t kBamDosType = 0xA5;

// The zones add up to 17 * 21 + 7 * 19 + 6 * 18 + 5 * 17 = 683 sectors. Expects a track from 1 to
// 35; others are not rejected.
int SectorsOnTrack(int track)
{
    if (track <= 17) return 21;
    if (track <= 24) return 19;
    if (track <= 30) return 18;
    return 17;
}

void PutPadded(std::uint8_t* target, std::size_t length, std::string_view text)
{
    // The whole field is filled first, so short text ends in $A0; longer text is cut at length.
    std::memset(target, kPadding, length);
    std::memcpy(target, text.data(), std::min(length, text.size()));
}

// The tracks a new file may start on, nearest to the directory first: 17, 19, 16, 20, ...
std::vector<int> TracksOutwards()
{
    std::vector<int> tracks;
    for (int distance = 1; distance < kDirectoryTrack; ++distance) {
        if (kDirectoryTrack - distance >= 1) tracks.push_back(kDirectoryTrack - distance);
        if (kDirectoryTrack + distance <= kTracks) tracks.push_back(kDirectoryTrack + distance);
    }
    return tracks;
}

// The track a file goes on to when its track is full: further from the directory on the same side,
// and from the edge of the lower half over to the upper half and back.
int NextTrackOutwards(int track)
{
    // From 17 the walk runs 16 ... 1, 19 ... 35 and back to 17: all 34 file tracks, never 18.
    if (track < kDirectoryTrack) return track == 1 ? kDirectoryTrack + 1 : track - 1;
    return track == kTracks ? kDirectoryTrack - 1 : track + 1;
}

}  // namespace

int CbmBlocksOf(std::size_t bytes)
{
    // Rounds up: 254 bytes give 507 / 254 = 1, 255 give 508 / 254 = 2, and 0 gives 0, which max
    // raises to 1.
    return static_cast<int>(std::max<std::size_t>(1, (bytes + kDataBytesPerSector - 1) / kDataBytesPerSector));
}

TD64Writer::TD64Writer(std::string_view diskName, std::string_view diskId) : m_image(kD64Tracks35, 0)
{
    std::uint8_t* bam = Sector({kDirectoryTrack, 0});
    // Link to the first directory sector, 18/1.
    bam[0] = kDirectoryTrack;
    bam[1] = 1;
    bam[2] = 'A';
    for (int track = 1; track <= kTracks; ++track) {
        std::uint8_t* entry = bam + kBamEntries * static_cast<std::size_t>(track);
        const int sectors = SectorsOnTrack(track);
        entry[0] = static_cast<std::uint8_t>(sectors);
        // A set bit means free. Bits past the track's last sector stay 0 from the zero fill and so
        // read as taken.
        for (int sector = 0; sector < sectors; ++sector) entry[1 + sector / 8] |= static_cast<std::uint8_t>(1 << (sector % 8));
    }
    // The field is two bytes longer than the name may be, so the gap before the ID becomes $A0
    // too.
    PutPadded(bam + kBamDiskName, kCbmNameLength + 2, diskName.substr(0, kCbmNameLength));
    PutPadded(bam + kBamDiskId, 2, diskId.substr(0, 2));
    bam[kBamDiskId + 2] = kPadding;
    bam[kBamDosType] = '2';
    bam[kBamDosType + 1] = 'A';
    PutPadded(bam + kBamDosType + 2, 4, "");
    // Has to follow the loop above, which marks every sector free.
    Allocate({kDirectoryTrack, 0});
    Allocate({kDirectoryTrack, 1});
    std::uint8_t* directory = Sector({kDirectoryTrack, 1});
    // With the link track left at 0, this marks the last sector of the directory chain.
    directory[1] = 0xFF;
}

std::uint8_t* TD64Writer::Sector(TPlace place)
{
    return m_image.data() + static_cast<std::size_t>(SectorIndex(place.track, place.sector)) * kSectorSize;
}

bool TD64Writer::IsFree(TPlace place) const
{
    // Sector() is not const, so the address is worked out again here.
    const std::uint8_t* entry = m_image.data() + static_cast<std::size_t>(SectorIndex(kDirectoryTrack, 0)) * kSectorSize +
                                kBamEntries * static_cast<std::size_t>(place.track);
    return (entry[1 + place.sector / 8] & (1 << (place.sector % 8))) != 0;
}

// Expects a free place: a second call for the same one would leave the bit clear but lower the
// track's count again. Track 18 is left out of m_freeBlocks, which counts only blocks for files.
void TD64Writer::Allocate(TPlace place)
{
    std::uint8_t* entry = Sector({kDirectoryTrack, 0}) + kBamEntries * static_cast<std::size_t>(place.track);
    entry[1 + place.sector / 8] &= static_cast<std::uint8_t>(~(1 << (place.sector % 8)));
    --entry[0];
    if (place.track != kDirectoryTrack) --m_freeBlocks;
}

TD64Writer::TPlace TD64Writer::FirstSectorOfFile() const
{
    for (const int track : TracksOutwards())
        for (int sector = 0; sector < SectorsOnTrack(track); ++sector)
            if (IsFree({track, sector})) return {track, sector};
    // Track 0 stands for no place. AddPrg does not get this far, as it has checked that a block is
    // free.
    return {};
}

TD64Writer::TPlace TD64Writer::NextSectorOfFile(TPlace previous) const
{
    int track = previous.track;
    // On an empty track 17 (21 sectors) a file runs 0, 10, 20, 9 (30 % 21), 19, ... Where a sector
    // is taken, the loop below tries the following ones, wrapping round.
    int start = (previous.sector + kFileInterleave) % SectorsOnTrack(track);
    for (int tried = 0; tried < kTracks; ++tried) {
        const int sectors = SectorsOnTrack(track);
        for (int step = 0; step < sectors; ++step) {
            const int sector = (start + step) % sectors;
            if (IsFree({track, sector})) return {track, sector};
        }
        track = NextTrackOutwards(track);
        // The interleave counts only within a track; another track is searched from sector 0.
        start = 0;
    }
    return {};
}

bool TD64Writer::Fits(std::size_t bytes) const
{
    return m_entries < static_cast<std::size_t>(kD64MaxDirectoryEntries) && CbmBlocksOf(bytes) <= m_freeBlocks;
}

// Needs fewer than 144 entries, which AddPrg checks: with track 18 full, the search for a free
// sector would not end.
std::uint8_t* TD64Writer::NewDirectoryEntry()
{
    const std::size_t slot = m_entries % kEntriesPerSector;
    if (m_entries > 0 && slot == 0) {
        // The steps of 3 give 4, 7, 10, 13, 16, then 19 % 19 = 0. Sectors 0 and 1 are taken, so
        // the loop below settles on 2.
        TPlace next{kDirectoryTrack, (m_lastDirectorySector.sector + kDirectoryInterleave) % SectorsOnTrack(kDirectoryTrack)};
        while (!IsFree(next)) next.sector = (next.sector + 1) % SectorsOnTrack(kDirectoryTrack);
        Allocate(next);
        std::uint8_t* last = Sector(m_lastDirectorySector);
        last[0] = static_cast<std::uint8_t>(next.track);
        last[1] = static_cast<std::uint8_t>(next.sector);
        std::uint8_t* fresh = Sector(next);
        fresh[0] = 0;
        fresh[1] = 0xFF;
        m_lastDirectorySector = next;
    }
    ++m_entries;
    return Sector(m_lastDirectorySector) + slot * kEntrySize;
}

void TD64Writer::AddPrg(std::string_view name, std::span<const std::uint8_t> bytes)
{
    const int needed = CbmBlocksOf(bytes.size());
    // Both limits are checked before the first write, because nothing below is undone.
    if (m_entries >= static_cast<std::size_t>(kD64MaxDirectoryEntries))
        throw EDiskFull("directory full: " + std::to_string(kD64MaxDirectoryEntries) + " files on the disk");
    if (needed > m_freeBlocks)
        throw EDiskFull("disk full: " + std::to_string(needed) + " blocks needed, " + std::to_string(m_freeBlocks) +
                        " free");

    TPlace place = FirstSectorOfFile();
    const TPlace first = place;
    std::size_t offset = 0;
    for (int block = 0; block < needed; ++block) {
        // Marked as taken before the next place is sought, or the search could return this sector
        // again.
        Allocate(place);
        std::uint8_t* sector = Sector(place);
        const std::size_t count = std::min(kDataBytesPerSector, bytes.size() - offset);
        if (count > 0) std::memcpy(sector + 2, bytes.data() + offset, count);
        offset += count;
        if (block + 1 == needed) {
            sector[0] = 0;
            // The index of the last byte used: of 300 bytes the second sector holds 46, so it gets
            // 47. An empty file gets 1.
            sector[1] = static_cast<std::uint8_t>(1 + count);
        } else {
            // Sought only when another block follows, so a file that takes the last free block
            // does not look for more.
            const TPlace next = NextSectorOfFile(place);
            sector[0] = static_cast<std::uint8_t>(next.track);
            sector[1] = static_cast<std::uint8_t>(next.sector);
            place = next;
        }
    }

    std::uint8_t* entry = NewDirectoryEntry();
    // Bytes 0 and 1 are left alone: in a sector's first entry they are the link to the next
    // directory sector.
    entry[2] = kClosedPrg;
    entry[3] = static_cast<std::uint8_t>(first.track);
    entry[4] = static_cast<std::uint8_t>(first.sector);
    PutPadded(entry + 5, kCbmNameLength, name.substr(0, kCbmNameLength));
    // Low byte first: 664 blocks are stored as $98, $02.
    entry[30] = static_cast<std::uint8_t>(needed & 0xFF);
    entry[31] = static_cast<std::uint8_t>(needed >> 8);
}

namespace {

char PetsciiOf(char c)
{
    if (c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 'A');
    if (c >= 'A' && c <= 'Z') return c;
    if (c >= '0' && c <= '9') return c;
    static constexpr std::string_view kKept = " !#$%&'()+-./;<>@[]";
    return kKept.find(c) != std::string_view::npos ? c : '-';
}

}  // namespace

std::string PetsciiOfText(std::string_view text)
{
    std::string name;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A UTF-8 sequence stands for one character that PETSCII lacks.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
        // The lead byte of such a sequence is not a kept character, so a two-byte accented letter
        // gives a single '-'.
        name += PetsciiOf(text[i]);
    }
    return name;
}

namespace {

// The name of stem and extension in 16 bytes, the stem cut where the whole would not fit.
std::string Joined(std::string stem, const std::string& extension)
{
    // LANDSCAPEPICTURE with .KLA has room for 12 bytes and becomes LANDSCAPEPIC.KLA. An extension
    // of 16 bytes or more leaves no stem and is itself cut below.
    const std::size_t room = kCbmNameLength > extension.size() ? kCbmNameLength - extension.size() : 0;
    if (stem.size() > room) stem.resize(room);
    return (stem + extension).substr(0, kCbmNameLength);
}

struct TNameParts {
    std::string stem;
    std::string extension;  // with its dot, or empty
};

TNameParts SplitName(std::string_view pcFileName)
{
    const std::string name = PetsciiOfText(pcFileName);
    const std::size_t dot = name.rfind('.');
    // A name whose only dot is its first character is all stem.
    if (dot == std::string::npos || dot == 0) return {name, ""};
    return {name.substr(0, dot), name.substr(dot)};
}

}  // namespace

std::string CbmNameOfPcFile(std::string_view pcFileName)
{
    const TNameParts parts = SplitName(pcFileName);
    return Joined(parts.stem, parts.extension);
}

std::vector<std::string> UniqueCbmNames(const std::vector<std::string>& pcFileNames)
{
    std::vector<std::string> names;
    std::set<std::string> taken;
    for (const std::string& file : pcFileNames) {
        const TNameParts parts = SplitName(file);
        // Clashes are looked for after conversion and cutting, so names that differ only in case
        // clash.
        std::string name = Joined(parts.stem, parts.extension);
        for (int number = 2; taken.count(name) != 0; ++number) {
            const std::string suffix = std::to_string(number);
            // What the extension and the number leave for the stem: 11 bytes for .KLA and 2.
            // Cutting the stem before the number is added keeps Joined from cutting the number
            // off.
            const std::size_t room = kCbmNameLength - std::min(kCbmNameLength, parts.extension.size() + suffix.size());
            name = Joined(parts.stem.substr(0, room) + suffix, parts.extension);
        }
        // Numbered names count as taken too: a.kla, A.KLA and a2.kla become A.KLA, A2.KLA and
        // A22.KLA.
        taken.insert(name);
        names.push_back(name);
    }
    return names;
}

}  // namespace velkar
