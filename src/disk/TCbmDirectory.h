#pragma once

#include "core/TBitmap32.h"
#include "disk/TD64Image.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velkar {

// The columns of the directory list, in their order.
enum class TCbmColumn {
    FileName,
    Type,
    Track,
    Sector,
    Blocks,
    GeosFileType,
    InfoTrack,
    InfoSector,
    Structure,
    DClass,
    AClass,
};
constexpr int kCbmColumnCount = 11;
constexpr std::array<const char*, kCbmColumnCount> kCbmColumnTitles{
    "C64-FILENAME", "TYPE", "T", "S", "BL.", "GFT", "TI", "SI", "S/V", "D-CLASS", "A-CLASS"};

// "T", "S", "BL.", "TI" and "SI" hold numbers; the other columns hold texts.
bool IsNumberColumn(TCbmColumn column);

// A GEOS file's icon from its info block: 24 x 21 pixels, set bits black, clear bits white; and its
// top-left 16 x 16 part for the small icon view.
struct TGeosIcon {
    TBitmap32 large;
    TBitmap32 small;
};
constexpr int kGeosIconWidth = 24;
constexpr int kGeosIconHeight = 21;
constexpr int kGeosSmallIconSize = 16;

// One listed file of the directory: the entry's fields and the text of each list cell.
struct TCbmDirEntry {
    std::string caption;  // the 16 name bytes as stored, 0xA0 padding included
    std::uint8_t fileType = 0;  // the CBM type with the lock bit cleared: 0x81..0x84
    bool locked = false;
    TSectorLink first;          // first data sector (of a GEOS record file: its record index)
    int blocks = 0;
    std::uint8_t geosFileType = 0;  // 0: not a GEOS file
    TSectorLink infoBlock;
    std::uint8_t structure = 0;  // GEOS: 0 sequential, 1 record file; a REL file's record length
    std::string typeText;        // "PRG", ">PRG", ...
    std::string geosTypeText;    // "C64", "APP", ...; empty for unknown types
    std::string structureText;   // "SEQ", "VLIR" or empty
    std::string dClass = "NONE";  // the info block's class name, upper-cased
    std::string aClass = "NONE";  // the info block's parent application class, upper-cased
    // Index into the directory's icon list: 0 the generic C64 icon, n the n-th GEOS icon.
    int imageIndex = 0;

    // The text of one cell, as the list shows it.
    std::string CellText(TCbmColumn column) const;
};

// The directory of a D64 image: the header's fields, the listed files in directory order, and the
// icons of the GEOS files among them.
struct TCbmDirectory {
    std::string diskName;     // header bytes 0x90..0x9F as stored
    std::string diskId;       // 0xA2..0xA6: disk ID and DOS type
    std::string geoDiskType;  // 0xAD..0xBD: the GEOS format text
    std::vector<TCbmDirEntry> entries;
    // icons[i] belongs to imageIndex i + 1.
    std::vector<TGeosIcon> icons;
};

// Lists the image's directory. An image of unrecognised size lists nothing. The directory chain is
// bounded: a looping directory lists each of its sectors once.
TCbmDirectory ReadDirectory(const TD64Image& image);

// The bytes of the listed file whose caption equals name (the last one when several do): a plain
// file's chain data, or a GEOS record file or photo scrap as a GEOS stream. Empty when no file
// matches or its first track is 0.
std::vector<std::uint8_t> ExtractFile(const TD64Image& image, const TCbmDirectory& directory, std::string_view name);
// The same for one entry.
std::vector<std::uint8_t> ExtractEntry(const TD64Image& image, const TCbmDirEntry& entry);

// The entry ExtractFile takes for name: the last whose caption equals it, or nullptr.
const TCbmDirEntry* FindEntry(const TCbmDirectory& directory, std::string_view name);

// The entry a typed name means: the one ExtractFile takes, or else the last whose caption equals
// the name when the 0xA0 padding of both is left out ("PIC" finds "PIC" + 13 x 0xA0).
const TCbmDirEntry* FindEntryByTypedName(const TCbmDirectory& directory, std::string_view name);

// The directory's GEOS text fields are compared and cut as these leading parts.
constexpr std::size_t kStructureTextCompared = 4;
constexpr std::size_t kClassTextCompared = 16;

}  // namespace velkar
