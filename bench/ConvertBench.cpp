// Speed figures of the conversion commands on a 320 x 200 true-colour picture, undo step included.
#include "convert/TImageDocument.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>

namespace {

using velkar::TBitmap32;
using velkar::TImageDocument;

// A smooth picture with some grain, so that dithering and the cell rules meet many colours, as in
// a photograph.
TBitmap32 PhotoLikePicture()
{
    // The fixed seed makes each call return the same picture, so all the commands are timed on the
    // same pixels.
    std::mt19937 random(64);
    TBitmap32 picture(320, 200);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) {
            // Moves a channel by -12 to 12. The cast to int keeps the sum signed: a base of 0 with
            // a draw of 3 gives -9, which the clamp raises to 0.
            const auto grain = [&random](int base) {
                return static_cast<std::uint8_t>(std::clamp(base + int(random() % 25) - 12, 0, 255));
            };
            // Red climbs from 0 to 254 across and green from 0 to 253 down, while blue falls from
            // 255 to 1 along the diagonal, each before its own grain is added.
            picture.SetPixel(
                x, y, velkar::Colour32(grain(x * 255 / 320), grain(y * 255 / 200), grain(255 - (x + y) * 255 / 520)));
        }
    return picture;
}

template <typename Command> void RunCommand(benchmark::State& state, Command command)
{
    const TBitmap32 picture = PhotoLikePicture();
    TImageDocument document;
    for (auto _ : state) {
        // A command leaves its result in the document, so the picture and its true-colour state
        // are put back before each pass, off the clock. Without this the second pass would convert
        // the output of the first.
        state.PauseTiming();
        document.SetPicture(picture);
        document.SetColourCount(256);
        document.SetPaletteMapped(false);
        document.SetPictureMode(velkar::TPictureMode::TrueColour);
        state.ResumeTiming();
        command(document);
        benchmark::DoNotOptimize(document.IndexMap().Bits());
    }
}

void BM_Multicolour(benchmark::State& state)
{
    RunCommand(state, [](TImageDocument& d) { d.BtnMcColClick({}); });
}
BENCHMARK(BM_Multicolour)->Unit(benchmark::kMillisecond);

void BM_MulticolourDithered(benchmark::State& state)
{
    RunCommand(state, [](TImageDocument& d) {
        d.BtnMcColClick({.multicolourDither = velkar::TMulticolourDither::To256Colours, .ditherOnDoublePixels = true});
    });
}
BENCHMARK(BM_MulticolourDithered)->Unit(benchmark::kMillisecond);

void BM_Fli(benchmark::State& state)
{
    RunCommand(state, [](TImageDocument& d) { d.BtnFliColClick(); });
}
BENCHMARK(BM_Fli)->Unit(benchmark::kMillisecond);

void BM_Render136(benchmark::State& state)
{
    // BM_Render16 calls the same command and changes only this option, so the gap between the two
    // figures is the cost of the render choice.
    RunCommand(state, [](TImageDocument& d) { d.Btn136ColClick({.ifliRender = velkar::TIfliRender::Render136}); });
}
BENCHMARK(BM_Render136)->Unit(benchmark::kMillisecond);

void BM_Render16(benchmark::State& state)
{
    RunCommand(state, [](TImageDocument& d) { d.Btn136ColClick({.ifliRender = velkar::TIfliRender::Render16}); });
}
BENCHMARK(BM_Render16)->Unit(benchmark::kMillisecond);

void BM_Mci(benchmark::State& state)
{
    RunCommand(state, [](TImageDocument& d) { d.ColMCIBtnClick(); });
}
BENCHMARK(BM_Mci)->Unit(benchmark::kMillisecond);

void BM_GoDot16(benchmark::State& state)
{
    RunCommand(state, [](TImageDocument& d) { d.Btn16ColClick(); });
}
BENCHMARK(BM_GoDot16)->Unit(benchmark::kMillisecond);

void BM_TwoColours(benchmark::State& state)
{
    RunCommand(state, [](TImageDocument& d) { d.Btn2ColClick({}); });
}
BENCHMARK(BM_TwoColours)->Unit(benchmark::kMillisecond);

}  // namespace
