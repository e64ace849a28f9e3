/*
 * Loads one picture, optionally switches it to a chosen GEOS scrap, and writes it as a PNG, with
 * an index file on request. The scrap has to be shown before the outputs are written, since both
 * come from the same picture object. File failures are reported and return 1; usage errors go to
 * the caller.
 */
#include "cli/Commands.h"
#include "cli/PictureLoading.h"
#include "cli/GeosScrap.h"
#include "cli/PictureOutput.h"
#include "core/FileIo.h"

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
    // Checked after the loop because -o may stand before or after the file.
    if (options.file.empty()) throw EUsageError("render needs a FILE");
    if (options.pngOut.empty()) throw EUsageError("render needs -o OUT.png");
    return options;
}

}  // namespace

int RunRender(TArgList& args)
{
    const TRenderOptions options = ParseRenderOptions(args);
    try {
        const auto picture = LoadPicture(options.file);
        if (options.scrap) {
            try {
                // The scrap is taken from the file's raw bytes, so the file is read again here.
                // Any error is rewrapped with the file's name, as the outer handler catches
                // EFileFailed only.
                ShowGeosScrap(*picture, ReadWholeFile(options.file), *options.scrap);
            } catch (const std::exception& error) {
                throw EFileFailed(options.file, error.what());
            }
        }
        WritePictureOutputs(*picture, options.file, options.pngOut, options.indexOut);
    } catch (const EFileFailed& failed) {
        ReportFileError(failed.File(), failed.what());
        return 1;
    }
    return 0;
}

}  // namespace velkar::cli
