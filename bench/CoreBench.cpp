// Speed figures of the pixel buffers every decoder and window draws through.
#include "core/C64Colours.h"
#include "core/TBitmap32.h"
#include "core/TByteMap.h"

#include <benchmark/benchmark.h>

namespace {

void BM_WriteIndexMapThroughColourList(benchmark::State& state)
{
    velkar::TByteMap map(320, 200);
    // The indices run from 0 to 15 and start over, so the lookup meets 16 different entries; 320
    // is a multiple of 16, so every row is alike.
    for (int i = 0; i < 320 * 200; ++i) map.Bits()[i] = static_cast<std::uint8_t>(i & 15);
    velkar::TColourList colours{};
    velkar::TBitmap32 picture;
    for (auto _ : state) {
        map.WriteTo(picture, colours);
        benchmark::DoNotOptimize(picture.Bits());
    }
}
BENCHMARK(BM_WriteIndexMapThroughColourList);

void BM_StretchC64PictureToThumbnail(benchmark::State& state)
{
    // Both bitmaps are made before the loop, which leaves only the scaling on the clock. Each side
    // halves: 64,000 pixels become 16,000.
    const velkar::TBitmap32 picture(320, 200);
    velkar::TBitmap32 thumbnail(160, 100);
    for (auto _ : state) {
        velkar::StretchCopy(thumbnail, thumbnail.BoundsRect(), picture, picture.BoundsRect());
        benchmark::DoNotOptimize(thumbnail.Bits());
    }
}
BENCHMARK(BM_StretchC64PictureToThumbnail);

}  // namespace
