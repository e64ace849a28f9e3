#pragma once

#include "disk/TCbmDirectory.h"
#include "disk/TD64Image.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace velkar {

// The GEOS stream: a GEOS document as 254-byte blocks (disk sectors without their link bytes), the
// layout the GEOS picture class reads. Block 0 the directory entry, block 1 the info block (here: the
// record index, with only the class signature bytes of an info block), block 2 the record table of
// 127 (block count, bytes in last block) pairs, the records from block 3 on, each starting on a block.
constexpr std::size_t kGeosBlockSize = 254;
constexpr std::size_t kGeosRecordTableBlock = 2;
constexpr std::size_t kGeosFirstRecordBlock = 3;
// Record data stops at this block: the stream never holds more than blocks 0..600.
constexpr std::size_t kGeosLastBlock = 600;
constexpr std::size_t kGeosRecordPairs = 127;
// The class name's first three characters and its 14th, where the GEOS picture class looks for the
// document's kind (info block offsets 77..79 and 90 in block 1).
constexpr std::size_t kGeosSignatureOffset = 329;
constexpr std::size_t kGeosVersionOffset = 342;

// Whether an entry is extracted as a GEOS stream: a record file, or a photo scrap.
bool IsGeosStreamEntry(const TCbmDirEntry& entry);

// Builds the GEOS stream of a record file or photo scrap: the record index into block 1, the records
// of the record table (pairs whose track is 1..35, each chain bounded) from block 3 on, the table
// converted to block counts into block 2, and the kind signature of the entry's class. The length is
// 254 x (next free block + 1).
std::vector<std::uint8_t> BuildGeosStream(const TD64Image& image, const TCbmDirEntry& entry);

}  // namespace velkar
