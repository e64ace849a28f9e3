#pragma once

#include "core/EVelkarError.h"
#include "disk/TD64Image.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velkar {

// A file does not fit on the disk (or in its directory): the message says how much it needs.
class EDiskFull : public EVelkarError {
public:
    explicit EDiskFull(const std::string& message) : EVelkarError(message) {}
};

// The blocks a formatted 35-track disk offers to files: 683 sectors less the 19 of the directory
// track, which "BLOCKS FREE." never counts.
constexpr int kD64FreeBlocks = 664;
// Track 18 holds the BAM in sector 0 and up to 18 directory sectors of 8 entries each.
constexpr int kD64MaxDirectoryEntries = 144;
constexpr std::size_t kCbmNameLength = 16;

// The blocks a file of this many bytes takes: 254 data bytes a sector, and one sector even for an
// empty file.
int CbmBlocksOf(std::size_t bytes);

// Writes a new 35-track D64 image as a 1541 lays it out when it formats a disk and saves files to
// it: the BAM and the directory on track 18 (directory sectors 1, 4, 7, ... with the interleave of
// 3), every file's sectors placed outwards from the directory track with the interleave of 10, the
// directory in the order the files were written. Names and the header are PETSCII bytes.
class TD64Writer {
public:
    // The header line: the disk name (at most 16 bytes) and its two-byte ID.
    TD64Writer(std::string_view diskName, std::string_view diskId);

    int FreeBlocks() const { return m_freeBlocks; }
    int FileCount() const { return static_cast<int>(m_entries); }
    // Whether a file of this many bytes still fits (blocks and a directory entry).
    bool Fits(std::size_t bytes) const;

    // Stores bytes as a closed PRG named name (at most 16 bytes, padded with $A0). Raises EDiskFull
    // ("disk full: N blocks needed, M free", or "directory full: ...") and leaves the image as it
    // was when the file does not fit.
    void AddPrg(std::string_view name, std::span<const std::uint8_t> bytes);

    // The image: 174,848 bytes.
    const std::vector<std::uint8_t>& Image() const { return m_image; }

private:
    struct TPlace {
        int track = 0;
        int sector = 0;
    };

    std::uint8_t* Sector(TPlace place);
    bool IsFree(TPlace place) const;
    void Allocate(TPlace place);
    TPlace FirstSectorOfFile() const;
    TPlace NextSectorOfFile(TPlace previous) const;
    std::uint8_t* NewDirectoryEntry();

    std::vector<std::uint8_t> m_image;
    int m_freeBlocks = kD64FreeBlocks;
    std::size_t m_entries = 0;
    TPlace m_lastDirectorySector{18, 1};
};

// Text typed on a PC in the bytes a C64 shows for it: letters of either case as the C64's
// unshifted letters (the capitals it shows and types after power-on), digits, the space and the
// punctuation both share; every other character, and those the drive reads as wildcards or
// separators in a LOAD name (* ? , : = and the quote), becomes '-'.
std::string PetsciiOfText(std::string_view text);

// The PETSCII name a PC file is stored under: its file name in PetsciiOfText, at most 16 bytes (a
// long name keeps its extension and loses the end of its stem).
std::string CbmNameOfPcFile(std::string_view pcFileName);

// Names for a list of PC files, each its CbmNameOfPcFile, a clash numbered ("NAME2.KLA",
// "NAME3.KLA", the stem shortened where 16 bytes would be passed).
std::vector<std::string> UniqueCbmNames(const std::vector<std::string>& pcFileNames);

}  // namespace velkar
