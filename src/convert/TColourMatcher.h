#pragma once

#include "core/C64Colours.h"

#include <array>
#include <cstdint>
#include <vector>

namespace velkar {

// The colour decisions of every conversion: nearest C64 colour, exact mixed colour, nearest of a
// few candidates, and the choice of which colours of one line of a cell survive. All measure with
// ColourDistance, and every tie is broken by a fixed order (lowest or highest index, first or last
// candidate): the order decides which colour a pixel gets, so it is part of the result.
class TColourMatcher {
public:
    // rankPalette: the active palette by luminance rank; mixRgb: the mixed-colour table.
    TColourMatcher(const TPaletteTable& rankPalette, const TMixTable& mixRgb);

    const TPaletteTable& RankPalette() const { return m_rankPalette; }
    const TMixTable& MixRGB() const { return m_mixRgb; }

    // Nearest C64 colour index, held back for blue and the three greys: blue's distance counts
    // 1/1.3, the greys' 1/0.6. Writes the matched palette colour into the three low bytes of
    // matched (its alpha byte stays) and returns the index (also through index).
    std::uint8_t TFColorToC64(TColour32 pixel, TColour32& matched, std::uint8_t& index) const;
    std::uint8_t TFColorToC64(TColour32 pixel) const;

    // The mixed-colour index whose colour the pixel is exactly, the highest such index; a colour
    // not in the table gives index 0 and entry 0's colour.
    void TFColorToIFLI(TColour32 pixel, TColour32& matched, std::uint8_t& index) const;
    std::uint8_t TFColorToIFLI(TColour32 pixel) const;

    // The first of the four candidate C64 colours nearest to colour. Weighted: the third
    // candidate's distance counts five times, the fourth's 1.2 times.
    std::uint8_t ColNumToC64(std::uint8_t colour, const std::array<std::uint8_t, 4>& candidates, bool weighted) const;

    // One line of a multicolour FLI cell: the four double pixels a..d (C64 colour indices) keep
    // two of their colours; the other two become the nearest of those two, the background and the
    // colour RAM.
    void NearFLI(std::array<std::uint8_t, 4>& line, std::uint8_t background, std::uint8_t colourRam) const;
    // The same for mixed colours; background and colour RAM are luminance ranks.
    void NearIFLI(std::array<std::uint8_t, 4>& line, std::uint8_t background, std::uint8_t colourRam) const;
    // The nearest of the twelve mixed colours a multicolour-interlace cell with the chosen ranks
    // v0..v3, colour-RAM rank and background rank can show; the last of equal ones.
    std::uint8_t NearMCI(std::uint8_t mixed, const std::array<std::uint8_t, 4>& ranks, std::uint8_t colourRam,
                         std::uint8_t background) const;

private:
    double C64Distance(std::uint8_t a, std::uint8_t b) const { return m_c64Distance[(a & 15) * 16 + (b & 15)]; }
    double MixDistance(std::uint8_t a, std::uint8_t b) const;

    TPaletteTable m_rankPalette;
    TMixTable m_mixRgb;
    // Distances between the palette colours of two C64 colour indices, computed once.
    std::array<double, 256> m_c64Distance{};
    // (colour << 8 | highest index) of every mixed colour, sorted by colour, for the exact look-up.
    std::vector<std::uint32_t> m_mixLookup;
};

// TFColorToC64 of every colour already met, for the per-pixel loops: exactly what the matcher gives,
// without measuring 16 distances again for the colours a picture repeats.
class TC64MatchCache {
public:
    explicit TC64MatchCache(const TColourMatcher& matcher) : m_matcher(matcher) { m_slots.fill(kEmpty); }

    std::uint8_t Match(TColour32 pixel)
    {
        const std::uint64_t colour = pixel & 0x00FFFFFFu;
        std::uint64_t& slot = m_slots[(static_cast<std::uint32_t>(colour) * 2654435761u) >> (32 - kSlotBits)];
        if (slot >> 8 == colour) return static_cast<std::uint8_t>(slot);
        const std::uint8_t index = m_matcher.TFColorToC64(pixel);
        slot = (colour << 8) | index;
        return index;
    }
    // Also replaces the pixel's colour by the matched palette colour, keeping its alpha.
    std::uint8_t MatchAndReplace(TColour32& pixel)
    {
        const std::uint8_t index = Match(pixel);
        pixel = (pixel & 0xFF000000u) | (ColourOfIndex(m_matcher.RankPalette(), index) & 0x00FFFFFFu);
        return index;
    }

private:
    static constexpr std::size_t kSlotBits = 12;
    static constexpr std::uint64_t kEmpty = ~std::uint64_t{0};  // above every colour shifted up

    const TColourMatcher& m_matcher;
    std::array<std::uint64_t, std::size_t{1} << kSlotBits> m_slots;
};

}  // namespace velkar
