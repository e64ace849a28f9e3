// Any bytes through every PC picture reader: the first byte picks the reader, the rest is the
// file. Each input must end in a picture of the size the reader reports or in an EVelkarError.
#include "core/EVelkarError.h"
#include "formats/pc/BmpReader.h"
#include "formats/pc/CutReader.h"
#include "formats/pc/GifFile.h"
#include "formats/pc/JpegFile.h"
#include "formats/pc/PcdReader.h"
#include "formats/pc/PcxReader.h"
#include "formats/pc/PngFile.h"
#include "formats/pc/PnmReader.h"
#include "formats/pc/PsdReader.h"
#include "formats/pc/PspReader.h"
#include "formats/pc/TgaReader.h"
#include "formats/pc/TiffReader.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <span>

namespace {

using TDecode = velkar::TPcImage (*)(std::span<const std::uint8_t>);

// A Dr. Halo picture with its palette file: the first 1024 bytes are the palette file.
velkar::TPcImage DecodeCutWithPalette(std::span<const std::uint8_t> bytes)
{
    const std::size_t split = std::min<std::size_t>(bytes.size(), 1024);
    return velkar::DecodeCut(bytes.subspan(split), bytes.first(split));
}

// Append new readers at the end: the seeds' first bytes name these positions.
constexpr std::array<TDecode, 12> kReaders{
    velkar::DecodeBmp, velkar::DecodePng, velkar::DecodeJpeg, velkar::DecodeGif,
    velkar::DecodeTiff, velkar::DecodeTga, velkar::DecodePcx, velkar::DecodePnm,
    velkar::DecodePsd,  DecodeCutWithPalette, velkar::DecodePcd,
    velkar::DecodePsp,
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) return 0;
    const TDecode decode = kReaders[data[0] % kReaders.size()];
    try {
        const velkar::TPcImage image = decode(std::span<const std::uint8_t>(data + 1, size - 1));
        const auto& picture = image.picture;
        if (picture.Width() > velkar::kMaxPcPictureSide || picture.Height() > velkar::kMaxPcPictureSide) std::abort();
        volatile std::uint32_t sink = 0;
        for (int y = 0; y < picture.Height(); ++y) sink = sink + picture.ScanLine(y)[picture.Width() - 1];
    } catch (const velkar::EVelkarError&) {
    }
    return 0;
}
