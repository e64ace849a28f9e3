/*
 * Turns a PostScript text into an index map with a palette of its own, by finding keywords and
 * reading at fixed distances from them. ReadPalette and ReadSize take their characters through
 * Slice, which shortens or empties a read that passes the end of the text. Only when all keywords
 * and both sizes have been found is the map sized, filled by ReadPixels and written to the
 * picture.
 */
#include "formats/other/TEpsPic.h"

#include "core/NumberText.h"
#include "core/TPictureRegistry.h"

#include <optional>
#include <string>
#include <string_view>

namespace velkar {
namespace {

constexpr std::size_t kHeaderLength = 400;  // where the palette, the name and the rotation stand
constexpr std::size_t kFirstColourOffset = 10;
constexpr std::size_t kColourDigits = 6;
constexpr std::size_t kColourStep = 7;
constexpr std::size_t kColourStepAtLineEnd = 10;
constexpr std::size_t kWidthOffset = 9;
constexpr std::size_t kHeightOffset = 13;
constexpr std::size_t kSizeDigits = 3;
constexpr std::size_t kPixelsOffset = 8;

// Up to count characters from position on (fewer at the end of the text, none past it).
std::string_view Slice(std::string_view text, std::size_t position, std::size_t count)
{
    // substr shortens count by itself but throws for a position past the end, hence the test.
    return position < text.size() ? text.substr(position, count) : std::string_view{};
}

// The 16 colours from the "R" of "RGB 15" on, in luminance order: exactly the palette table.
TPaletteTable ReadPalette(std::string_view text, std::size_t keyword)
{
    TPaletteTable palette{};
    std::size_t position = keyword + kFirstColourOffset;
    for (TColour32& colour : palette) {
        // The "$" marks the digits as hexadecimal. FF8000 is split by the shifts below into red
        // 255, green 128 and blue 0.
        const auto rgb = static_cast<std::uint32_t>(StrToInt("$" + std::string(Slice(text, position, kColourDigits))));
        colour = Colour32(static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
                          static_cast<std::uint8_t>(rgb));
        // Both steps count from a colour's first digit: 7 passes the six digits and one separator,
        // 10 passes the digits, the carriage return and three more characters.
        const bool lineEnd = Slice(text, position + kColourDigits, 1) == "\r";
        position += lineEnd ? kColourStepAtLineEnd : kColourStep;
    }
    return palette;
}

std::optional<int> ReadSize(std::string_view text, std::size_t position)
{
    // Trimming lets a size of fewer than three digits be padded with blanks, so " 80" gives 80.
    // Zero is accepted as well; the map then has no pixels and ReadPixels succeeds at once.
    const auto value = TryStrToInt(TrimAscii(Slice(text, position, kSizeDigits)));
    if (!value || *value < 0) return std::nullopt;
    return *value;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Fills map row after row from the digits at position on; false when they end early.
bool ReadPixels(std::string_view text, std::size_t position, TByteMap& map)
{
    std::uint8_t* pixel = map.Bits();
    std::uint8_t* const end = pixel + std::size_t(map.Width()) * std::size_t(map.Height());
    for (; pixel != end && position < text.size(); ++position) {
        const char c = text[position];
        if (c == '\r' || c == '\n') continue;
        const int value = HexDigit(c);
        // Any character that is neither a digit nor a line break ends the pixel data, even in the
        // middle of a row.
        if (value < 0) break;
        *pixel++ = static_cast<std::uint8_t>(value);
    }
    // The loop stops at the last pixel, so text that follows it has no effect on the result.
    return pixel == end;
}

}  // namespace

void TEpsPic::DecodeStream(std::span<const std::uint8_t> bytes)
{
    const auto file = TakeRawBytes(bytes);
    const std::string_view text(reinterpret_cast<const char*>(file.data()), file.size());
    const std::string_view header = text.substr(0, kHeaderLength);
    const std::size_t paletteAt = header.find("RGB 15");
    // The keyword must stand in the header, but the colours may run on beyond it, so the whole
    // text is passed. The position fits both, as the header starts at the text's first byte.
    const std::optional<TPaletteTable> palette =
        paletteAt != std::string_view::npos ? std::optional(ReadPalette(text, paletteAt)) : std::nullopt;
    const std::size_t box = text.find("Box:");
    const std::size_t pixels = text.find("urce");
    std::optional<int> width, height;
    if (box != std::string_view::npos) {
        width = ReadSize(text, box + kWidthOffset);
        height = ReadSize(text, box + kHeightOffset);
    }
    if (!palette || header.find("GoDot") == std::string_view::npos || !width || !height ||
        pixels == std::string_view::npos) {
        MarkUnrecognised();
        ShowNothing();
        return;
    }
    // This must come before SetSize, because ReadPixels breaks the digits into rows by the map's
    // width. A box of 200 by 320 becomes a map 320 wide and 200 high.
    if (header.find("270 rot") != std::string_view::npos) std::swap(width, height);
    m_indexMap.SetSize(*width, *height);
    if (!ReadPixels(text, pixels + kPixelsOffset, m_indexMap)) MarkTruncated();
    m_indexMap.WriteTo(m_picture, C64ColourList(*palette));
}

void RegisterEpsPic(TPictureRegistry& registry)
{
    registry.Register<TEpsPic>("eps", "EPS (GoDot-Version)");
}

}  // namespace velkar
