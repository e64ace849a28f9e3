#include "prg/PrgExport.h"

#include "core/EVelkarError.h"
#include "core/TByteReader.h"

#include <string>

namespace velkar {

std::vector<std::uint8_t> MakeKoalaViewerPrg(std::span<const std::uint8_t> koalaFile)
{
    if (koalaFile.size() < kKoalaFileSize)
        throw EVelkarError("a Koala Painter picture has " + std::to_string(kKoalaFileSize) + " bytes, this one " +
                           std::to_string(koalaFile.size()));
    std::vector<std::uint8_t> program(prg::kKoalaViewer.begin(), prg::kKoalaViewer.end());
    const auto picture = koalaFile.subspan(2, kKoalaFileSize - 2);  // without its load address
    program.insert(program.end(), picture.begin(), picture.end());
    return program;
}

std::vector<std::uint8_t> MakeFliViewerPrg(std::span<const std::uint8_t> fliFile)
{
    if (fliFile.size() < kFliFileSize)
        throw EVelkarError("an FLI-Designer picture has " + std::to_string(kFliFileSize) + " bytes, this one " +
                           std::to_string(fliFile.size()));
    std::vector<std::uint8_t> program(prg::kFliViewer.begin(), prg::kFliViewer.end());
    const auto picture = fliFile.subspan(2, kFliFileSize - 2);
    program.insert(program.end(), picture.begin(), picture.end());
    // The viewer moves whole pages, $3c00-$7fff: the last, unused byte is carried too.
    program.push_back(0);
    return program;
}

namespace {

constexpr std::uint16_t kKoalaLoadAddress = 0x6000;
constexpr std::size_t kBitmapSize = 8000;
constexpr std::size_t kCellCount = 1000;

void AppendFrom(std::vector<std::uint8_t>& koala, std::span<const std::uint8_t> file, std::int64_t offset,
                std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
        koala.push_back(offset < 0 ? std::uint8_t{0} : ByteAt(file, static_cast<std::size_t>(offset) + i));
}

}  // namespace

std::vector<std::uint8_t> KoalaFileOf(std::span<const std::uint8_t> file, const TIniWriteFormat& format)
{
    std::vector<std::uint8_t> koala{kKoalaLoadAddress & 0xFF, kKoalaLoadAddress >> 8};
    const std::int64_t start = DataStartOffset(format.loadAddressYes, format.headerLength);
    AppendFrom(koala, file, start + CellDataPosition(format.bitmap1), kBitmapSize);
    AppendFrom(koala, file, start + CellDataPosition(format.vram1), kCellCount);
    AppendFrom(koala, file, start + CellDataPosition(format.cram), kCellCount);
    AppendFrom(koala, file, start + SingleBackgroundPosition(format.bram1, format.loadAddressYes), 1);
    return koala;
}

}  // namespace velkar
