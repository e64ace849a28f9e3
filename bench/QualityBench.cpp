// The quality measure of the conversions: every colour photo of the samples is stretched to
// 320 x 200 (bicubic) and converted in every mode by both methods; each result, drawn through the
// palette it was converted with, is compared with the stretched photo by BlurredDeltaE (lower is
// closer). The "floor" rows are the least error any conversion with the palette can have (of the
// colour photo, and of it made grey: BlurredDeltaEFloor); the "double bound" row shows the photo's
// every pair of pixels brought to the nearest mixture, what a perfect pattern of double pixels
// would show. Prints one row per photo, mode and method, with the time of
// one conversion (the best of a few runs, in this process, on one core). Grey results are compared
// with the photo made grey.
//
//   velkar_quality [--out FOLDER] [--repeat N] [--palette N] [--flicker N] [--mode MODE] [PHOTO...]
//
// With --out each result is also written as a PNG for looking at beside the photo. --palette takes
// the settings file's palette N (1-based) instead of the default one; --flicker the perceptual
// interlaced conversions' flicker allowance. --mode keeps only the rows of one mode (multicolour,
// hires, godot16, any, double, grey, fli, fp2, mci), for timing or profiling it alone.
#include "convert/CellPicture.h"
#include "convert/PerceptualConvert.h"
#include "convert/PerceptualInterlace.h"
#include "convert/TImageDocument.h"
#include "core/FileIo.h"
#include "formats/pc/JpegFile.h"
#include "formats/pc/PngFile.h"
#include "imaging/PaletteGamut.h"
#include "imaging/PictureDifference.h"
#include "imaging/Resample.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace velkar;

const char* const kPhotos[] = {"astronaut.png", "chelsea.png", "coffee.png", "rocket.jpg"};

TBitmap32 LoadPhoto(const std::filesystem::path& path)
{
    const std::vector<std::uint8_t> bytes = ReadWholeFile(path, 64u << 20);
    const std::string extension = path.extension().string();
    return (extension == ".jpg" ? DecodeJpeg(bytes) : DecodePng(bytes)).picture;
}

int g_paletteNumber = 0;  // 0: the settings' default
int g_flicker = kDefaultFlicker;

void LoadTrueColour(TImageDocument& document, const TBitmap32& picture)
{
    if (g_paletteNumber > 0) document.PaletteBoxChange(g_paletteNumber - 1);
    document.SetPicture(picture);
    document.SetColourCount(256);
    document.SetPaletteMapped(false);
    document.SetPictureMode(TPictureMode::TrueColour);
}

TBitmap32 Grey(TBitmap32 picture)
{
    MakeGrey(picture);
    return picture;
}

// A conversion of the stretched photo to the picture it shows.
using TConversion = std::function<TBitmap32(const TBitmap32&)>;

TConversion Classic(std::function<void(TImageDocument&)> command)
{
    return [command](const TBitmap32& photo) {
        TImageDocument document;
        LoadTrueColour(document, photo);
        command(document);
        return document.Picture();
    };
}

// The palettes every perceptual row converts with and is shown through.
const TImageDocument& BenchPalettes()
{
    static const TImageDocument palettes = [] {
        TImageDocument document;
        if (g_paletteNumber > 0) document.PaletteBoxChange(g_paletteNumber - 1);
        return document;
    }();
    return palettes;
}

TConversion Perceptual(TPerceptualMode mode)
{
    return [mode](const TBitmap32& photo) {
        const TImageDocument& palettes = BenchPalettes();
        const TPerceptualResult result = PerceptualConvert(photo, palettes.RankPalette(), mode, {});
        TBitmap32 shown;
        result.map.WriteTo(shown, palettes.C64Colors32());
        return shown;
    };
}

// The interlaced modes are shown through the mixed-colour table, whatever the palette.
TConversion PerceptualInterlace(TInterlaceMode mode)
{
    return [mode](const TBitmap32& photo) {
        const TImageDocument& palettes = BenchPalettes();
        const TPerceptualInterlaceResult result =
            PerceptualInterlaceConvert(photo, palettes.MixRGB(), mode, {TDitherChoice{}, g_flicker});
        TBitmap32 shown;
        result.map.WriteTo(shown, palettes.MixColors32());
        return shown;
    };
}

// The 16 colours, sRGB 0..1, and every mixture of them.
const std::vector<TVec3>& BenchColours()
{
    static const std::vector<TVec3> colours = [] {
        std::vector<TVec3> list;
        for (std::uint8_t c = 0; c < 16; ++c) {
            const TColour32 colour = ColourOfIndex(BenchPalettes().RankPalette(), c);
            list.push_back({RedOf(colour) / 255.0f, GreenOf(colour) / 255.0f, BlueOf(colour) / 255.0f});
        }
        return list;
    }();
    return colours;
}

const TPaletteGamut& BenchGamut()
{
    static const TPaletteGamut gamut(BenchColours());
    return gamut;
}

// The photo brought, pixel by pixel, to the nearest mixture of the 16 colours: what a perfect
// pattern of them would show.
TBitmap32 PaletteBound(const TBitmap32& photo)
{
    const auto channel = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    TBitmap32 bound(photo.Width(), photo.Height());
    for (int y = 0; y < photo.Height(); ++y)
        for (int x = 0; x < photo.Width(); ++x) {
            const TColour32 c = photo.Pixel(x, y);
            const TVec3 mixed = BenchGamut().Project({RedOf(c) / 255.0f, GreenOf(c) / 255.0f, BlueOf(c) / 255.0f});
            bound.SetPixel(x, y, Colour32(channel(mixed.x), channel(mixed.y), channel(mixed.z)));
        }
    return bound;
}

// The same for the modes of double pixels (multicolour, FLI): every pair of pixels brought to the
// nearest mixture of its mean (in sRGB, as a pattern mixes), both pixels showing it. Finer detail
// across than a double pixel is lost to every conversion of those modes.
TBitmap32 DoublePixelBound(const TBitmap32& photo)
{
    TBitmap32 pairs(photo.Width(), photo.Height());
    for (int y = 0; y < photo.Height(); ++y)
        for (int x = 0; x + 1 < photo.Width(); x += 2) {
            const TColour32 a = photo.Pixel(x, y), b = photo.Pixel(x + 1, y);
            const auto mean = [](unsigned u, unsigned v) { return static_cast<std::uint8_t>((u + v + 1) / 2); };
            const TColour32 m = Colour32(mean(RedOf(a), RedOf(b)), mean(GreenOf(a), GreenOf(b)), mean(BlueOf(a), BlueOf(b)));
            pairs.SetPixel(x, y, m);
            pairs.SetPixel(x + 1, y, m);
        }
    return PaletteBound(pairs);
}

struct TModeRow {
    const char* mode;
    const char* method;
    TConversion convert;  // empty for a floor row
    bool grey = false;
};

std::vector<TModeRow> ModeRows()
{
    return {
        {"multicolour", "classic", Classic([](TImageDocument& d) { d.BtnMcColClick({}); })},
        {"multicolour", "perceptual", Perceptual(TPerceptualMode::Multicolour)},
        {"hires", "classic", Classic([](TImageDocument& d) { d.Btn2ColClick({}); })},  // black and white
        {"hires", "perceptual", Perceptual(TPerceptualMode::Hires)},
        {"godot16", "classic", Classic([](TImageDocument& d) { d.Btn16ColClick(); })},
        {"godot16", "perceptual", Perceptual(TPerceptualMode::GoDot)},
        {"any", "floor", {}},
        {"double", "bound", DoublePixelBound},
        {"grey", "classic", Classic([](TImageDocument& d) { d.BtnGreyClick({}); d.Btn16ColClick(); }), true},
        {"grey", "perceptual", Perceptual(TPerceptualMode::Grey), true},
        {"grey", "floor", {}, true},
        {"fli", "classic", Classic([](TImageDocument& d) { d.BtnFliColClick(); })},
        {"fli", "perceptual", Perceptual(TPerceptualMode::Fli)},
        {"fp2", "classic", Classic([](TImageDocument& d) { d.Btn136ColClick({}); })},
        {"fp2", "perceptual", PerceptualInterlace(TInterlaceMode::InterlacedFli)},
        {"mci", "classic", Classic([](TImageDocument& d) { d.ColMCIBtnClick(); })},
        {"mci", "perceptual", PerceptualInterlace(TInterlaceMode::Mci)},
    };
}

}  // namespace

int main(int argc, char** argv)
{
    std::filesystem::path out;
    int repeat = 3;
    std::string onlyMode;
    std::vector<std::filesystem::path> photos;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--out" && i + 1 < argc) {
            out = argv[++i];
        } else if (arg == "--palette" && i + 1 < argc) {
            g_paletteNumber = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--mode" && i + 1 < argc) {
            onlyMode = argv[++i];
        } else if (arg == "--flicker" && i + 1 < argc) {
            g_flicker = std::clamp(std::atoi(argv[++i]), 0, 100);
        } else if (arg == "--repeat" && i + 1 < argc) {
            repeat = std::max(1, std::atoi(argv[++i]));
        } else {
            photos.emplace_back(arg);
        }
    }
    if (photos.empty())
        for (const char* name : kPhotos) photos.push_back(std::filesystem::path(VELKAR_SAMPLES_DIR) / "photos" / name);
    if (!out.empty()) std::filesystem::create_directories(out);
    std::printf("%-14s %-12s %-11s %8s %9s\n", "photo", "mode", "method", "deltaE", "ms");
    for (const auto& path : photos) {
        TBitmap32 photo;
        try {
            photo = ResizeBicubic(LoadPhoto(path), 320, 200);
        } catch (const std::exception& error) {
            std::fprintf(stderr, "%s: %s\n", path.string().c_str(), error.what());
            return 1;
        }
        const std::string name = path.stem().string();
        if (!out.empty()) WriteFileAtomically(out / (name + ".png"), EncodePng(photo));
        for (const TModeRow& row : ModeRows()) {
            if (!onlyMode.empty() && onlyMode != row.mode) continue;
            if (!row.convert) {
                const double floor = BlurredDeltaEFloor(row.grey ? Grey(photo) : photo, BenchColours());
                std::printf("%-14s %-12s %-11s %8.2f %9s\n", name.c_str(), row.mode, row.method, floor, "-");
                continue;
            }
            TBitmap32 result;
            double best = 1e30;
            for (int r = 0; r < repeat; ++r) {
                const auto start = std::chrono::steady_clock::now();
                result = row.convert(photo);
                best = std::min(best, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            }
            const double error = BlurredDeltaE(row.grey ? Grey(photo) : photo, result);
            std::printf("%-14s %-12s %-11s %8.2f %9.2f\n", name.c_str(), row.mode, row.method, error, best);
            if (!out.empty())
                WriteFileAtomically(out / (name + "-" + row.mode + "-" + row.method + ".png"), EncodePng(result));
        }
    }
    return 0;
}
