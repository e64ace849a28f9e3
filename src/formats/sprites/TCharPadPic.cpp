/*
 * Turns a project file into a picture of its whole map. ReadProject reads the header and works out
 * where the sections start; DecodeStream then walks the map one screen character at a time, finds
 * the map cell and the place within its tile, and asks CharacterOfTile for the code and colour to
 * draw. The drawing relies on ReadProject having matched the sections' total length to the file's.
 * The codes go into m_items in the same order as the cells are drawn.
 */
#include "formats/sprites/TCharPadPic.h"

#include "core/EVelkarError.h"
#include "core/TByteReader.h"
#include "core/TPictureRegistry.h"

#include <optional>
#include <string>

namespace velkar {
namespace {

constexpr std::uint8_t kSupportedVersion = 5;
constexpr std::size_t kHeaderSize = 20;
constexpr std::uint8_t kTileMapFlag = 0x01;
constexpr std::uint8_t kMulticolourFlag = 0x04;
constexpr std::uint8_t kMulticolourCharacter = 0x08;
constexpr std::uint8_t kColourPerTile = 1;
constexpr std::uint8_t kColourPerCharacter = 2;
// A map beyond this is no CharPad screen; the bound keeps the picture's memory in reason.
constexpr std::size_t kMaxPixels = 16 * 1024 * 1024;

// The sections of a project, as offsets into the file.
struct TCharPadProject {
    TGlyphColours colours;  // background, multicolour 1, multicolour 2, character colour
    std::uint8_t colourMethod;
    bool multicolour;
    bool tiled;
    std::size_t characterCount, tileCount, tileWidth, tileHeight, mapWidth, mapHeight;
    std::size_t characters, characterColours, tiles, tileColours, map, end;

    std::size_t TileCells() const { return tileWidth * tileHeight; }
    // Without tiles, method 1 has no colour section, and the characters keep the project's shared
    // colour.
    bool ColourPerTile() const { return tiled && colourMethod == kColourPerTile; }
};

std::optional<TCharPadProject> ReadProject(std::span<const std::uint8_t> file)
{
    // The reads below follow the header's byte order from offset 4 to 19, so their order is part
    // of the format.
    TByteReader header(file, 4);
    TCharPadProject p{};
    for (std::uint8_t& colour : p.colours) colour = header.U8() & 0x0F;
    p.colourMethod = header.U8();
    const std::uint8_t flags = header.U8();
    p.multicolour = (flags & kMulticolourFlag) != 0;
    // The file stores the count less one: 255 means 256, and $FFFF means 65536, which no longer
    // fits 16 bits.
    p.characterCount = header.U16Le() + std::size_t{1};
    p.tileCount = header.U16Le() + std::size_t{1};
    p.tileWidth = header.U8();
    p.tileHeight = header.U8();
    p.mapWidth = header.U16Le();
    p.mapHeight = header.U16Le();
    if (header.Overrun()) return std::nullopt;
    p.tiled = (flags & kTileMapFlag) != 0;
    // An untiled map is handled as one of 1 x 1 tiles, so the same arithmetic serves both kinds;
    // the header's tile sizes are then ignored.
    if (!p.tiled) p.tileCount = p.tileWidth = p.tileHeight = 1;
    p.characters = kHeaderSize;
    p.characterColours = p.characters + 8 * p.characterCount;
    p.tiles = p.characterColours + p.characterCount;
    // A section the file does not have takes no bytes, so the next one starts at the same offset.
    // An untiled 40 x 25 map with 256 characters has its characters at 20, their colours at 2068,
    // tiles, tile colours and map all at 2324, and ends at 4324.
    p.tileColours = p.tiles + (p.tiled ? 2 * p.TileCells() * p.tileCount : 0);
    p.map = p.tileColours + (p.ColourPerTile() ? p.tileCount : 0);
    p.end = p.map + 2 * p.mapWidth * p.mapHeight;
    // With an exact match the last section ends where the file does, so the sections can be read
    // at their offsets.
    if (p.end != file.size() || p.TileCells() == 0) return std::nullopt;
    return p;
}

std::uint16_t Word(std::span<const std::uint8_t> file, std::size_t offset)
{
    return static_cast<std::uint16_t>(ByteAt(file, offset) | (ByteAt(file, offset + 1) << 8));
}

// The character at (column, row) of a tile, and the colour it is drawn in.
struct TPlacedCharacter {
    std::uint16_t code;
    std::uint8_t colour;
};

TPlacedCharacter CharacterOfTile(std::span<const std::uint8_t> file, const TCharPadProject& p, std::size_t tile,
                                 std::size_t cellInTile)
{
    // A tile the project does not have shows a blank cell, as a character it does not have.
    const std::uint16_t code = !p.tiled ? static_cast<std::uint16_t>(tile)
                               : tile < p.tileCount ? Word(file, p.tiles + 2 * (tile * p.TileCells() + cellInTile))
                                                    : std::uint16_t{0xFFFF};
    // The shared colour is the fallback, kept for a tile or character beyond its count. The two
    // overrides cannot both apply, as the method is either 1 or 2.
    std::uint8_t colour = p.colours[3];
    if (p.ColourPerTile() && tile < p.tileCount) colour = ByteAt(file, p.tileColours + tile);
    if (p.colourMethod == kColourPerCharacter && code < p.characterCount) colour = ByteAt(file, p.characterColours + code);
    return {code, static_cast<std::uint8_t>(colour & 0x0F)};
}

}  // namespace

void TCharPadPic::DecodeStream(std::span<const std::uint8_t> bytes)
{
    m_items = {};
    if (bytes.size() >= 4 && bytes[0] == 'C' && bytes[1] == 'T' && bytes[2] == 'M' && bytes[3] != kSupportedVersion)
        throw EVelkarError("unsupported CharPad version " + std::to_string(bytes[3]));
    const auto project = bytes.size() >= 4 && bytes[0] == 'C' ? ReadProject(bytes) : std::nullopt;
    const std::size_t columns = project ? project->mapWidth * project->tileWidth : 0;
    const std::size_t rows = project ? project->mapHeight * project->tileHeight : 0;
    // A character covers 64 pixels, so 512 x 512 of them just pass. The test has to come before
    // the casts to int and the allocations below.
    if (!project || columns == 0 || rows == 0 || columns * rows * 64 > kMaxPixels) {
        ShowUnrecognised();
        return;
    }
    const TCharPadProject& p = *project;
    const TSheetLayout screen{8, 8, static_cast<int>(columns), static_cast<int>(columns * rows)};
    m_indexMap.SetSize(screen.Width(), screen.Height());
    m_items = TItemGrid{screen, "Char", true, std::vector<int>(columns * rows)};
    for (std::size_t cell = 0; cell < columns * rows; ++cell) {
        const std::size_t column = cell % columns, row = cell / columns;
        // With 2 x 2 tiles on a map 20 cells wide, column 5 of row 3 lies in map cell 1 * 20 + 2 =
        // 22, at place 1 * 2 + 1 = 3 of its tile.
        const std::size_t mapCell = (row / p.tileHeight) * p.mapWidth + column / p.tileWidth;
        const std::size_t cellInTile = (row % p.tileHeight) * p.tileWidth + column % p.tileWidth;
        const TPlacedCharacter character = CharacterOfTile(bytes, p, Word(bytes, p.map + 2 * mapCell), cellInTile);
        // Colour 13 has bit 3 set and draws in multicolour with 5 as its own colour; colour 5
        // draws in hires with 5. Hires takes its foreground from the second entry.
        const bool multicolour = p.multicolour && (character.colour & kMulticolourCharacter) != 0;
        const TGlyphColours colours = multicolour
                                          ? TGlyphColours{p.colours[0], p.colours[1], p.colours[2],
                                                          static_cast<std::uint8_t>(character.colour & 0x07)}
                                          : TGlyphColours{p.colours[0], character.colour, 0, 0};
        // A code beyond the set gets an empty glyph, as its offset would lead into the sections
        // after the characters.
        const auto glyph = character.code < p.characterCount
                               ? bytes.subspan(p.characters + 8 * std::size_t{character.code}, 8)
                               : std::span<const std::uint8_t>{};
        DrawGlyph(m_indexMap, screen.Left(int(cell)), screen.Top(int(cell)), glyph, kCharacterShape,
                  multicolour ? TGlyphMode::Multicolour : TGlyphMode::Hires, colours);
        m_items.numbers[cell] = character.code;
    }
    ShowIndexMap();
}

void RegisterCharPadPic(TPictureRegistry& registry)
{
    registry.Register<TCharPadPic>("ctm", "CharPad");
}

}  // namespace velkar
