// velkar-cli d64 create: a new disk image holding the given files. C64 files go on it byte for byte;
// PC pictures are converted first, as convert writes them.
#include "cli/Commands.h"

#include "cli/PictureOutput.h"
#include "convert/SavePicture.h"
#include "core/NumberText.h"
#include "disk/TD64Image.h"
#include "disk/TD64Writer.h"
#include "prg/DiskImages.h"
#include "prg/Slideshow.h"

#include <filesystem>
#include <iostream>
#include <optional>

namespace velkar::cli {
namespace {

struct TCreateOptions {
    std::string out;
    std::string diskName = "VELKAR";
    std::string diskId = "VK";
    std::string pcPictureExtension = ".kla";
    bool overwrite = false;
    bool slideshow = false;
    // Stays empty unless --delay was given, which lets the parser refuse a delay without a
    // slideshow. The default is filled in later.
    std::optional<int> delaySeconds;
    std::vector<std::string> files;
};

TCreateOptions ParseCreateOptions(TArgList& args)
{
    TCreateOptions options;
    bool optionsEnded = false;
    std::string prgOf;
    while (!args.Empty()) {
        const std::string arg = args.Next();
        // The first bare argument is OUT and the following ones are FILES: "a.d64 x.kla y.kla"
        // gives a.d64 and two files. The test for an empty argument must come before front(),
        // which needs a character. A lone "-" goes on to the options and is refused.
        if (optionsEnded || arg.empty() || arg.front() != '-') {
            (options.out.empty() ? options.out : options.files.emplace_back()) = arg;
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "--name") {
            options.diskName = args.ValueOf(arg);
        } else if (arg == "--id") {
            options.diskId = args.ValueOf(arg);
        } else if (arg == "--prg-of") {
            prgOf = args.ValueOf(arg);
        } else if (arg == "--overwrite") {
            options.overwrite = true;
        } else if (arg == "--slideshow") {
            options.slideshow = true;
        } else if (arg == "--delay") {
            options.delaySeconds = ParseShowDelay(args.ValueOf(arg));
        } else {
            throw EUsageError("d64 create: unknown option " + arg);
        }
    }
    if (options.out.empty()) throw EUsageError("d64 create needs OUT.d64");
    if (options.files.empty()) throw EUsageError("d64 create needs FILES to put on the disk");
    if (options.diskName.empty() || options.diskName.size() > kCbmNameLength)
        throw EUsageError("--name takes 1 to 16 characters, not '" + options.diskName + "'");
    if (options.diskId.size() != 2) throw EUsageError("--id takes two characters, not '" + options.diskId + "'");
    // Without --prg-of the default .kla stays in force.
    if (!prgOf.empty()) options.pcPictureExtension = ProgramPictureExtension(prgOf);
    if (options.delaySeconds && !options.slideshow) throw EUsageError("--delay goes with --slideshow");
    return options;
}

}  // namespace

// Both ends of the range are allowed. Text that is no number is refused with the same message as
// one out of range.
int ParseShowDelay(const std::string& text)
{
    const auto seconds = TryStrToInt(text);
    if (!seconds || *seconds < 0 || *seconds > kMaxShowDelaySeconds)
        throw EUsageError("--delay takes 0.." + std::to_string(kMaxShowDelaySeconds) + " seconds (0: until a key), not '" +
                          text + "'");
    return *seconds;
}

int RunD64Create(TArgList& args)
{
    const TCreateOptions options = ParseCreateOptions(args);
    try {
        // Both refusals come before the files are read and converted, so a run that cannot write
        // its output stops early.
        RefuseImageAmongFiles(options.out, options.files);
        RefuseExistingFile(options.out, options.overwrite);
        std::vector<TDiskFile> files;
        for (const std::string& file : options.files) {
            // The callback passes load warnings on under the name of the file being added, not
            // under that of the disk image.
            files.push_back(DiskFileOf(file, options.pcPictureExtension,
                                       [&](const TGraphic& picture) { WarnAboutLoadStatus(file, picture); }));
        }
        TDiskImageOptions image;
        image.diskName = options.diskName;
        image.diskId = options.diskId;
        image.slideshow = options.slideshow;
        // Set with or without a slideshow; the parser has already refused a --delay that has no
        // show to go with.
        image.delaySeconds = options.delaySeconds.value_or(kDefaultShowDelaySeconds);
        image.imageFile = options.out;
        // The callback warns about a file that the show leaves out; the warning does not change
        // the exit status.
        const auto bytes = MakeD64Image(files, image, [](const TDiskFile& file) {
            ReportWarning(file.source, "not in the slideshow: no viewer of the show takes this file");
        });
        WriteSavedFile(options.out, bytes, options.overwrite);
        // The finished bytes are opened again as an image to count the free blocks, so the figure
        // comes from the disk as written.
        const TD64Image written(bytes);
        // A slideshow adds one to the count: three files with --slideshow are printed as 4 files.
        std::cout << options.out << ": " << files.size() + (options.slideshow ? 1 : 0) << " files, "
                  << BamFreeBlocks(written) << " blocks free\n";
    } catch (const EDiskFileError& failed) {
        // Caught ahead of EVelkarError because it knows which file failed; the errors caught below
        // are reported under OUT.
        ReportFileError(failed.File(), failed.what());
        return 1;
    } catch (const EVelkarError& error) {
        ReportFileError(options.out, error.what());
        return 1;
    }
    return 0;
}

}  // namespace velkar::cli
