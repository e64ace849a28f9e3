#include "cli/Commands.h"
#include "cli/PictureLoading.h"
#include "core/FileIo.h"
#include "formats/PngFile.h"
#include "formats/TGeoPic.h"

#include <optional>
#include <string>

namespace velkar::cli {
namespace {

struct TRenderOptions {
    std::string file;
    std::string pngOut;
    std::string indexOut;
    std::optional<int> scrap;
};

TRenderOptions ParseRenderOptions(TArgList& args)
{
    TRenderOptions options;
    while (!args.Empty()) {
        const std::string arg = args.Next();
        if (arg == "-o") {
            options.pngOut = args.ValueOf(arg);
        } else if (arg == "--index") {
            options.indexOut = args.ValueOf(arg);
        } else if (arg == "--scrap") {
            options.scrap = ParsePositiveInt(arg, args.ValueOf(arg));
        } else if (!arg.empty() && arg.front() == '-') {
            throw EUsageError("render: unknown option " + arg);
        } else if (options.file.empty()) {
            options.file = arg;
        } else {
            throw EUsageError("render takes one FILE");
        }
    }
    if (options.file.empty()) throw EUsageError("render needs a FILE");
    if (options.pngOut.empty()) throw EUsageError("render needs -o OUT.png");
    return options;
}

// Binary PGM (P5, maxval 255) of the index map, one byte per pixel.
std::vector<std::uint8_t> EncodeIndexPgm(const TByteMap& map)
{
    const std::string header = "P5\n" + std::to_string(map.Width()) + " " + std::to_string(map.Height()) + "\n255\n";
    std::vector<std::uint8_t> out(header.begin(), header.end());
    out.insert(out.end(), map.Bits(), map.Bits() + static_cast<std::size_t>(map.Width()) * map.Height());
    return out;
}

// Shows entry scrap of a GEOS album or geoWrite document as the picture window pages to it: the
// loaded object, its Kind now set, reloads the file with that entry chosen.
void SelectScrap(TGraphic& picture, int scrap, const std::string& file)
{
    auto* geos = dynamic_cast<TGeoPic*>(&picture);
    if (geos == nullptr) throw EFileFailed(file, "--scrap applies to GEOS pictures only");
    if (scrap > geos->ScrapCount())
        throw EFileFailed(file, "--scrap " + std::to_string(scrap) + ": the document holds " +
                                    std::to_string(geos->ScrapCount()) + " scraps (Kind=" + geos->Kind() + ")");
    geos->SetShowFirstScrap(false);
    geos->SetScrapIndex(static_cast<std::uint8_t>(scrap));
    try {
        geos->LoadFromFile(file);
    } catch (const std::exception& error) {
        throw EFileFailed(file, error.what());
    }
}

void WriteOutput(const std::string& file, const std::vector<std::uint8_t>& bytes)
{
    try {
        WriteFileAtomically(file, bytes);
    } catch (const std::exception& error) {
        throw EFileFailed(file, error.what());
    }
}

}  // namespace

int RunRender(TArgList& args)
{
    const TRenderOptions options = ParseRenderOptions(args);
    try {
        const auto picture = LoadPicture(options.file);
        if (options.scrap) SelectScrap(*picture, *options.scrap, options.file);
        if (!options.indexOut.empty() && picture->IndexMap().Empty())
            throw EFileFailed(options.file, "the picture has no index map");
        const auto png = [&] {
            try {
                return EncodePng(picture->Picture());
            } catch (const std::exception& error) {
                throw EFileFailed(options.file, error.what());
            }
        }();
        WriteOutput(options.pngOut, png);
        if (!options.indexOut.empty()) WriteOutput(options.indexOut, EncodeIndexPgm(picture->IndexMap()));
    } catch (const EFileFailed& failed) {
        ReportFileError(failed.File(), failed.what());
        return 1;
    }
    return 0;
}

}  // namespace velkar::cli
