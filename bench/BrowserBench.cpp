// The browser's thumbnail work for a folder of real C64 pictures: each file loaded through the
// registry, shown as its window shows it and stretched into 160 x 100, one after another (the
// browser spreads the files over its worker threads). Skipped when the samples are absent.
#include "convert/OpenPicture.h"
#include "convert/TImageDocument.h"
#include "core/TPictureRegistry.h"
#include "formats/RegisterBuiltInFormats.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

namespace {

std::vector<std::filesystem::path> SamplePictures()
{
    std::vector<std::filesystem::path> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(VELKAR_SAMPLES_DIR, error)) {
        const auto extension = entry.path().extension();
        if (entry.is_regular_file() && extension != ".d64" && extension != ".tsv" && extension != ".md")
            files.push_back(entry.path());
    }
    return files;
}

void BM_ThumbnailsOfTheSamples(benchmark::State& state)
{
    const auto files = SamplePictures();
    if (files.empty()) {
        state.SkipWithError("no samples beside the project");
        return;
    }
    velkar::PictureRegistry().Clear();
    velkar::RegisterBuiltInFormats(velkar::PictureRegistry());
    velkar::TBitmap32 thumbnail(160, 100);
    for (auto _ : state) {
        for (const auto& file : files) {
            try {
                const auto picture = velkar::PictureRegistry().LoadByName(file);
                velkar::TImageDocument document;
                velkar::ShowLoadedPicture(*picture, file, document);
                const velkar::TBitmap32& shown = document.Picture();
                if (!shown.Empty()) velkar::StretchCopy(thumbnail, thumbnail.BoundsRect(), shown, shown.BoundsRect());
            } catch (const std::exception&) {
                // a file no class reads keeps its icon
            }
        }
        benchmark::DoNotOptimize(thumbnail.Bits());
    }
    state.counters["files"] = static_cast<double>(files.size());
}
BENCHMARK(BM_ThumbnailsOfTheSamples)->Unit(benchmark::kMillisecond);

}  // namespace
