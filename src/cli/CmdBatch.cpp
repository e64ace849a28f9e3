/*
 * Turns the batch command's arguments into settings and converts the listed pictures, reporting
 * through the exit status and stderr. Parsing fills one TBatchCommand, checks it as a whole and
 * only then derives the output format, which relies on defaults that the check has filled in. The
 * conversion loop hands the remaining paths to RunBatchParallel again after a failure when
 * --keep-going is set, so settings and disk images live outside the loop. A gallery, if asked for,
 * comes last and needs a list that was worked through to its end. Usage errors leave as
 * EUsageError, while a failing file, selection or gallery is reported here and gives status 1.
 */
#include "cli/Commands.h"
#include "convert/SelectionFile.h"
#include "convert/TBatchRun.h"
#include "core/NumberText.h"
#include "prg/DiskImages.h"
#include "prg/PrgSave.h"
#include "prg/Slideshow.h"

#include <unistd.h>

#include <algorithm>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace velkar::cli {
namespace {

struct TBatchCommand {
    std::string format;
    // Empty means the option was not given; CheckFormatOptions fills in a default for prg and d64
    // and refuses a value with other formats.
    std::string prgOf;  // with --format prg or d64: the C64 format each picture is converted for
    bool slideshow = false;  // with --format d64
    // Unset is kept apart from a given value so that --delay without --slideshow can be refused;
    // RunBatch supplies the default.
    std::optional<int> delaySeconds;
    std::string outputFolder;
    bool overwrite = false;
    bool quiet = false;
    bool keepGoing = false;
    int jobs = 1;
    std::string selection;
    std::vector<std::string> files;
    // Set as soon as one gallery option is seen; having a value is what turns the gallery on.
    std::optional<TGallerySettings> gallery;
    TConvertOptions options;
};

// Creates the settings on first use only, so the options combine in any order: --html after
// --html-columns keeps the columns already set.
TGallerySettings& Gallery(TBatchCommand& command)
{
    if (!command.gallery) command.gallery = TGallerySettings{};
    return *command.gallery;
}

// Both limits are included: with limits 1 and 10, 10 is accepted and 11 raises EUsageError.
int ParseIntInRange(const std::string& option, const std::string& value, int minimum, int maximum)
{
    const int number = ParsePositiveInt(option, value);
    if (number < minimum || number > maximum)
        throw EUsageError(option + " takes " + std::to_string(minimum) + ".." + std::to_string(maximum) + ", not " + value);
    return number;
}

// The gallery options; false when arg is none of them.
bool ParseGalleryOption(const std::string& arg, TArgList& args, TBatchCommand& command)
{
    if (arg == "--html") {
        Gallery(command);
    } else if (arg == "--html-png") {
        Gallery(command).gifPreviews = false;
    } else if (arg == "--html-columns") {
        Gallery(command).columns = ParseIntInRange(arg, args.ValueOf(arg), kGalleryMinColumns, kGalleryMaxColumns);
    } else if (arg == "--html-rows") {
        Gallery(command).rows = ParseIntInRange(arg, args.ValueOf(arg), kGalleryMinRows, kGalleryMaxRows);
    } else if (arg == "--html-names") {
        Gallery(command).showFileName = true;
    } else if (arg == "--html-sizes") {
        Gallery(command).showSize = true;
    } else if (arg == "--html-title") {
        Gallery(command).title = args.ValueOf(arg);
    } else if (arg == "--html-background") {
        Gallery(command).background = args.ValueOf(arg);
    } else if (arg == "--html-embed") {
        Gallery(command).useEmbed = true;
    } else if (arg == "--html-copy-c64") {
        Gallery(command).copyC64Files = true;
    } else {
        return false;
    }
    return true;
}

// --format EXT names the extension (with or without its dot, any case).
bool IsFormat(const std::string& format, const std::string& extension)
{
    // Only the format is lowered, so the extension must be passed in lower case and without a dot:
    // ".PRG" becomes ".prg" and matches "prg".
    const std::string lower = ToLowerAscii(format);
    return lower == extension || lower == "." + extension;
}

bool IsProgramFormat(const std::string& format) { return IsFormat(format, "prg"); }
bool IsDiskFormat(const std::string& format) { return IsFormat(format, "d64"); }

// What --prg-of, --slideshow and --delay say go with the output format.
void CheckFormatOptions(TBatchCommand& command)
{
    const bool program = IsProgramFormat(command.format);
    const bool disk = IsDiskFormat(command.format);
    if (program || disk) {
        // Replaces the option's text with what ProgramPictureExtension returns, so OutputFormat
        // must run after this check.
        command.prgOf = ProgramPictureExtension(command.prgOf.empty() ? "kla" : command.prgOf);
    } else if (!command.prgOf.empty()) {
        throw EUsageError("--prg-of goes with --format prg or d64");
    }
    if (program && command.gallery) throw EUsageError("--html shows pictures: programs (--format prg) have no preview");
    if (disk && command.gallery) throw EUsageError("--html shows pictures: disk images (--format d64) have no preview");
    if (command.slideshow && !disk) throw EUsageError("--slideshow goes with --format d64");
    // A delay depends on --slideshow, which the check above has already tied to d64, so the disk
    // format needs no second test here.
    if (command.delaySeconds && !command.slideshow) throw EUsageError("--delay goes with --slideshow");
}

// Each option takes its own value from args, so the loop always stands at the next option or file.
// A repeated --format or --out replaces the earlier value, while file names add up. Checks that
// involve several options wait until the loop is done, which makes their order on the command line
// irrelevant.
TBatchCommand ParseBatchOptions(TArgList& args)
{
    TBatchCommand command;
    while (!args.Empty()) {
        const std::string arg = args.Next();
        if (arg == "--format") {
            command.format = args.ValueOf(arg);
        } else if (arg == "--prg-of") {
            command.prgOf = args.ValueOf(arg);
        } else if (arg == "--slideshow") {
            command.slideshow = true;
        } else if (arg == "--delay") {
            command.delaySeconds = ParseShowDelay(args.ValueOf(arg));
        } else if (arg == "--out") {
            command.outputFolder = args.ValueOf(arg);
        } else if (arg == "--overwrite") {
            command.overwrite = true;
        } else if (arg == "--quiet") {
            command.quiet = true;
        } else if (arg == "--keep-going") {
            command.keepGoing = true;
        } else if (arg == "--jobs") {
            command.jobs = ParsePositiveInt(arg, args.ValueOf(arg));
        } else if (arg == "--selection") {
            command.selection = args.ValueOf(arg);
        } else if (ParseGalleryOption(arg, args, command)) {
        } else if (ParseMethodOption(arg, args, command.options)) {
        } else if (!arg.empty() && arg.front() == '-') {
            // Reached only after the gallery and method parsers have declined the argument. A file
            // whose name starts with a dash has to be given with a path, such as ./-a.kla.
            throw EUsageError("batch: unknown option " + arg);
        } else {
            command.files.push_back(arg);
        }
    }
    if (command.format.empty()) throw EUsageError("batch needs --format EXT");
    if (command.outputFolder.empty()) throw EUsageError("batch needs --out DIR");
    CheckMethodOptions(command.options);
    CheckFormatOptions(command);
    return command;
}

// The output format of the command: a program showing the --prg-of picture, or a picture format
// (that of --prg-of for disk images).
TBatchFormat OutputFormat(const TBatchCommand& command)
{
    // Built by hand from the checked prgOf instead of being looked up among the picture formats.
    if (IsProgramFormat(command.format)) return TBatchFormat{"C64 program (*.prg)", false, command.prgOf};
    if (IsDiskFormat(command.format)) return FindBatchFormat(command.prgOf);
    return FindBatchFormat(command.format);
}

}  // namespace

TBatchFormat FindBatchFormat(const std::string& extension)
{
    const auto formats = BatchOutputFormats(SaveableSettingsFormats());
    if (const auto format = BatchFormatOfExtension(extension, formats)) return *format;
    std::string known;
    // Each extension brings its own leading space, which is why the message has none after its
    // colon.
    for (const TBatchFormat& format : formats) known += " " + BatchOutputExtension(format.text);
    throw EUsageError("--format " + extension + " is no output format; they are:" + known);
}

namespace {

// The list as the dialog builds it: the selection file's paths, then the files, each once.
std::vector<std::string> BatchEntries(const TBatchCommand& command)
{
    std::vector<std::string> entries;
    const auto add = [&](const std::string& path) {
        // Paths are compared as text and keep their first position: a selection of a, b followed
        // by the files b, c gives a, b, c, but a and ./a stay two entries.
        if (std::find(entries.begin(), entries.end(), path) == entries.end()) entries.push_back(path);
    };
    if (!command.selection.empty()) {
        for (const std::string& path : LoadSelectionFile(command.selection)) add(path);
    }
    for (const std::string& path : command.files) add(path);
    return entries;
}

// Redraws one line by returning to its start, so other stderr output must end that line first.
// Position must lie in 0..maximum, or the count of spaces would go negative. At 3 of 8 the bar has
// 3 * 40 / 8 = 15 marks and 25 spaces; a maximum of 0 draws it full.
void ShowProgress(int position, int maximum)
{
    constexpr int kBarWidth = 40;
    const int filled = maximum > 0 ? position * kBarWidth / maximum : kBarWidth;
    std::cerr << "\r[" << std::string(static_cast<std::size_t>(filled), '#')
              << std::string(static_cast<std::size_t>(kBarWidth - filled), ' ') << "] " << position << '/' << maximum
              << std::flush;
}

}  // namespace

int RunBatch(TArgList& args)
{
    const TBatchCommand command = ParseBatchOptions(args);
    TBatchSettings settings;
    settings.format = OutputFormat(command);
    settings.writeProgram = SaveViewerProgram;
    if (IsDiskFormat(command.format)) {
        // One set of images for every run of the loop below, so that going on after a failure
        // goes on with the next image's number.
        settings.diskImages = std::make_shared<TD64BatchImages>(
            command.outputFolder, command.slideshow, command.delaySeconds.value_or(kDefaultShowDelaySeconds));
    }
    settings.outputFolder = command.outputFolder;
    settings.overwrite = command.overwrite;
    settings.quiet = command.quiet;
    settings.options = command.options;
    std::vector<std::string> entries;
    try {
        entries = BatchEntries(command);
    } catch (const std::exception& failure) {
        // An unreadable selection ends the command before any conversion, even if files were also
        // named.
        ReportFileError(command.selection, failure.what());
        return 1;
    }

    // The bar is drawn only when stderr is a terminal, which keeps its carriage returns out of
    // redirected output.
    const bool showBar = !command.quiet && isatty(STDERR_FILENO) != 0;
    TBatchCallbacks callbacks;
    callbacks.log = [](const std::string& line) { std::cout << line << '\n' << std::flush; };
    if (showBar) callbacks.progress = ShowProgress;
    // The run uses up entries, so the gallery needs this copy of the full list, which also still
    // names files that failed.
    const std::vector<std::string> listed = entries;
    bool failed = false;
    while (!entries.empty()) {
        try {
            RunBatchParallel(entries, settings, callbacks, command.jobs);
        } catch (const EBatchFileError& failure) {
            if (showBar) std::cerr << '\n';
            ReportFileError(failure.Source(), failure.what());
            // Stays set when later files succeed, so a run continued by --keep-going still ends
            // with status 1.
            failed = true;
            // Leaving here keeps the failed file in entries, and the non-empty list then prevents
            // the gallery below.
            if (!command.keepGoing) break;
            // The run put the failed file back at the end of the list; going on skips it.
            std::erase(entries, failure.Source());
        }
    }
    if (showBar) std::cerr << '\n';
    if (command.gallery && entries.empty()) {
        try {
            WriteBatchGallery(listed, settings, *command.gallery, callbacks);
        } catch (const std::exception& failure) {
            ReportFileError(command.outputFolder, failure.what());
            return 1;
        }
    }
    return failed ? 1 : 0;
}

}  // namespace velkar::cli
