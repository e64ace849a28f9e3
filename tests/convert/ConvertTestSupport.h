#pragma once

#include "TestSupport.h"
#include "convert/TColourMatcher.h"
#include "core/C64Colours.h"
#include "core/TBitmap32.h"
#include "core/TByteMap.h"
#include "core/TIniFile.h"

#include <png.h>

#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace velkar::test {

// The first palette of the shipped settings, whose 16 colours all differ.
inline TPaletteTable ShippedPalette()
{
    const TIniFile ini(ShippedSettingsFile());
    return BuildPaletteTable(ReadPaletteStrings(ini, 1));
}

inline TColourMatcher ShippedMatcher() { return TColourMatcher(ShippedPalette(), BuildMixTable()); }

// A palette given by C64 colour index.
inline TPaletteTable PaletteByIndex(const std::array<TColour32, 16>& byIndex)
{
    TPaletteTable ranks{};
    for (std::uint8_t c = 0; c < 16; ++c) ranks[C64ToLuma[c]] = byIndex[c];
    return ranks;
}

// A map built row by row from strings of hexadecimal digits, one digit a pixel.
inline TByteMap MapOfRows(const std::vector<std::string>& rows)
{
    TByteMap map(static_cast<int>(rows.at(0).size()), static_cast<int>(rows.size()));
    for (int y = 0; y < map.Height(); ++y)
        for (int x = 0; x < map.Width(); ++x) map.SetValue(x, y, static_cast<std::uint8_t>(std::stoi(rows[y].substr(x, 1), nullptr, 16)));
    return map;
}

inline TBitmap32 PictureOf(const TByteMap& map, const TColourList& colours)
{
    TBitmap32 picture;
    map.WriteTo(picture, colours);
    return picture;
}

// The shipped settings file as the program's settings for a test's lifetime.
class TShippedSettings : public TScopedSettingsFile {
public:
    TShippedSettings() : TScopedSettingsFile(ReadTextFile(ShippedSettingsFile())) {}
};

// A real photograph from the samples, scaled to 320 x 200 (empty when the samples are absent).
inline TBitmap32 SamplePhoto(const std::string& name)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    const std::string path = (SamplesDir() / "photos" / name).string();
    if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
    image.format = PNG_FORMAT_BGRA;
    TBitmap32 full(static_cast<int>(image.width), static_cast<int>(image.height));
    if (!png_image_finish_read(&image, nullptr, full.Bits(), 0, nullptr)) {
        png_image_free(&image);
        return {};
    }
    TBitmap32 scaled(320, 200);
    StretchCopy(scaled, scaled.BoundsRect(), full, full.BoundsRect());
    return scaled;
}

inline std::set<std::uint8_t> ValuesOf(const std::array<std::uint8_t, 4>& values)
{
    return {values.begin(), values.end()};
}

// The colours a line or cell shows besides the given shared ones.
inline std::set<std::uint8_t> OwnColours(std::set<std::uint8_t> colours, std::initializer_list<std::uint8_t> shared)
{
    for (const std::uint8_t s : shared) colours.erase(s);
    return colours;
}

}  // namespace velkar::test
