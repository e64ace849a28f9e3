#pragma once

// The C64's character ROM, built at compile time from the glyph data the program's fonts are made of:
// the upper-case/graphics set and the lower/upper-case set, 256 characters of 8 bytes each, indexed
// by screen code (the byte in screen RAM, not the PETSCII code typed). Codes $80-$FF are the
// reversed copies of $00-$7F, as the ROM holds them.

#include <array>
#include <cstdint>
#include <span>

namespace velkar {

enum class TCharacterSet : std::uint8_t {
    UpperCaseGraphics,  // the set the C64 starts with
    LowerUpperCase,     // the set Commodore + Shift switches to
};

constexpr std::size_t kCharacterSetSize = 256 * 8;

extern const std::array<std::uint8_t, 2 * kCharacterSetSize> kCharacterRom;

// The 2048 bytes of one set.
inline std::span<const std::uint8_t, kCharacterSetSize> CharacterSetRom(TCharacterSet set)
{
    return std::span<const std::uint8_t, kCharacterSetSize>(kCharacterRom.data() +
                                                             static_cast<std::size_t>(set) * kCharacterSetSize,
                                                             kCharacterSetSize);
}

}  // namespace velkar
