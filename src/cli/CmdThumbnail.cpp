#include "cli/Commands.h"
#include "cli/PictureOutput.h"
#include "convert/Thumbnail.h"
#include "core/NumberText.h"
#include "disk/D64Thumbnail.h"
#include "formats/pc/PngFile.h"
#include "imaging/NearestScale.h"

#include <exception>
#include <string>

namespace velkar::cli {
namespace {

struct TThumbnailOptions {
    std::string file;
    std::string pngOut;
    int size = kDefaultThumbnailSize;
};

TThumbnailOptions ParseThumbnailOptions(TArgList& args)
{
    TThumbnailOptions options;
    std::vector<std::string> operands;
    while (!args.Empty()) {
        const std::string arg = args.Next();
        // There are no options at all, so anything longer than a lone dash that starts with one is
        // refused.
        if (arg.size() > 1 && arg.front() == '-') throw EUsageError("thumbnail: unknown option " + arg);
        operands.push_back(arg);
    }
    if (operands.size() < 2) throw EUsageError("thumbnail needs IN and OUT.png");
    if (operands.size() > 3) throw EUsageError("thumbnail takes IN, OUT.png and SIZE");
    options.file = operands[0];
    options.pngOut = operands[1];
    if (operands.size() == 3) {
        options.size = ParsePositiveInt("SIZE", operands[2]);
        // The maximum itself is still allowed.
        if (options.size > kMaxThumbnailSize)
            throw EUsageError("thumbnail: SIZE is at most " + std::to_string(kMaxThumbnailSize));
    }
    return options;
}

// A disk image shows its directory, or its first picture, as the settings choose.
TBitmap32 ThumbnailOf(const std::string& file, int size)
{
    if (ToLowerAscii(std::filesystem::path(file).extension().string()) != ".d64") return MakeThumbnail(file, size);
    const TBitmap32 shown = D64ThumbnailPicture(TD64Image::FromFile(file), ChosenD64ThumbnailKind());
    const TSize scaled = ThumbnailSize(shown.Width(), shown.Height(), size);
    return ScaleNearest(shown, scaled.width, scaled.height);
}

}  // namespace

// The file manager calls this for every file of a folder it shows: nothing is written for a file
// that is not a picture, so it keeps the file's icon.
int RunThumbnail(TArgList& args)
{
    const TThumbnailOptions options = ParseThumbnailOptions(args);
    std::vector<std::uint8_t> png;
    try {
        png = EncodePng(ThumbnailOf(options.file, options.size), TPngPacking::Fastest);
    } catch (const std::exception& error) {
        ReportFileError(options.file, error.what());
        return 1;
    }
    try {
        WriteOutputFile(options.pngOut, png);
    } catch (const EFileFailed& failed) {
        ReportFileError(failed.File(), failed.what());
        return 1;
    }
    return 0;
}

}  // namespace velkar::cli
