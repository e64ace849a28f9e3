#pragma once

// What the tests of the picture classes share: the shipped settings as the palette source, decoding
// a byte fixture, reading a row of the index map, the real samples, and the damage loop.

#include "TestSupport.h"
#include "core/EVelkarError.h"
#include "core/FileIo.h"
#include "core/TGraphic.h"
#include "core/TPictureRegistry.h"
#include "formats/RegisterBuiltInFormats.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace velkar::test {

using TBytes = std::vector<std::uint8_t>;

// Every picture object reads its palette from the settings file when it is created.
class TPictureTest : public ::testing::Test {
protected:
    TScopedSettingsFile m_settings{ReadTextFile(ShippedSettingsFile())};
};

template <class TPic>
TPic Decoded(const TBytes& bytes)
{
    TPic picture;
    picture.LoadFromStream(bytes);
    return picture;
}

// Row y of the index map from x on, count pixels.
inline TBytes IndexRow(const TGraphic& picture, int y, int x = 0, int count = 8)
{
    const std::uint8_t* row = picture.IndexMap().ScanLine(y);
    return TBytes(row + x, row + x + count);
}

// A sample file of ../shared/samples, or an empty path when it is not there.
inline std::filesystem::path Sample(const std::string& relative)
{
    const auto path = SamplesDir() / relative;
    return std::filesystem::exists(path) ? path : std::filesystem::path{};
}

// The sample opened as the browser opens it, through the registry of every built-in format; nullptr
// when the sample is not there.
inline std::unique_ptr<TGraphic> LoadSample(const std::string& relative)
{
    const auto path = Sample(relative);
    if (path.empty()) return nullptr;
    TPictureRegistry registry;
    RegisterBuiltInFormats(registry);
    return registry.LoadByName(path);
}

// Packs data with an escape byte the way the C64 packers do: escape, count, value for runs of four
// or more and for the escape byte itself, any other byte as it is.
inline TBytes PackEscapeRuns(const TBytes& data, std::uint8_t escape)
{
    TBytes packed;
    for (std::size_t i = 0; i < data.size();) {
        std::size_t run = 1;
        while (i + run < data.size() && data[i + run] == data[i] && run < 255) ++run;
        if (run >= 4 || data[i] == escape) {
            packed.insert(packed.end(), {escape, static_cast<std::uint8_t>(run), data[i]});
        } else {
            packed.insert(packed.end(), data.begin() + static_cast<std::ptrdiff_t>(i),
                          data.begin() + static_cast<std::ptrdiff_t>(i + run));
        }
        i += run;
    }
    return packed;
}

// Feeds every truncation of bytes and bytes with each position flipped (every step-th position) to a
// fresh picture: each ends in a picture whose index map and rendering agree, or in our own error.
template <class TPic>
void ExpectSurvivesDamage(const TBytes& bytes, std::size_t step = 1)
{
    const auto check = [](const TBytes& input) {
        TPic picture;
        try {
            picture.LoadFromStream(input);
        } catch (const EVelkarError&) {
            return;
        }
        EXPECT_FALSE(picture.GetEmpty());
        EXPECT_EQ(picture.Picture().Width(), picture.IndexMap().Width());
        EXPECT_EQ(picture.Picture().Height(), picture.IndexMap().Height());
        std::vector<std::uint8_t> saved;
        picture.SaveToStream(saved);
    };
    for (std::size_t length = 0; length < bytes.size(); length += step)
        check(TBytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length)));
    for (std::size_t i = 0; i < bytes.size(); i += step) {
        TBytes flipped = bytes;
        flipped[i] ^= 0xFF;
        check(flipped);
    }
}

}  // namespace velkar::test
