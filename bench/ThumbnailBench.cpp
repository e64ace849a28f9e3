// The file manager's thumbnails (velkar-cli thumbnail): one file read, shown as its window shows
// it, scaled to 256 on its longest side and encoded as PNG, per typical C64 picture. The target is
// at most 2 ms a file. Skipped when the samples are absent.
#include "convert/Thumbnail.h"
#include "formats/pc/PngFile.h"
#include "formats/RegisterBuiltInFormats.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

// A picture of each of the common kinds: multicolour bitmap, FLI, interlace, GEOS.
const char* const kTypicalPictures[] = {
    "kla/aftr__frighthof83-yazoo.kla",
    "fli/dlph__cpu.fli",
    "mci/dlph__test.mci",
    "fp2/dlph__a_cherry_to_cherish4-wiki.fp2",
    "geo/a10__gdesk64v106d.d64__GEOSMP1-1999.PIC.geo",
};

// The benchmark's sample with the registry filled; empty (and the benchmark skipped) when the
// sample is not there.
std::filesystem::path PreparedSample(benchmark::State& state)
{
    const std::filesystem::path file = std::filesystem::path(VELKAR_SAMPLES_DIR) / kTypicalPictures[state.range(0)];
    if (!std::filesystem::exists(file)) {
        state.SkipWithError("the sample is not beside the project");
        return {};
    }
    velkar::PictureRegistry().Clear();
    velkar::RegisterBuiltInFormats(velkar::PictureRegistry());
    state.SetLabel(file.filename().string());
    return file;
}

void BM_ThumbnailPng(benchmark::State& state)
{
    const std::filesystem::path file = PreparedSample(state);
    if (file.empty()) return;
    for (auto _ : state) {
        const auto png = velkar::EncodePng(velkar::MakeThumbnail(file, velkar::kDefaultThumbnailSize), velkar::TPngPacking::Fastest);
        benchmark::DoNotOptimize(png.data());
    }
}
BENCHMARK(BM_ThumbnailPng)->DenseRange(0, std::size(kTypicalPictures) - 1)->Unit(benchmark::kMicrosecond);

// The same without the PNG encoding: what reading, showing and scaling take.
void BM_ThumbnailPicture(benchmark::State& state)
{
    const std::filesystem::path file = PreparedSample(state);
    if (file.empty()) return;
    for (auto _ : state) {
        const auto thumbnail = velkar::MakeThumbnail(file, velkar::kDefaultThumbnailSize);
        benchmark::DoNotOptimize(thumbnail.Bits());
    }
}
BENCHMARK(BM_ThumbnailPicture)->DenseRange(0, std::size(kTypicalPictures) - 1)->Unit(benchmark::kMicrosecond);

}  // namespace
