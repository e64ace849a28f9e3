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

// The C64's two character sets: upper case with graphics (the one it starts in), and lower/upper
// case, where the bytes of the first set's capitals show small letters and those of some of its
// graphics show capitals.
enum class TCbmCharset { UpperCaseGraphics, LowerUpperCase };

// A name as it is to be shown: the character set and the name's bytes in that set's numbering.
struct TShownCbmName {
    TCbmCharset charset = TCbmCharset::UpperCaseGraphics;
    std::string codes;
};

// GEOS stores its file names in ASCII, and so do PC tools; the bytes of ASCII's small letters
// (0x61..0x7A) are no key a C64 types. The names of GEOS files, and every name holding such bytes,
// are shown in the lower/upper-case set with each ASCII letter in its own case; any other name is
// shown as stored, in the upper-case set.
TShownCbmName ShownCbmName(std::string_view name, bool geosFile);

}  // namespace velkar
