#pragma once

// What the tests of the character, sprite and PETSCII pictures share: decoding a fixture as a file
// of a given extension (these classes read several formats and tell them apart by extension), and
// the real samples, loaded by name when they are there.

#include "FormatTestSupport.h"
#include "core/FileIo.h"
#include "formats/CharacterCells.h"

#include <string>

namespace velkar::test {

template <class TPic>
TPic DecodedAs(const TBytes& bytes, const std::string& extension)
{
    TPic picture;
    picture.SetFileExtension(extension);
    picture.LoadFromStream(bytes);
    return picture;
}

// The message a load raises, or "" when it raises none.
template <class TLoad>
std::string LoadError(TLoad load)
{
    try {
        load();
    } catch (const EVelkarError& error) {
        return error.what();
    }
    return "";
}

template <class TPic>
std::string DecodeError(const TBytes& bytes, const std::string& extension)
{
    return LoadError([&] { DecodedAs<TPic>(bytes, extension); });
}

inline std::string SampleError(const std::string& relative)
{
    return LoadError([&] { LoadSample(relative); });
}

// The bits of a byte as pixels: ink where set, paper where clear, bit 7 first.
inline TBytes BitsAsPixels(std::uint8_t byte, std::uint8_t ink, std::uint8_t paper)
{
    TBytes pixels;
    for (int bit = 7; bit >= 0; --bit) pixels.push_back((byte >> bit) & 1 ? ink : paper);
    return pixels;
}

// The pairs of a multicolour byte as pixels, each pair's colour twice.
inline TBytes PairsAsPixels(std::uint8_t byte, const TGlyphColours& colours)
{
    TBytes pixels;
    for (int shift = 6; shift >= 0; shift -= 2) pixels.insert(pixels.end(), 2, colours[(byte >> shift) & 3]);
    return pixels;
}

inline void PutWord(TBytes& bytes, std::size_t offset, std::uint16_t value)
{
    bytes[offset] = static_cast<std::uint8_t>(value);
    bytes[offset + 1] = static_cast<std::uint8_t>(value >> 8);
}

}  // namespace velkar::test
