/*
 * Draws a sprite set as a sheet, 16 sprites to a row. SeuckSet or SpritePadSet, chosen by
 * extension, describes the file as a TSpriteSet. DecodeStream then steps through the sprites and
 * joins the shared colours with the sprite's own, taken from the info byte after its shape. One
 * kind of file states its own sprite count, so the drawing has to cope with sprites that are not
 * there.
 */
#include "formats/sprites/TSpritePic.h"

#include "core/EVelkarError.h"
#include "core/TByteReader.h"
#include "core/TPictureRegistry.h"

#include <optional>
#include <string>

namespace velkar {
namespace {

constexpr int kSpritesPerRow = 16;
constexpr int kSheetGap = 2;
constexpr std::uint8_t kBlack = 0;
constexpr std::uint8_t kWhite = 1;
constexpr std::uint8_t kDarkGrey = 11;
// The shape takes 21 rows of 3 bytes, 0 to 62. In the byte after it the low nibble is the sprite's
// colour and bit 7 the multicolour flag.
constexpr std::size_t kSpriteInfoByte = 63;
constexpr std::uint8_t kMulticolourFlag = 0x80;

// A sprite set as read from its file: where the sprites begin, how many the file says, and the
// colours they share.
struct TSpriteSet {
    std::size_t first;
    int count;
    TGlyphColours shared;  // [0] background, [1] pair 01, [3] pair 11; [2] is each sprite's own
    bool seuck;
};

constexpr std::size_t kSpdHeaderSize = 9;
constexpr std::uint8_t kSpdVersion = 1;
constexpr std::size_t kOldSpdColours = 3;
constexpr std::size_t kSeuckSize = 8130;
constexpr int kSeuckSprites = 127;

bool HasSpdSignature(std::span<const std::uint8_t> file)
{
    return file.size() >= 4 && file[0] == 'S' && file[1] == 'P' && file[2] == 'D';
}

// With no signature to go by, the length and three bytes in the colour range 0 to 15 decide. The
// first test keeps the subtraction from wrapping and rules out a set without sprites.
bool IsOldSpd(std::span<const std::uint8_t> file)
{
    return file.size() > kOldSpdColours && (file.size() - kOldSpdColours) % kSpriteStride == 0 && file[0] <= 15 &&
           file[1] <= 15 && file[2] <= 15;
}

std::optional<TSpriteSet> SpritePadSet(std::span<const std::uint8_t> file)
{
    if (HasSpdSignature(file)) {
        if (file[3] != kSpdVersion) throw EVelkarError("unsupported SpritePad version " + std::to_string(file[3]));
        // Byte 4 holds the count less one, so 0 means 1 sprite and 255 means 256. The signature
        // test vouches for four bytes only, hence ByteAt for the rest.
        return TSpriteSet{kSpdHeaderSize, ByteAt(file, 4) + 1, {ByteAt(file, 6), ByteAt(file, 7), 0, ByteAt(file, 8)},
                          false};
    }
    if (IsOldSpd(file))
        return TSpriteSet{kOldSpdColours, static_cast<int>((file.size() - kOldSpdColours) / kSpriteStride),
                          {file[0], file[1], 0, file[2]}, false};
    return std::nullopt;
}

std::optional<TSpriteSet> SeuckSet(std::span<const std::uint8_t> file)
{
    if (file.size() != kSeuckSize || file[0] != 0x42 || file[1] != 0x00) return std::nullopt;
    return TSpriteSet{2, kSeuckSprites, {kDarkGrey, kBlack, 0, kWhite}, true};
}

// Gaps set the sprites apart from one another: black, or dark grey on a black background.
std::uint8_t GapColour(std::uint8_t background)
{
    // Header colours arrive here unmasked: $F0 counts as black.
    return (background & 0x0F) == kBlack ? kDarkGrey : kBlack;
}

}  // namespace

void TSpritePic::DecodeStream(std::span<const std::uint8_t> bytes)
{
    m_items = {};
    const auto set = FileExtension() == ".a" ? SeuckSet(bytes) : SpritePadSet(bytes);
    if (!set) {
        ShowUnrecognised();
        return;
    }
    if (set->first + std::size_t(set->count) * kSpriteStride > bytes.size()) MarkTruncated();
    const TSheetLayout sheet{kSpriteShape.Width(), kSpriteShape.rows, kSpritesPerRow, set->count, kSheetGap};
    m_indexMap.SetSize(sheet.Width(), sheet.Height());
    // Has to come before the sprites: what they leave uncovered, gaps and unused places in the
    // last row, keeps this colour.
    m_indexMap.Clear(GapColour(set->shared[0]));
    for (int number = 0; number < set->count; ++number) {
        // For a sprite past the end the min gives an empty span instead of an offset out of range.
        const auto sprite = bytes.subspan(std::min(bytes.size(), set->first + kSpriteStride * std::size_t(number)));
        const std::uint8_t info = ByteAt(sprite, kSpriteInfoByte);
        // A copy for this sprite, so that its own colour does not get into the shared ones.
        TGlyphColours colours = set->shared;
        for (std::uint8_t& colour : colours) colour &= 0x0F;
        colours[2] = info & 0x0F;
        const bool multicolour = set->seuck || (info & kMulticolourFlag) != 0;
        // Hires takes its foreground from entry 1, multicolour the sprite's colour from entry 2.
        // Info $85 is thus multicolour with colour 5 for pair 10, and $05 is hires in colour 5.
        if (!multicolour) colours[1] = colours[2];
        DrawGlyph(m_indexMap, sheet.Left(number), sheet.Top(number), sprite, kSpriteShape,
                  multicolour ? TGlyphMode::Multicolour : TGlyphMode::Hires, colours);
    }
    m_items = NumberedItems(sheet, "Sprite", false);
    ShowIndexMap();
}

void RegisterSpritePic(TPictureRegistry& registry)
{
    registry.Register<TSpritePic>("spd", "SpritePad");
    registry.Register<TSpritePic>("a", "SEUCK Sprites");
}

}  // namespace velkar
