#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace velkar {

// C64 file names hold any byte (shifted characters, the 0xA0 padding). As plain text outside the
// directory font, the bytes 0x20..0x7E stand for themselves, a backslash as "\\", and every other
// byte as "\xHH" (two hex digits), so a name survives the trip to text and back exactly.
std::string EscapeCbmName(std::string_view name);
// The bytes of an escaped name; nullopt when a backslash starts no valid escape.
std::optional<std::string> UnescapeCbmName(std::string_view text);

// The name without its trailing 0xA0 padding, as one types it.
std::string_view UnpaddedCbmName(std::string_view name);

}  // namespace velkar
