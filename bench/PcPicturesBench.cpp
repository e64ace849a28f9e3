// Decoding a 320 x 200 PNG and JPEG through our readers against calling the library alone into a
// buffer of the same layout: the readers' own work (checks, the picture) should cost little.
#include "formats/pc/JpegFile.h"
#include "formats/pc/PngFile.h"

#include <benchmark/benchmark.h>
#include <jpeglib.h>
#include <png.h>

#include <cstdint>
#include <vector>

namespace {

using namespace velkar;

constexpr int kWidth = 320;
constexpr int kHeight = 200;

// Smooth colour with a little deterministic noise: compresses like a photo, not like a flat area.
TBitmap32 MakePhotoLike()
{
    TBitmap32 picture(kWidth, kHeight);
    std::uint32_t noise = 12345;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            noise = noise * 1103515245u + 12345u;
            const int n = static_cast<int>((noise >> 16) & 15);
            picture.SetPixel(x, y, Colour32(static_cast<std::uint8_t>(x * 255 / kWidth / 2 + n), static_cast<std::uint8_t>(y + n),
                                            static_cast<std::uint8_t>((x + y) / 3 + n)));
        }
    return picture;
}

const std::vector<std::uint8_t>& PngBytes()
{
    static const std::vector<std::uint8_t> bytes = EncodePng(MakePhotoLike());
    return bytes;
}

const std::vector<std::uint8_t>& JpegBytes()
{
    static const std::vector<std::uint8_t> bytes = EncodeJpeg(MakePhotoLike());
    return bytes;
}

void BM_PngOurReader(benchmark::State& state)
{
    for (auto _ : state) benchmark::DoNotOptimize(DecodePng(PngBytes()));
}
BENCHMARK(BM_PngOurReader);

// libpng's simplified API straight into a BGRA buffer.
void BM_PngLibraryAlone(benchmark::State& state)
{
    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(kWidth) * kHeight * 4);
    for (auto _ : state) {
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        png_image_begin_read_from_memory(&image, PngBytes().data(), PngBytes().size());
        image.format = PNG_FORMAT_BGRA;
        png_image_finish_read(&image, nullptr, buffer.data(), 0, nullptr);
        benchmark::DoNotOptimize(buffer.data());
    }
}
BENCHMARK(BM_PngLibraryAlone);

void BM_JpegOurReader(benchmark::State& state)
{
    for (auto _ : state) benchmark::DoNotOptimize(DecodeJpeg(JpegBytes()));
}
BENCHMARK(BM_JpegOurReader);

// libjpeg with the standard error manager straight into a BGRA buffer.
void BM_JpegLibraryAlone(benchmark::State& state)
{
    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(kWidth) * kHeight * 4);
    for (auto _ : state) {
        jpeg_decompress_struct info{};
        jpeg_error_mgr errors{};
        info.err = jpeg_std_error(&errors);
        jpeg_create_decompress(&info);
        jpeg_mem_src(&info, JpegBytes().data(), static_cast<unsigned long>(JpegBytes().size()));
        jpeg_read_header(&info, TRUE);
        info.out_color_space = JCS_EXT_BGRA;
        jpeg_start_decompress(&info);
        while (info.output_scanline < info.output_height) {
            JSAMPROW row = buffer.data() + static_cast<std::size_t>(info.output_scanline) * kWidth * 4;
            jpeg_read_scanlines(&info, &row, 1);
        }
        jpeg_finish_decompress(&info);
        jpeg_destroy_decompress(&info);
        benchmark::DoNotOptimize(buffer.data());
    }
}
BENCHMARK(BM_JpegLibraryAlone);

}  // namespace
