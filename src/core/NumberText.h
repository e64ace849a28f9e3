#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velkar {

// The integer forms the settings file uses: decimal with an optional sign, or hexadecimal with a
// leading "$" (up to eight digits, taken as a 32-bit pattern, so "$FFFFFFFF" is -1).
// Nothing else: no spaces, no "0x", no trailing characters.
std::optional<std::int32_t> TryStrToInt(std::string_view text);

// As TryStrToInt, raising EConvertError "'TEXT' is not a valid integer value" on failure.
std::int32_t StrToInt(std::string_view text);

std::int32_t StrToIntDef(std::string_view text, std::int32_t fallback);

std::string ToLowerAscii(std::string_view text);
std::string TrimAscii(std::string_view text);
bool EqualsIgnoreCase(std::string_view a, std::string_view b);

}  // namespace velkar
