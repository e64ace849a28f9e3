#include "disk/CbmNameText.h"

namespace velkar {
namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";
constexpr unsigned char kFirstPlain = 0x20;
constexpr unsigned char kLastPlain = 0x7E;
constexpr char kNamePadding = static_cast<char>(0xA0);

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
        const auto byte = static_cast<unsigned char>(c);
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
        if (i + 3 >= text.size() || text[i + 1] != 'x') return std::nullopt;
        const auto high = HexValue(text[i + 2]);
        const auto low = HexValue(text[i + 3]);
        if (!high || !low) return std::nullopt;
        name += static_cast<char>(*high * 16 + *low);
        i += 3;
    }
    return name;
}

std::string_view UnpaddedCbmName(std::string_view name)
{
    const std::size_t end = name.find_last_not_of(kNamePadding);
    return end == std::string_view::npos ? std::string_view() : name.substr(0, end + 1);
}

}  // namespace velkar
