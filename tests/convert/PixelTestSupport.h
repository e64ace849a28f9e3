#pragma once

#include "ConvertTestSupport.h"
#include "convert/FliConvert.h"
#include "convert/InterlaceConvert.h"
#include "convert/PixelPainting.h"

#include <set>
#include <string>
#include <vector>

namespace velkar::test {

using K = TPixelKind;

// Colours whose nearest neighbours are plain to see: value v is grey v * 17, a mixed value the grey
// of the sum of its two ranks. "The nearest remaining colour" is then the nearest number (the
// lower one of two as near).
inline TColourList GreyLevels(bool interlaced)
{
    TColourList colours{};
    for (int v = 0; v < 256; ++v) {
        const int level = interlaced ? ((v >> 4) + (v & 15)) * 8 : std::min(v, 15) * 17;
        colours[static_cast<std::size_t>(v)] = Colour32(static_cast<std::uint8_t>(level), static_cast<std::uint8_t>(level),
                                                        static_cast<std::uint8_t>(level));
    }
    return colours;
}

inline bool Interlaced(K kind) { return PixelRulesOf(kind).interlaced; }

// A map from rows of grid pixels: one hexadecimal digit each, two ("ab": first frame a, second b)
// in the interlaced modes; double-pixel modes fill both columns of a pair.
inline TByteMap GridMap(K kind, const std::vector<std::string>& rows)
{
    const int digits = Interlaced(kind) ? 2 : 1;
    const int width = PixelRulesOf(kind).pixelWidth;
    TByteMap map(static_cast<int>(rows.at(0).size()) / digits * width, static_cast<int>(rows.size()));
    for (int y = 0; y < map.Height(); ++y)
        for (int x = 0; x < map.Width(); ++x)
            map.SetValue(x, y, static_cast<std::uint8_t>(std::stoi(rows[y].substr(x / width * digits, digits), nullptr, 16)));
    return map;
}

inline std::vector<std::string> GridRows(K kind, const TByteMap& map)
{
    const char* digits = "0123456789ABCDEF";
    const int width = PixelRulesOf(kind).pixelWidth;
    std::vector<std::string> rows;
    for (int y = 0; y < map.Height(); ++y) {
        std::string row;
        for (int x = 0; x < map.Width(); x += width) {
            const std::uint8_t v = map.Value(x, y);
            if (Interlaced(kind)) row += digits[v >> 4];
            row += digits[v & 15];
        }
        rows.push_back(row);
    }
    return rows;
}

// A map legal in its mode, checked by the conversions' own tests' rules rather than the painter's.
inline bool LegalInMode(K kind, const TByteMap& map, const TCellAttributes& attributes)
{
    switch (kind) {
    case K::Free: return true;
    case K::Hires: return HiresLegal(map);
    case K::Multicolour: {
        // The even columns: what a multicolour file holds of the map.
        TByteMap even = map;
        for (int y = 0; y < map.Height(); ++y)
            for (int x = 1; x < map.Width(); x += 2) even.SetValue(x, y, map.Value(x - 1, y));
        return MulticolourLegal(even, attributes.rowBackground.at(0));
    }
    case K::HiresFli:
        for (int y = 0; y < map.Height(); ++y)
            for (int cx = 0; cx < map.Width() / 8; ++cx) {
                std::set<std::uint8_t> colours;
                for (int x = cx * 8; x < cx * 8 + 8; ++x) colours.insert(map.Value(x, y));
                if (colours.size() > 2) return false;
            }
        return true;
    case K::Fli:
        for (const std::uint8_t b : attributes.rowBackground)
            if (b != kFliBackground) return false;
        return FliLegal(map, attributes.colourRam);  // it reads the even columns, as FLI files hold them
    case K::InterlacedFli: return IfliLegal(map, {attributes.rowBackground, attributes.colourRam});
    case K::MulticolourInterlace: {
        TMciColours colours{attributes.rowBackground.at(0), {}, attributes.colourRam};
        for (int cy = 0; cy < map.Height() / 8; ++cy)
            for (int cx = 0; cx < map.Width() / 8; ++cx) {
                const TCellColours own = CellColoursAt(map, kind, attributes, cx * 8, cy * 8);
                if (own.own[0].size() > 2 || own.own[1].size() > 2) return false;
                std::array<std::uint8_t, 4> v{kNoColour, kNoColour, kNoColour, kNoColour};
                for (std::size_t i = 0; i < own.own[0].size(); ++i) v[i] = own.own[0][i];
                for (std::size_t i = 0; i < own.own[1].size(); ++i) v[2 + i] = own.own[1][i];
                colours.cellRanks.push_back(v);
            }
        return DoublePixels(map) && MciLegal(map, colours);
    }
    }
    return false;
}


}  // namespace velkar::test
