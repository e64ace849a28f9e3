#pragma once

#include "TestSupport.h"
#include "convert/TColourMatcher.h"
#include "convert/TImageDocument.h"
#include "core/C64Colours.h"
#include "core/TBitmap32.h"
#include "core/TByteMap.h"
#include "core/TGraphic.h"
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
        for (int x = 0; x < map.Width(); ++x)
            map.SetValue(x, y, static_cast<std::uint8_t>(std::stoi(rows[y].substr(x, 1), nullptr, 16)));
    return map;
}

// A smooth picture, more like a photograph than noise: dithering and cell rules both have work.
inline TBitmap32 GradientPicture(int width, int height)
{
    TBitmap32 picture(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.SetPixel(x, y,
                             Colour32(static_cast<std::uint8_t>(x * 255 / width),
                                      static_cast<std::uint8_t>(y * 255 / height),
                                      static_cast<std::uint8_t>((x + y) * 127 / (width + height) + 64)));
    return picture;
}

// A PC picture handed to a picture window, as the browser does.
inline void LoadTrueColour(TImageDocument& document, TBitmap32 picture)
{
    document.SetPicture(std::move(picture));
    document.SetColourCount(256);
    document.SetPaletteMapped(false);
    document.SetPictureMode(TPictureMode::TrueColour);
}

inline TBitmap32 PictureOf(const TByteMap& map, const TColourList& colours)
{
    TBitmap32 picture;
    map.WriteTo(picture, colours);
    return picture;
}

// A loaded picture that is just its rendered picture, as a PC picture is.
class TShownPicture : public TGraphicOf<TShownPicture> {
public:
    static constexpr const char* kClassName = "TShownPicture";
    TShownPicture() = default;
    explicit TShownPicture(const TBitmap32& picture) { m_picture = picture; }

protected:
    void DecodeStream(std::span<const std::uint8_t>) override {}
};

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

namespace velkar::test {

// The legality checks of the C64 modes: what a writer needs to be able to encode the map.

// Every 8 x 8 cell shows at most two colours.
inline bool HiresLegal(const TByteMap& map)
{
    for (int cy = 0; cy + 8 <= map.Height(); cy += 8)
        for (int cx = 0; cx + 8 <= map.Width(); cx += 8) {
            std::set<std::uint8_t> colours;
            for (int y = cy; y < cy + 8; ++y)
                for (int x = cx; x < cx + 8; ++x) colours.insert(map.Value(x, y));
            if (colours.size() > 2) return false;
        }
    return true;
}

// Double pixels, and every cell holds at most three colours besides the background.
inline bool MulticolourLegal(const TByteMap& map, std::uint8_t background)
{
    for (int cy = 0; cy + 8 <= map.Height(); cy += 8)
        for (int cx = 0; cx + 8 <= map.Width(); cx += 8) {
            std::set<std::uint8_t> colours;
            for (int y = cy; y < cy + 8; ++y)
                for (int x = cx; x < cx + 8; x += 2) {
                    if (map.Value(x, y) != map.Value(x + 1, y)) return false;
                    colours.insert(map.Value(x, y));
                }
            if (OwnColours(colours, {background}).size() > 3) return false;
        }
    return true;
}

// The double pixels (even columns) of every line of a cell hold at most two colours besides
// black and the cell's colour RAM.
inline bool FliLegal(const TByteMap& map, const std::vector<std::uint8_t>& colourRam)
{
    const int columns = map.Width() / 8;
    for (int y = 0; y < map.Height() / 8 * 8; ++y)
        for (int cx = 0; cx < columns; ++cx) {
            std::set<std::uint8_t> colours;
            for (int j = 0; j < 4; ++j) colours.insert(map.Value(cx * 8 + 2 * j, y));
            if (OwnColours(colours, {0, colourRam.at(static_cast<std::size_t>(y / 8 * columns + cx))}).size() > 2)
                return false;
        }
    return true;
}

inline bool DoublePixels(const TByteMap& map)
{
    for (int y = 0; y < map.Height(); ++y)
        for (int x = 0; x + 1 < map.Width(); x += 2)
            if (map.Value(x, y) != map.Value(x + 1, y)) return false;
    return true;
}

}  // namespace velkar::test

#include "convert/InterlaceConvert.h"

namespace velkar::test {

// Each frame of every cell line (the first-frame ranks, then the second-frame ranks of the four
// double pixels) holds at most two ranks besides the line's background and the cell's colour RAM.
inline bool IfliLegal(const TByteMap& map, const TIfliColours& colours)
{
    const int columns = map.Width() / 8;
    if (!DoublePixels(map)) return false;
    for (int y = 0; y < map.Height() / 8 * 8; ++y)
        for (int cx = 0; cx < columns; ++cx) {
            std::set<std::uint8_t> first, second;
            for (int j = 0; j < 4; ++j) {
                first.insert(map.Value(cx * 8 + 2 * j, y) >> 4);
                second.insert(map.Value(cx * 8 + 2 * j, y) & 15);
            }
            const std::uint8_t bg = colours.lineBackground.at(static_cast<std::size_t>(y));
            const std::uint8_t cram = colours.colourRam.at(static_cast<std::size_t>(y / 8 * columns + cx));
            if (OwnColours(first, {bg, cram}).size() > 2 || OwnColours(second, {bg, cram}).size() > 2) return false;
        }
    return true;
}

// Every pixel's first frame shows v0, v1, the colour RAM or the background of its cell, the second
// frame v2, v3, the colour RAM or the background.
inline bool MciLegal(const TByteMap& map, const TMciColours& colours)
{
    const int columns = map.Width() / 8;
    for (int y = 0; y < map.Height() / 8 * 8; ++y)
        for (int x = 0; x < columns * 8; ++x) {
            const std::size_t cell = static_cast<std::size_t>(y / 8 * columns + x / 8);
            const auto& v = colours.cellRanks.at(cell);
            const std::uint8_t cram = colours.colourRam.at(cell), bg = colours.background;
            const std::uint8_t first = map.Value(x, y) >> 4, second = map.Value(x, y) & 15;
            if (first != v[0] && first != v[1] && first != cram && first != bg) return false;
            if (second != v[2] && second != v[3] && second != cram && second != bg) return false;
        }
    return true;
}

}  // namespace velkar::test

namespace velkar::test {

// FliLegal for a map whose colour RAM is not known: some colour per cell must make it fit.
inline bool FliLegalForSomeColourRam(const TByteMap& map)
{
    const int columns = map.Width() / 8;
    std::vector<std::uint8_t> colourRam(static_cast<std::size_t>(columns) * (map.Height() / 8));
    for (int cy = 0; cy < map.Height() / 8; ++cy)
        for (int cx = 0; cx < columns; ++cx) {
            bool found = false;
            for (int cram = 0; cram < 16 && !found; ++cram) {
                found = true;
                for (int y = cy * 8; y < cy * 8 + 8 && found; ++y) {
                    std::set<std::uint8_t> colours;
                    for (int j = 0; j < 4; ++j) colours.insert(map.Value(cx * 8 + 2 * j, y));
                    found = OwnColours(colours, {0, static_cast<std::uint8_t>(cram)}).size() <= 2;
                }
            }
            if (!found) return false;
        }
    return true;
}

}  // namespace velkar::test
