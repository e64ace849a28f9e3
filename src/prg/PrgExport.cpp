#include "prg/PrgExport.h"

#include "core/EVelkarError.h"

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

}  // namespace velkar
