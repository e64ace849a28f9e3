// velkar-cli: the picture core on the command line.
#include "cli/Commands.h"
#include "core/ProcessMemory.h"
#include "core/SettingsLocation.h"
#include "formats/RegisterBuiltInFormats.h"

#include <array>
#include <iostream>
#include <string>
#include <vector>

namespace velkar::cli {
namespace {

// Ends in a newline because PrintMainUsage appends the command entries directly after it.
constexpr const char* kMainUsage =
    "usage: velkar-cli [--ini PATH] COMMAND ...\n"
    "  --ini PATH   read and write only PATH (instead of your settings over the shipped velkar.ini)\n"
    "commands:\n";

// The order here is the order in the main help. Each usage text starts with the command's own name
// and ends with a newline, because the callers only put "  " or "usage: velkar-cli " before it and
// add nothing after it. Further lines of a text therefore carry their own indentation. A new
// command needs only an entry here and its run function; FindCommand and the help pick it up.
constexpr std::array kCommands{
    TCommand{"formats", "formats\n  one line per registered extension, in registration order:\n"
                        "  EXT<TAB>DESCRIPTION<TAB>CLASS\n",
             RunFormats},
    TCommand{"info", "info FILE...\n  FILE<TAB>CLASS<TAB>WxH (the size the picture reports);\n"
                     "  GEOS pictures add <TAB>Kind=...<TAB>ScrapCount=N\n",
             RunInfo},
    TCommand{"render", "render FILE -o OUT.png [--index OUT.pgm] [--scrap N]\n"
                       "  load FILE as the browser opens it and write what the picture window shows;\n"
                       "  --index writes the index map as binary PGM (P5, maxval 255);\n"
                       "  --scrap N shows entry N of a GEOS album or geoWrite document\n",
             RunRender},
    TCommand{"convert",
             "convert IN OUT [--two-colour black|blue|red] [--dither 16|256-single|256-double]\n"
             "        [--render 136|16] [--palette N | --palette-file F.vpl] [--select X,Y,W,H] [--preview OUT.png]\n"
             "        [--index OUT.pgm] [--overwrite] [--prg-of EXT] [METHOD OPTIONS]\n"
             "  open IN as the browser does and save it as OUT, the format chosen by OUT's extension\n"
             "  (fp2 fli mci 4bt clp bmp gif jpg png and the saveable settings formats), the C64 formats\n"
             "  fitted by stretching (--select: that rectangle of it) and converted as they need, the PC\n"
             "  formats written as the picture is shown; OUT.prg: a C64 program (LOAD and RUN) that shows\n"
             "  the picture converted as for --prg-of (kla by default; fli, fp2, mci or a saveable\n"
             "  multicolour or hires format)\n"
             "  until a key is pressed;\n"
             "  an existing OUT is kept unless --overwrite; --preview and --index write the picture\n"
             "  and its index map as they are after the save;\n"
             "  METHOD OPTIONS: --method classic|perceptual (classic, the default, converts as it always\n"
             "  has; perceptual matches colours as the eye sees them, for every C64 format),\n"
             "  --dither-method none|bayer4|bayer8|fs|sierra-lite|atkinson (perceptual; fs by default),\n"
             "  --strength 0..100 (perceptual; 100), --flicker 0..100 (perceptual fp2 and mci: the largest\n"
             "  lightness difference, CIELAB L*, of the two frames' colours of a pixel; 0 plain colours\n"
             "  only, 100 any pair; 70), --fit stretch|keep|crop (stretch: the whole screen;\n"
             "  keep: its shape kept, borders in the background colour; crop: its centre fills the screen)\n",
             RunConvert},
    TCommand{"batch",
             "batch --format EXT --out DIR [--prg-of EXT] [--slideshow [--delay SECONDS]] [--overwrite]\n"
             "      [--quiet] [--jobs N] [--keep-going]\n"
             "      [--selection FILE.sel] [--html [--html-png] [--html-columns N] [--html-rows N]\n"
             "      [--html-names] [--html-sizes] [--html-title T] [--html-background FILE]\n"
             "      [--html-embed] [--html-copy-c64]] [METHOD OPTIONS] [FILES...]\n"
             "  convert the selection file's pictures and FILES into DIR as EXT (fp2 fli mci 4bt bmp\n"
             "  gif jpg png and the saveable settings formats, or prg: a C64 program showing the picture\n"
             "  converted as for --prg-of, as convert writes it), the last first; DIR is made if missing;\n"
             "  d64: the pictures converted as for --prg-of (kla by default) on the disk images\n"
             "  DIR/velkar1.d64, velkar2.d64, ..., in list order, each disk filled before the next is begun,\n"
             "  with --slideshow a slideshow program first on each (as d64 create --slideshow);\n"
             "  log lines on stdout unless --quiet, a progress bar on stderr when it is a terminal;\n"
             "  existing targets are skipped unless --overwrite; --jobs N converts N files at a time;\n"
             "  a failing file ends the run unless --keep-going; --html then writes DIR/index.html\n"
             "  (index2.html, ...): previews (GIF, --html-png PNG) in DIR/previews, N columns\n"
             "  (1..10, 5) and rows (1..50, 10) a page, file names, sizes, a title, a background\n"
             "  picture copied beside the page, <embed> instead of <img>; each preview and name links\n"
             "  its converted file, or with --html-copy-c64 and a PC format the C64 file it came\n"
             "  from, copied into DIR;\n"
             "  METHOD OPTIONS as for convert\n",
             RunBatch},
    TCommand{"thumbnail",
             "thumbnail IN OUT.png [SIZE]\n"
             "  the picture as the browser's thumbnails show it, its proportions kept and its longest\n"
             "  side SIZE pixels (default 256, at most 4096), written as PNG; for a file that is not a\n"
             "  picture nothing is written and the exit status is 1 (the desktop's thumbnailer)\n",
             RunThumbnail},
    TCommand{"bench", "bench [--repeat N] [--convert EXT [METHOD OPTIONS]] FILES...\n  decode each file N times (default 100), with"
                      " --convert EXT also converted and encoded\n  as the batch run does (METHOD OPTIONS as for convert):\n"
                      "  FILE<TAB>decodes=... seconds=... us_per_decode=..., then a total line\n",
             RunBench},
    TCommand{"d64", "d64 list IMAGE [--json]\n"
                    "  d64 extract IMAGE NAME -o OUT\n"
                    "  d64 render IMAGE NAME -o OUT.png [--index OUT.pgm] [--scrap N]\n"
                    "  d64 create OUT.d64 [--name NAME] [--id ID] [--prg-of EXT] [--slideshow [--delay SECONDS]]\n"
                    "      [--overwrite] FILES...\n"
                    "  list: one line per file, the columns C64-FILENAME TYPE T S BL. GFT TI SI S/V D-CLASS\n"
                    "  A-CLASS tab-separated (--json: the disk's fields and the files as JSON);\n"
                    "  extract: the file's bytes (GEOS record files and photo scraps as a GEOS stream);\n"
                    "  render: the picture as a double click on the file opens it, written as render writes;\n"
                    "  create: a new 35-track image (header NAME, default VELKAR, and ID, default VK) with\n"
                    "  every FILE as a PRG named after it, C64 files byte for byte, PC pictures converted\n"
                    "  first as convert writes them (to kla, or to EXT as for a program's --prg-of); with\n"
                    "  --slideshow the first file is a program that shows the disk's pictures in turn\n"
                    "  (LOAD\"*\",8,1 and RUN; a key, fire or the delay, default 10 s, 0 none, shows the\n"
                    "  next, RUN/STOP ends it).\n"
                    "  In names bytes 0x20..0x7E stand for themselves, a backslash is \\\\, any other byte\n"
                    "  \\xHH; NAME takes the same escapes and may leave out the trailing \\xA0 padding.\n"
                    "  list, extract and render never write the image they read.\n",
             RunD64},
};

// Takes the stream as a parameter because requested help goes to stdout with status 0, while the
// same text after a usage error goes to stderr with status 2.
void PrintMainUsage(std::ostream& out)
{
    out << kMainUsage;
    for (const TCommand& command : kCommands) out << "  " << command.usage;
    out << "exit status: 0 success, 1 a file failed, 2 usage\n";
}

// The match is exact and case-sensitive, so "Render" is not found. The pointer returned leads into
// the static table and stays valid for the whole run; nullptr means no such command.
const TCommand* FindCommand(const std::string& name)
{
    for (const TCommand& command : kCommands)
        if (name == command.name) return &command;
    return nullptr;
}

// Prints the message, then the usage of the command concerned, or the whole help when command is
// null because none was recognised yet. It returns the status instead of exiting, so callers can
// write return UsageError(...).
int UsageError(const std::string& message, const TCommand* command)
{
    std::cerr << "velkar-cli: " << message << '\n';
    if (command != nullptr)
        std::cerr << "usage: velkar-cli " << command->usage;
    else
        PrintMainUsage(std::cerr);
    return 2;
}

// Handles the options before the command, then passes everything after the command's name to its
// run function. For "--ini a.ini render x.fli -o y.png", next moves from 0 to 2, args[2] selects
// render, and the command receives "x.fli", "-o" and "y.png".
int Run(std::vector<std::string> args)
{
    std::size_t next = 0;
    // The first argument without a leading dash ends the global options, so "--ini" after the
    // command's name is left to that command. An empty argument also ends the loop and is then
    // reported as an unknown command.
    while (next < args.size() && args[next].starts_with("-")) {
        const std::string& option = args[next];
        if (option == "--help" || option == "-h") {
            PrintMainUsage(std::cout);
            return 0;
        }
        // Past this line the option can only be --ini, which is why the rest of the loop needs no
        // further comparison.
        if (option != "--ini") return UsageError("unknown option " + option, nullptr);
        // Keeps args[next + 1] in range. The value itself is not examined, so "--ini --help" takes
        // "--help" as the path.
        if (next + 1 >= args.size()) return UsageError("--ini needs a PATH", nullptr);
        // The path is set while the options are still being read, so it is in place before formats
        // are registered and the command runs.
        SetSettingsFilePath(args[next + 1]);
        next += 2;
    }
    // Reached with no arguments at all, or with nothing but --ini pairs; it also guards the
    // args[next] below.
    if (next >= args.size()) return UsageError("no command given", nullptr);
    const TCommand* command = FindCommand(args[next]);
    if (command == nullptr) return UsageError("unknown command " + args[next], nullptr);
    // The + 1 skips the command's name. When the name is the last argument, the range is empty and
    // the command gets an empty list.
    TArgList commandArgs(std::vector<std::string>(args.begin() + static_cast<std::ptrdiff_t>(next) + 1, args.end()));
    // Help for one command is answered before any format is registered and before the command can
    // touch a file.
    if (commandArgs.WantsHelp()) {
        std::cout << "usage: velkar-cli " << command->usage;
        return 0;
    }
    // Must come before run, because the commands find their picture classes by looking a file up
    // in this registry.
    RegisterBuiltInFormats(PictureRegistry());
    // Only usage errors are handled here, where the command is known and its usage can be shown.
    // Other exceptions pass on to main, which reports them with status 1.
    try {
        return command->run(commandArgs);
    } catch (const EUsageError& error) {
        return UsageError(error.what(), command);
    }
}

}  // namespace

// Goes to stderr, so that output meant for other programs on stdout, such as the tab-separated
// lines of info, stays free of messages.
void ReportFileError(const std::string& file, const std::string& message)
{
    std::cerr << "velkar-cli: " << file << ": " << message << '\n';
}

// Has the same form as an error with "warning: " added before the message. It returns nothing and
// leaves the exit status to the caller.
void ReportWarning(const std::string& file, const std::string& message)
{
    std::cerr << "velkar-cli: " << file << ": warning: " << message << '\n';
}

}  // namespace velkar::cli

// The last stop for exceptions derived from std::exception: they become one line on stderr and
// status 1. Statuses from Run, including 2 for usage errors, are passed through unchanged.
int main(int argc, char** argv)
{
    velkar::KeepFreedMemoryForReuse();
    try {
        // argv + 1 leaves out the program's name, so index 0 in Run is the first real argument.
        return velkar::cli::Run(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::exception& error) {
        std::cerr << "velkar-cli: " << error.what() << '\n';
        return 1;
    }
}
