/*
 * Parses integers, decimal or hexadecimal after a "$", and offers helpers for letter case and
 * surrounding space. TryStrToInt does the parsing and reports bad text as nullopt, which StrToInt
 * turns into EConvertError and StrToIntDef into the fallback. The digit count is limited before
 * any arithmetic, so the 64-bit sums cannot overflow.
 */
#include "core/NumberText.h"

#include "core/EVelkarError.h"

#include <algorithm>
#include <cctype>

namespace velkar {
namespace {

int HexDigitValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<std::int64_t> ParseHexDigits(std::string_view digits)
{
    // Eight digits fill 32 bits exactly; a longer string is refused even if it starts with zeros.
    if (digits.empty() || digits.size() > 8) return std::nullopt;
    std::int64_t value = 0;
    for (char c : digits) {
        const int d = HexDigitValue(c);
        if (d < 0) return std::nullopt;
        value = value * 16 + d;
    }
    return value;
}

std::optional<std::int64_t> ParseDecimalDigits(std::string_view digits)
{
    // Ten digits are enough for the 32-bit range, and the largest, 9999999999, fits easily in 64
    // bits.
    if (digits.empty() || digits.size() > 10) return std::nullopt;
    std::int64_t value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

}  // namespace

std::optional<std::int32_t> TryStrToInt(std::string_view text)
{
    bool negative = false;
    std::string_view rest = text;
    // The sign comes before the "$": "-$10" gives -16, while "$-10" is refused.
    if (!rest.empty() && (rest.front() == '-' || rest.front() == '+')) {
        negative = rest.front() == '-';
        rest.remove_prefix(1);
    }
    if (!rest.empty() && rest.front() == '$') {
        const auto value = ParseHexDigits(rest.substr(1));
        if (!value) return std::nullopt;
        // Hexadecimal text is taken as a bit pattern, so "$FFFFFFFF" gives -1. The negation is
        // done unsigned because negating INT32_MIN as a signed value would overflow.
        const auto pattern = static_cast<std::uint32_t>(*value);
        const auto result = static_cast<std::int32_t>(pattern);
        return negative ? static_cast<std::int32_t>(0u - pattern) : result;
    }
    const auto value = ParseDecimalDigits(rest);
    if (!value) return std::nullopt;
    const std::int64_t signedValue = negative ? -*value : *value;
    // Tested with the sign applied, so "-2147483648" passes and "2147483648" does not.
    if (signedValue < INT32_MIN || signedValue > INT32_MAX) return std::nullopt;
    return static_cast<std::int32_t>(signedValue);
}

std::int32_t StrToInt(std::string_view text)
{
    if (const auto value = TryStrToInt(text)) return *value;
    throw EConvertError("'" + std::string(text) + "' is not a valid integer value");
}

std::int32_t StrToIntDef(std::string_view text, std::int32_t fallback)
{
    return TryStrToInt(text).value_or(fallback);
}

std::string ToLowerAscii(std::string_view text)
{
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return result;
}

std::string TrimAscii(std::string_view text)
{
    // The unsigned char parameter matters: std::isspace is undefined for negative values, which a
    // plain char may hold.
    const auto isSpace = [](unsigned char c) { return std::isspace(c) != 0; };
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && isSpace(static_cast<unsigned char>(text[first]))) ++first;
    while (last > first && isSpace(static_cast<unsigned char>(text[last - 1]))) --last;
    // For text that is all space, first has reached last and the result is empty.
    return std::string(text.substr(first, last - first));
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b)
{
    // The sizes are compared first because std::equal would read past the end of a shorter b.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

}  // namespace velkar
