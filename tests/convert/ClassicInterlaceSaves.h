#pragma once
// Classic conversions saved as Funpainter 2 and Multicolor-Interlace files, over pictures made
// from a seed: the saves whose bytes must stay what the interlace writers have always written. The
// pictures come from std::mt19937's raw output alone, so they are the same with every compiler and
// library; the files' digests are the fixtures.

#include "convert/SavePicture.h"
#include "convert/TImageDocument.h"
#include "core/C64Colours.h"
#include "core/FileIo.h"
#include "core/TBitmap32.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace velkar::test {

enum class TSavedPicture : std::uint8_t {
    RandomCells,  // every 8 x 8 cell random pixels of two to six random colours
    MixedCells,   // the same, the colours taken from the mixed-colour table
    PlainLines,   // every line one plain (unmixed) colour of the mixed-colour table
    PlainCells,   // every cell one plain colour
};

struct TClassicInterlaceSave {
    TSavedPicture picture;
    int width;
    int height;
    std::uint32_t seed;
    const char* extension;  // ".fp2" or ".mci"
    bool selectArea;        // "Select area" with a rectangle inside the picture, else "Resize"
    TIfliRender render = TIfliRender::Render136;
};

class TSeededColours {
public:
    explicit TSeededColours(std::uint32_t seed) : m_random(seed) {}
    std::uint32_t Below(std::uint32_t count) { return static_cast<std::uint32_t>(m_random() % count); }
    TColour32 AnyColour()
    {
        const std::uint32_t bits = static_cast<std::uint32_t>(m_random());
        return Colour32(static_cast<std::uint8_t>(bits), static_cast<std::uint8_t>(bits >> 8), static_cast<std::uint8_t>(bits >> 16));
    }
    TColour32 MixedColour() { return m_mixTable[Below(256)] | kOpaqueBlack; }
    TColour32 PlainColour() { return m_mixTable[17 * Below(16)] | kOpaqueBlack; }

private:
    std::mt19937 m_random;
    TMixTable m_mixTable = BuildMixTable();
};

inline TBitmap32 SavedPicture(const TClassicInterlaceSave& save)
{
    TSeededColours colours(save.seed);
    TBitmap32 picture(save.width, save.height);
    const int cellColumns = (save.width + 7) / 8;
    const int cellRows = (save.height + 7) / 8;
    std::vector<std::vector<TColour32>> cells(static_cast<std::size_t>(cellColumns * cellRows));
    for (auto& cell : cells) {
        const bool plain = save.picture == TSavedPicture::PlainCells || save.picture == TSavedPicture::PlainLines;
        const std::uint32_t count = plain ? 1 : 2 + colours.Below(5);
        for (std::uint32_t i = 0; i < count; ++i)
            cell.push_back(plain                                       ? colours.PlainColour()
                           : save.picture == TSavedPicture::MixedCells ? colours.MixedColour()
                                                                        : colours.AnyColour());
    }
    for (int y = 0; y < save.height; ++y) {
        const TColour32 line = colours.PlainColour();
        for (int x = 0; x < save.width; ++x) {
            const auto& cell = cells[static_cast<std::size_t>((y / 8) * cellColumns + x / 8)];
            picture.SetPixel(x, y, save.picture == TSavedPicture::PlainLines
                                       ? line
                                       : cell[colours.Below(static_cast<std::uint32_t>(cell.size()))]);
        }
    }
    return picture;
}

// The file SavePicture writes of the picture in folder, as saving from a picture window does.
inline std::vector<std::uint8_t> ClassicSaveBytes(const TClassicInterlaceSave& save, const std::filesystem::path& folder)
{
    TImageDocument document;
    document.SetPicture(SavedPicture(save));
    document.SetColourCount(256);
    document.SetPictureMode(TPictureMode::TrueColour);
    document.SetPaletteMapped(false);
    TSaveRequest request;
    request.fileName = folder / (std::string("saved") + save.extension);
    request.replaceExisting = true;
    request.options.ifliRender = save.render;
    if (save.selectArea) {
        request.fitting = TFitting::SelectArea;
        request.selection = TRect{5, 3, save.width - 14, save.height - 6};
    }
    SavePicture(document, request);
    return ReadWholeFile(request.fileName);
}

// FNV-1a, 64 bits.
inline std::uint64_t Digest(const std::vector<std::uint8_t>& bytes)
{
    std::uint64_t hash = 0xCBF29CE484222325ull;
    for (const std::uint8_t byte : bytes) hash = (hash ^ byte) * 0x100000001B3ull;
    return hash;
}

// Every picture kind at the screen's size and at a size that is fitted, both formats, resized and
// selected, and interlaced FLI's Render 16.
inline std::vector<TClassicInterlaceSave> ClassicInterlaceSaves()
{
    std::vector<TClassicInterlaceSave> saves;
    std::uint32_t seed = 1;
    for (const TSavedPicture picture :
         {TSavedPicture::RandomCells, TSavedPicture::MixedCells, TSavedPicture::PlainLines, TSavedPicture::PlainCells})
        for (const std::array<int, 2> size : {std::array{320, 200}, std::array{325, 203}})
            for (const char* extension : {".fp2", ".mci"})
                for (const bool selectArea : {false, true})
                    saves.push_back({picture, size[0], size[1], seed++, extension, selectArea});
    saves.push_back({TSavedPicture::RandomCells, 320, 200, seed++, ".fp2", false, TIfliRender::Render16});
    saves.push_back({TSavedPicture::MixedCells, 296, 200, seed++, ".fp2", true, TIfliRender::Render16});
    return saves;
}

}  // namespace velkar::test
