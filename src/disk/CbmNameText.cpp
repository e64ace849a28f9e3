/*
 * Turns raw C64 name bytes into other forms: escaped plain text and back, display codes with a
 * character set, and the name without its trailing padding. EscapeCbmName and UnescapeCbmName are
 * a pair, and what the first writes the second reads back byte for byte. The functions share only
 * constants and keep no state, so they can be called in any order.
 */
#include "disk/CbmNameText.h"

#include <algorithm>

namespace velkar {
namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";
constexpr unsigned char kFirstPlain = 0x20;
constexpr unsigned char kLastPlain = 0x7E;
constexpr char kNamePadding = static_cast<char>(0xA0);

// Small hex digits are accepted too, though EscapeCbmName writes capitals: "\xa0" and "\xA0" both
// give the byte 0xA0.
std::optional<int> HexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return std::nullopt;
}

}  // namespace

std::string EscapeCbmName(std::string_view name)
{
    std::string text;
    for (const char c : name) {
        // A plain char may be signed; without the cast, 0xA0 could be negative and the shift below
        // would index outside the digit table.
        const auto byte = static_cast<unsigned char>(c);
        // Tested before the plain range, because the backslash lies inside it and would otherwise
        // be written single.
        if (c == '\\') {
            text += "\\\\";
        } else if (byte >= kFirstPlain && byte <= kLastPlain) {
            text += c;
        } else {
            text += "\\x";
            text += kHexDigits[byte >> 4];
            text += kHexDigits[byte & 0x0F];
        }
    }
    return text;
}

std::optional<std::string> UnescapeCbmName(std::string_view text)
{
    std::string name;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            name += text[i];
            continue;
        }
        if (i + 1 < text.size() && text[i + 1] == '\\') {
            name += '\\';
            ++i;
            continue;
        }
        // The length test comes first, so the reads up to i + 3 stay inside the text; a cut-off
        // "\x4" gives nullopt.
        if (i + 3 >= text.size() || text[i + 1] != 'x') return std::nullopt;
        const auto high = HexValue(text[i + 2]);
        const auto low = HexValue(text[i + 3]);
        if (!high || !low) return std::nullopt;
        name += static_cast<char>(*high * 16 + *low);
        i += 3;
    }
    return name;
}

TShownCbmName ShownCbmName(std::string_view name, bool geosFile)
{
    constexpr unsigned char kAsciiSmallA = 0x61;
    constexpr unsigned char kAsciiSmallZ = 0x7A;
    constexpr unsigned char kAsciiCapitalA = 0x41;
    constexpr unsigned char kAsciiCapitalZ = 0x5A;
    // In the lower/upper-case set the bytes of ASCII's capitals show small letters, and these
    // bytes show capitals.
    constexpr unsigned char kShiftedCapitalA = 0xC1;
    const auto isAsciiSmall = [&](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte >= kAsciiSmallA && byte <= kAsciiSmallZ;
    };
    TShownCbmName shown;
    if (!geosFile && std::none_of(name.begin(), name.end(), isAsciiSmall)) {
        shown.codes = std::string(name);
        return shown;
    }
    shown.charset = TCbmCharset::LowerUpperCase;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        // Both tests look at the stored byte, so no letter is moved twice: 'a' (0x61) becomes
        // 0x41, and 'A' (0x41) becomes 0xC1.
        if (isAsciiSmall(c))
            shown.codes += static_cast<char>(byte - kAsciiSmallA + kAsciiCapitalA);
        else if (byte >= kAsciiCapitalA && byte <= kAsciiCapitalZ)
            shown.codes += static_cast<char>(byte - kAsciiCapitalA + kShiftedCapitalA);
        else
            shown.codes += c;
    }
    return shown;
}

std::string_view UnpaddedCbmName(std::string_view name)
{
    // Padding inside the name stays. A name of padding alone gives an empty view; any other result
    // points into the caller's bytes.
    const std::size_t end = name.find_last_not_of(kNamePadding);
    return end == std::string_view::npos ? std::string_view() : name.substr(0, end + 1);
}

}  // namespace velkar
