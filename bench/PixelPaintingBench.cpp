// Speed of painting in C64 pixels: every mouse move of a pen stroke paints the line from the last
// position and redraws the cells it changed, so that the screen follows at 60 Hz (a move must take
// well under 2 ms). The stroke's start reads the cells' shared colours once.
#include "convert/TImageDocument.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <functional>
#include <vector>

namespace velkar {
namespace {

// A photograph-like 320 x 200 picture converted by the command.
void Converted(TImageDocument& document, const std::function<void(TImageDocument&)>& convert)
{
    TBitmap32 picture(320, 200);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x)
            picture.SetPixel(x, y, Colour32(static_cast<std::uint8_t>(x * 255 / 320), static_cast<std::uint8_t>(y * 255 / 200),
                                            static_cast<std::uint8_t>((x * 7 + y * 3) % 256)));
    document.SetPicture(std::move(picture));
    document.SetColourCount(256);
    document.SetPaletteMapped(false);
    document.SetPictureMode(TPictureMode::TrueColour);
    convert(document);
}

// The 100 mouse positions of a stroke: a wave across the picture, a few pixels per move.
std::vector<TGridPoint> StrokePoints(int gridWidth)
{
    std::vector<TGridPoint> points;
    for (int i = 0; i < 100; ++i)
        points.push_back({i * (gridWidth - 1) / 99, 100 + static_cast<int>(std::lround(60 * std::sin(i / 8.0)))});
    return points;
}

void PenStroke(benchmark::State& state, const std::function<void(TImageDocument&)>& convert)
{
    TImageDocument document;
    Converted(document, convert);
    std::optional<TPixelCanvas> canvas = document.PixelCanvas(TClashPolicy::ReplaceLeastUsed);
    if (!canvas) {
        state.SkipWithError("no C64 pixels");
        return;
    }
    const std::vector<TGridPoint> points = StrokePoints(canvas->GridWidth());
    std::size_t move = 0;
    std::uint8_t value = 1;
    for (auto _ : state) {
        const TGridPoint from = points[move % points.size()], to = points[(move + 1) % points.size()];
        if (++move % points.size() == 0) value = static_cast<std::uint8_t>((value + 5) % 256);
        document.PaintPixels(*canvas, [&](TPixelCanvas& c) { PaintPen(c, from, to, value); });
        benchmark::DoNotOptimize(document.Picture().Bits());
    }
    state.counters["moves"] = static_cast<double>(move);
}

void StrokeStart(benchmark::State& state, const std::function<void(TImageDocument&)>& convert)
{
    TImageDocument document;
    Converted(document, convert);
    for (auto _ : state) {
        std::optional<TPixelCanvas> canvas = document.PixelCanvas(TClashPolicy::ReplaceLeastUsed);
        benchmark::DoNotOptimize(canvas);
    }
}

const std::vector<std::pair<std::string, std::function<void(TImageDocument&)>>> kModes{
    {"Multicolour", [](TImageDocument& d) { d.BtnMcColClick({}); }},
    {"Hires", [](TImageDocument& d) { d.Btn2ColClick({}); }},
    {"Fli", [](TImageDocument& d) { d.BtnFliColClick(); }},
    {"InterlacedFli", [](TImageDocument& d) { d.Btn136ColClick({}); }},
    {"MulticolourInterlace", [](TImageDocument& d) { d.ColMCIBtnClick(); }},
    {"GoDot", [](TImageDocument& d) { d.Btn16ColClick(); }},
};

const bool kRegistered = [] {
    for (const auto& [name, convert] : kModes) {
        benchmark::RegisterBenchmark(("BM_PixelPenMove/" + name).c_str(), PenStroke, convert)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("BM_PixelStrokeStart/" + name).c_str(), StrokeStart, convert)
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

}  // namespace
}  // namespace velkar
