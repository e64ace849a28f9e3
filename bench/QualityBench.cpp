// The quality measures of the conversions: every colour photo of the samples is stretched to
// 320 x 200 (bicubic) and converted in every mode by both methods; each result is compared with
// the stretched photo by three measures of the eye (EyeModel.h): S-CIELAB (the mean of the near and
// the far viewing distance, lower is closer), SSIM of lightness (higher is closer) and the blurred
// difference (lower is closer). Each result is scored in every palette of the settings file, each
// measure taking the palette in which the result comes closest by it: other converters match
// against palettes of their own, and the same rule serves them all. The "floor" rows are the least
// blurred difference any conversion with the palette can have (of the colour photo, and of it made
// grey: BlurredDeltaEFloor); the "double bound" row shows the photo's every pair of pixels brought
// to the nearest mixture, what a perfect pattern of double pixels would show (scored as it is).
// Prints one row per photo, mode and method, with the time of one conversion (the best of a few
// runs, in this process, on one core), and the means over the photos. Grey results are compared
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
#include "imaging/EyeModel.h"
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

// What a conversion made: C64 colour indices or mixed-colour ones (of the interlaced modes), or a
// picture of its own (of no palette).
struct TConverted {
    TByteMap map;
    bool mixed = false;
    TBitmap32 picture;  // when the map is empty
};

// A conversion of the stretched photo.
using TConversion = std::function<TConverted(const TBitmap32&)>;

TConversion Classic(std::function<void(TImageDocument&)> command)
{
    return [command](const TBitmap32& photo) {
        TImageDocument document;
        LoadTrueColour(document, photo);
        command(document);
        return TConverted{document.IndexMap(), document.ColourCount() == 136, {}};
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
        return TConverted{PerceptualConvert(photo, palettes.RankPalette(), mode, {}).map, false, {}};
    };
}

// The interlaced modes are shown through the mixed-colour table, whatever the palette.
TConversion PerceptualInterlace(TInterlaceMode mode)
{
    return [mode](const TBitmap32& photo) {
        const TImageDocument& palettes = BenchPalettes();
        return TConverted{
            PerceptualInterlaceConvert(photo, palettes.MixRGB(), mode, {TDitherChoice{}, g_flicker}).map, true, {}};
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

// Every palette of the settings file, one document each.
const std::vector<TImageDocument>& ScoringPalettes()
{
    static const std::vector<TImageDocument> palettes = [] {
        std::vector<TImageDocument> list(1);
        const std::size_t count = list.front().PaletteNames().size();
        list.resize(std::max<std::size_t>(count, 1));
        for (std::size_t i = 0; i < count; ++i) list[i].PaletteBoxChange(static_cast<int>(i));
        return list;
    }();
    return palettes;
}

// The three measures of a result.
struct TScores {
    double sCielab = 0;
    double ssim = 0;
    double deltaE = 0;
    TScores& operator+=(const TScores& o)
    {
        sCielab += o.sCielab, ssim += o.ssim, deltaE += o.deltaE;
        return *this;
    }
};

TScores ScoresOf(const TEyeMeasures& photo, const TBitmap32& shown)
{
    return {photo.SCielab(shown), photo.LightnessSsim(shown), photo.BlurredDeltaE(shown)};
}

// The result's measures, each in the palette it comes closest by; the picture shown in the
// converting palette comes back in `shown`. Mixed colours are the same in every palette.
TScores BestScores(const TEyeMeasures& photo, const TConverted& converted, TBitmap32& shown)
{
    if (converted.map.Width() == 0) {
        shown = converted.picture;
        return ScoresOf(photo, shown);
    }
    const TImageDocument& own = BenchPalettes();
    converted.map.WriteTo(shown, converted.mixed ? own.MixColors32() : own.C64Colors32());
    TScores best = ScoresOf(photo, shown);
    if (converted.mixed) return best;
    for (const TImageDocument& palette : ScoringPalettes()) {
        TBitmap32 other;
        converted.map.WriteTo(other, palette.C64Colors32());
        const TScores scores = ScoresOf(photo, other);
        best.sCielab = std::min(best.sCielab, scores.sCielab);
        best.ssim = std::max(best.ssim, scores.ssim);
        best.deltaE = std::min(best.deltaE, scores.deltaE);
    }
    return best;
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
        {"double", "bound", [](const TBitmap32& photo) { return TConverted{{}, false, DoublePixelBound(photo)}; }},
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
    std::printf("%-14s %-12s %-11s %8s %7s %8s %9s\n", "photo", "mode", "method", "sCIELAB", "SSIM", "deltaE", "ms");
    std::vector<std::pair<TScores, int>> sums(ModeRows().size());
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
        const std::vector<TModeRow> rows = ModeRows();
        for (std::size_t r = 0; r < rows.size(); ++r) {
            const TModeRow& row = rows[r];
            if (!onlyMode.empty() && onlyMode != row.mode) continue;
            const TBitmap32 reference = row.grey ? Grey(photo) : photo;
            const TEyeMeasures measures(reference);
            if (!row.convert) {
                const double floor = BlurredDeltaEFloor(reference, BenchColours());
                std::printf("%-14s %-12s %-11s %8s %7s %8.2f %9s\n", name.c_str(), row.mode, row.method, "-", "-", floor, "-");
                continue;
            }
            TConverted converted;
            double best = 1e30;
            for (int k = 0; k < repeat; ++k) {
                const auto start = std::chrono::steady_clock::now();
                converted = row.convert(photo);
                best = std::min(best, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            }
            TBitmap32 shown;
            const TScores scores = BestScores(measures, converted, shown);
            sums[r].first += scores;
            ++sums[r].second;
            std::printf("%-14s %-12s %-11s %8.2f %7.3f %8.2f %9.2f\n", name.c_str(), row.mode, row.method, scores.sCielab,
                        scores.ssim, scores.deltaE, best);
            if (!out.empty())
                WriteFileAtomically(out / (name + "-" + row.mode + "-" + row.method + ".png"), EncodePng(shown));
        }
    }
    const std::vector<TModeRow> rows = ModeRows();
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const auto& [sum, count] = sums[r];
        if (count == 0) continue;
        std::printf("%-14s %-12s %-11s %8.2f %7.3f %8.2f %9s\n", "mean", rows[r].mode, rows[r].method, sum.sCielab / count,
                    sum.ssim / count, sum.deltaE / count, "-");
    }
    return 0;
}
