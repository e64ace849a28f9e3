#pragma once

// Fixtures for the FLI-family tests: memory images built in code, the packer's escape runs, and the
// shipped palette for the picture objects.

#include "TestSupport.h"
#include "core/TGraphic.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <span>
#include <vector>

namespace velkar::test {

using TBytes = std::vector<std::uint8_t>;

// Picture objects read their palette from the settings file when they are created.
class TFliFormatTest : public ::testing::Test {
private:
    TScopedSettingsFile m_settings{ReadTextFile(ShippedSettingsFile())};
};

inline TBytes ReadBytes(const std::filesystem::path& path)
{
    const std::string text = ReadTextFile(path);
    return TBytes(text.begin(), text.end());
}

// A file: the load address, low byte first, then the memory image.
inline TBytes WithLoadAddress(std::uint16_t loadAddress, const TBytes& memory)
{
    TBytes file{static_cast<std::uint8_t>(loadAddress & 0xFF), static_cast<std::uint8_t>(loadAddress >> 8)};
    file.insert(file.end(), memory.begin(), memory.end());
    return file;
}

// Appends value count times in the packers' form: $FF, count, value (at most 255 per run).
inline void AppendRun(TBytes& packed, std::size_t count, std::uint8_t value)
{
    while (count > 0) {
        const std::size_t run = std::min<std::size_t>(count, 255);
        packed.insert(packed.end(), {0xFF, static_cast<std::uint8_t>(run), value});
        count -= run;
    }
}

// A packed file: load address, the 33-byte header the unpacker skips, then every byte of memory as a
// run (which also escapes the $FF bytes).
inline TBytes PackedFile(std::uint16_t loadAddress, const TBytes& memory)
{
    TBytes file = WithLoadAddress(loadAddress, TBytes(33, 0x20));
    for (std::size_t i = 0; i < memory.size();) {
        std::size_t end = i;
        while (end < memory.size() && memory[end] == memory[i] && end - i < 255) ++end;
        AppendRun(file, end - i, memory[i]);
        i = end;
    }
    return file;
}

// Feeds every truncation of the file (all of the first and last 300 lengths, a stride in between)
// and the file with each of a spread of bytes flipped; every load must end in a picture of the
// expected size, never a crash (the sanitizers watch the reads).
inline void ExpectRobustLoads(TGraphic& picture, const TBytes& file, int width, int height)
{
    const auto check = [&](std::span<const std::uint8_t> bytes) {
        picture.LoadFromStream(bytes);
        ASSERT_EQ(picture.GetWidth(), width);
        ASSERT_EQ(picture.GetHeight(), height);
        ASSERT_EQ(picture.Picture().Width(), width);
        ASSERT_EQ(picture.Picture().Height(), height);
    };
    for (std::size_t length = 0; length <= file.size(); ++length) {
        const bool edge = length < 300 || length + 300 > file.size();
        if (edge || length % 61 == 0) check(std::span(file).first(length));
    }
    TBytes flipped = file;
    for (std::size_t i = 0; i < file.size(); i += 37) {
        flipped[i] = static_cast<std::uint8_t>(~flipped[i]);
        check(flipped);
        flipped[i] = file[i];
    }
}

// One expected pixel of a fixture: its index and what the pixel shows.
struct TPixelCase {
    int x;
    int y;
    std::uint8_t colour;
    const char* why;
};

inline void ExpectPixelCases(const TGraphic& picture, std::initializer_list<TPixelCase> cases)
{
    for (const TPixelCase& c : cases) EXPECT_EQ(picture.IndexMap().Value(c.x, c.y), c.colour) << c.why;
}

}  // namespace velkar::test
