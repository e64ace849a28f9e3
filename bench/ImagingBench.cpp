// Speed of the picture operations on a C64-sized and a full-HD picture: a preview must follow a
// slider, so none may take long on a big picture.
#include "imaging/ColourAdjust.h"
#include "imaging/Effects.h"
#include "imaging/Geometry.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <string>

namespace velkar {
namespace {

// The casts keep the low 8 bits, so red and green start over every 256 pixels: at x = 300, y = 5
// red is 44, green 5 and blue 41 (300 ^ 5 = 297, less 256). Nothing is random, so each run gets
// the same input.
TBitmap32 BenchPicture(int width, int height)
{
    TBitmap32 picture(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.SetPixel(x, y, Colour32(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y),
                                            static_cast<std::uint8_t>(x ^ y)));
    return picture;
}

// Times one entry of kOperations. The two ranges are width and height, in the order Args gives
// them below. The source is built once and stays const, so each pass starts from the same pixels.
void RunOperation(benchmark::State& state, const std::function<TBitmap32(const TBitmap32&)>& operation)
{
    const TBitmap32 picture = BenchPicture(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        // The result is made and destroyed inside the loop, so the time includes its memory as
        // well as the operation.
        TBitmap32 result = operation(picture);
        benchmark::DoNotOptimize(result.Bits());
    }
}

using P = const TBitmap32&;
// An entry added here is registered without further code. The list must stay above kRegistered,
// whose initialiser walks it: objects in one source file are initialised in order of definition.
const std::vector<std::pair<std::string, std::function<TBitmap32(P)>>> kOperations{
    {"MirrorLeftRight", [](P p) { return MirrorLeftRight(p); }},
    {"MirrorTopBottom", [](P p) { return MirrorTopBottom(p); }},
    {"Resize", [](P p) { return ResizePicture(p, p.Width() / 2, p.Height()); }},
    {"Rotate30", [](P p) { return RotatePicture(p, 30, TRotateMode::Resize); }},
    {"Rotate30Cut", [](P p) { return RotatePicture(p, 30, TRotateMode::Cut); }},
    {"Rotate30Scale", [](P p) { return RotatePicture(p, 30, TRotateMode::Scale); }},
    {"AdjustColours", [](P p) { return AdjustColours(p, TColourAdjustment{20, 30, 1.5, 40}); }},
    {"Edges", [](P p) { return ApplyEdgeEffects(p, 100, 100, 100); }},
    {"Sharpen", [](P p) { return ApplySharpenEffects(p, 100, 100); }},
    {"Trace", [](P p) { return Trace(p, 100); }},
    {"Mosaic", [](P p) { return Mosaic(p, 8, 8); }},
    {"Shift", [](P p) { return Shift(p, 17, 9); }},
    {"Wave", [](P p) { return Wave(p, 30, 10, 2); }},
    {"Marble", [](P p) { return Marble(p, 20, 10, 2); }},
    {"Twist", [](P p) { return Twist(p, 100); }},
    {"RippleRandom", [](P p) { return RippleRandom(p, 100); }},
    {"RippleTooth", [](P p) { return RippleTooth(p, 100); }},
    {"RippleTriangle", [](P p) { return RippleTriangle(p, 100); }},
    {"ShakeHorizontal", [](P p) { return Shake(p, 0.5, true); }},
    {"ShakeVertical", [](P p) { return Shake(p, 0.5, false); }},
    {"Spray", [](P p) { return Spray(p, 60); }},
    {"Posterize", [](P p) { return Posterize(p, 40); }},
    {"Solarize", [](P p) { return Solarize(p, 128); }},
    {"ColourNoise", [](P p) { return ColourNoise(p, 40); }},
    {"MonoNoise", [](P p) { return MonoNoise(p, 40); }},
    {"ChannelFilter", [](P p) { return ChannelFilter(p, TColourChannel::Green, 40, 200); }},
    {"SplitLight", [](P p) { return SplitLight(p, 5); }},
    {"Buttonize", [](P p) { return Buttonize(p, 20, 200); }},
    {"Seamless", [](P p) { return Seamless(p, 8); }},
    {"TexturizeTile", [](P p) { return TexturizeTile(p, 50); }},
    {"TexturizeOverlap", [](P p) { return TexturizeOverlap(p, 128); }},
    {"Shadow", [](P p) { return Shadow(p, TShadowDirection::DownRight); }},
};

// The initialiser is run for its effect, registering the benchmarks during static initialisation;
// the 0 only gives the constant a value.
const int kRegistered = [] {
    for (const auto& [name, operation] : kOperations) {
        // Each entry yields two benchmarks, such as BM_Mosaic/320/200 and BM_Mosaic/1920/1080. The
        // larger picture has 32.4 times the pixels, so an operation with a steady cost per pixel
        // should take about that much longer.
        benchmark::RegisterBenchmark(std::string("BM_").append(name).c_str(), RunOperation, operation)
            ->Args({320, 200})
            ->Args({1920, 1080})
            ->Unit(benchmark::kMillisecond);
    }
    return 0;
}();

}  // namespace
}  // namespace velkar
