/*
 * Draws either a font as a sheet of its characters or a character screen with its own set.
 * DecodeStream chooses by extension: DrawFont gets a TFontLayout from FontLayoutOf and draws the
 * characters in code order, while DrawLogoScreen follows the codes stored in the file. Both return
 * false before they touch the picture when the file does not fit, and DecodeStream then shows it
 * as unrecognised. On success they have filled m_indexMap and m_items, and DecodeStream shows the
 * result.
 */
#include "formats/sprites/TCharsetPic.h"

#include "core/TByteReader.h"
#include "core/TPictureRegistry.h"
#include "formats/fli/FliLayout.h"

namespace velkar {
namespace {

constexpr int kCharactersPerRow = 32;
constexpr std::uint8_t kBlack = 0;
constexpr std::uint8_t kWhite = 1;

// One font layout: where its characters begin, how far apart they are, and how many there are.
struct TFontLayout {
    std::size_t first;
    // May exceed the 8 bytes that are drawn, where a font keeps an extra byte per character.
    std::size_t stride;
    int count;
};

constexpr std::size_t kMin64cSize = 10;
constexpr std::size_t kMax64cSize = 2050;
constexpr std::size_t kSeuckFontSize = 514;
constexpr std::size_t kStarPainterFontSize = 1026;

bool StartsWith(std::span<const std::uint8_t> file, std::uint8_t first, std::uint8_t second)
{
    return ByteAt(file, 0) == first && ByteAt(file, 1) == second && file.size() >= 2;
}

// The file's font layout, or nullopt when the file is not one of the extension's fonts.
std::optional<TFontLayout> FontLayoutOf(std::span<const std::uint8_t> file, const std::string& extension)
{
    // The count is rounded up, so a last character cut short still has its place: 10 bytes give
    // one character, 11 give two, 2050 give 256.
    if (extension == ".64c" && file.size() >= kMin64cSize && file.size() <= kMax64cSize && file[0] == 0)
        return TFontLayout{2, 8, static_cast<int>((file.size() - 2 + 7) / 8)};
    if (extension == ".g" && file.size() == kSeuckFontSize && StartsWith(file, 0x42, 0x00))
        return TFontLayout{2, 8, 64};
    // 113 characters of 9 bytes from offset 3 end at 1020, within the 1026 bytes.
    if (extension == ".zs" && file.size() == kStarPainterFontSize && StartsWith(file, 0xB0, 0xF0))
        return TFontLayout{3, 9, 113};
    return std::nullopt;
}

// Logo Painter 3.
constexpr std::size_t kLogoSize = 4098;
constexpr std::size_t kLogoWithColoursSize = 4174;
constexpr std::uint16_t kLogoLoadAddress = 0x1800;
constexpr std::size_t kLogoCodes = 2;
constexpr std::size_t kLogoCharset = 2050;
constexpr int kLogoColumns = 40;
constexpr int kLogoRows = 50;

// The colour bytes lie in the gap between the codes, which end at 2001, and the set at 2050. Their
// order in the file is not that of the bit pairs: 2046 belongs to pair 11 and so comes last here.
TGlyphColours LogoColours(std::span<const std::uint8_t> file)
{
    if (file.size() != kLogoWithColoursSize) return {kBlack, 10, 2, kWhite};  // black, light red, red, white
    return {static_cast<std::uint8_t>(file[2045] & 0x0F), static_cast<std::uint8_t>(file[2047] & 0x0F),
            static_cast<std::uint8_t>(file[2048] & 0x0F), static_cast<std::uint8_t>(file[2046] & 0x07)};
}

}  // namespace

bool TCharsetPic::DrawFont(std::span<const std::uint8_t> file, const std::string& extension)
{
    const auto font = FontLayoutOf(file, extension);
    if (!font) return false;
    const TSheetLayout sheet{8, 8, kCharactersPerRow, font->count};
    m_indexMap.SetSize(kCharactersPerRow * 8, sheet.Rows() * 8);
    for (int code = 0; code < font->count; ++code) {
        // The span runs to the end of the file, so a cut-off character gets what is left: the
        // second one of an 11-byte font has a single byte.
        const auto glyph = file.subspan(std::min(file.size(), font->first + font->stride * std::size_t(code)));
        DrawGlyph(m_indexMap, sheet.Left(code), sheet.Top(code), glyph, kCharacterShape, TGlyphMode::Hires,
                  {kBlack, kWhite, kBlack, kWhite});
    }
    m_items = NumberedItems(sheet, "Char", true);
    return true;
}

bool TCharsetPic::DrawLogoScreen(std::span<const std::uint8_t> file)
{
    // Either length holds all 2000 codes and the full set up to 4098, so the reads below need no
    // further checks, even for code 255.
    if ((file.size() != kLogoSize && file.size() != kLogoWithColoursSize) || LoadAddressOf(file) != kLogoLoadAddress)
        return false;
    const TSheetLayout screen{8, 8, kLogoColumns, kLogoColumns * kLogoRows};
    const auto charset = file.subspan(kLogoCharset);
    const TGlyphColours colours = LogoColours(file);
    m_indexMap.SetSize(screen.Width(), screen.Height());
    m_items = TItemGrid{screen, "Char", true, {}};
    for (int cell = 0; cell < screen.count; ++cell) {
        const std::uint8_t code = file[kLogoCodes + std::size_t(cell)];
        // Code 3 starts 24 bytes into the set, at file offset 2074.
        DrawGlyph(m_indexMap, screen.Left(cell), screen.Top(cell), charset.subspan(std::size_t{code} * 8),
                  kCharacterShape, TGlyphMode::Multicolour, colours);
        // Appended in cell order, so entry n is the code shown in cell n.
        m_items.numbers.push_back(code);
    }
    return true;
}

void TCharsetPic::DecodeStream(std::span<const std::uint8_t> bytes)
{
    const auto file = bytes;
    // Cleared first, so a file that is refused does not keep the items of an earlier picture.
    m_items = {};
    const bool drawn = FileExtension() == ".lp3" ? DrawLogoScreen(file) : DrawFont(file, FileExtension());
    if (!drawn) {
        ShowUnrecognised();
        return;
    }
    ShowIndexMap();
}

void RegisterCharsetPic(TPictureRegistry& registry)
{
    registry.Register<TCharsetPic>("64c", "8x8 Font");
    registry.Register<TCharsetPic>("g", "SEUCK Font");
    registry.Register<TCharsetPic>("zs", "Star Painter Font");
    registry.Register<TCharsetPic>("lp3", "Logo Painter 3");
}

}  // namespace velkar
