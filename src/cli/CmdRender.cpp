#include "cli/Commands.h"
#include "cli/PictureLoading.h"
#include "core/FileIo.h"
#include "formats/PngFile.h"
#include "formats/TIniPic.h"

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

void WriteOutput(const std::string& file, const std::vector<std::uint8_t>& bytes)
{
    try {
        WriteFileAtomically(file, bytes);
    } catch (const std::exception& error) {
        throw EFileFailed(file, error.what());
    }
}

// What the picture window shows: settings-defined pictures as the window draws their index map
// (through the palette, or the mixed-colour table for the interlaced layout); the others as they
// rendered themselves.
TBitmap32 ShownPicture(const TGraphic& picture)
{
    const auto* iniPic = dynamic_cast<const TIniPic*>(&picture);
    if (iniPic == nullptr) return picture.Picture();
    TBitmap32 shown;
    picture.IndexMap().WriteTo(shown, IniPicViewColours(IniPicView(*iniPic), LoadDefaultPaletteTable()));
    return shown;
}

}  // namespace

int RunRender(TArgList& args)
{
    const TRenderOptions options = ParseRenderOptions(args);
    try {
        const auto picture = LoadPicture(options.file);
        if (options.scrap) throw EFileFailed(options.file, "--scrap applies to GEOS pictures only");
        if (!options.indexOut.empty() && picture->IndexMap().Empty())
            throw EFileFailed(options.file, "the picture has no index map");
        const auto png = [&] {
            try {
                return EncodePng(ShownPicture(*picture));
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
