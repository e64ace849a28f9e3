/*
 * Converts one picture file to the format its output name asks for, or to a C64 program that shows
 * the picture, and can write a PNG preview and an index map beside it. Parsing fills one
 * TConvertCommand and checks the options against each other before any picture is opened.
 * RunConvert then opens the picture into a TImageDocument, sets the palette, saves, and takes the
 * side outputs from that same document. File failures are reported here and give exit status 1;
 * usage errors found in parsing go to the caller.
 */
#include "cli/Commands.h"
#include "cli/PictureLoading.h"
#include "cli/PictureOutput.h"
#include "convert/OpenPicture.h"
#include "convert/SavePicture.h"
#include "core/NumberText.h"
#include "core/VicePalette.h"
#include "prg/PrgSave.h"
#include "formats/pc/PngFile.h"

#include <algorithm>
#include <iostream>
#include <string>

namespace velkar::cli {
namespace {

// After parsing, prgOf tells the two kinds of output apart: empty means a picture file, anything
// else a program. An empty previewOut or indexOut means that output was not asked for.
struct TConvertCommand {
    std::string input;
    std::string output;
    std::string previewOut;
    std::string indexOut;
    std::optional<int> palette;
    std::string paletteFile;  // a .vpl palette instead of a numbered one
    std::string prgOf;        // for OUT.prg: the C64 format whose picture the program shows
    TSaveRequest save;
};

TTwoColourChoice ParseTwoColours(const std::string& text)
{
    if (text == "black") return TTwoColourChoice::BlackWhite;
    if (text == "blue") return TTwoColourChoice::BlueWhite;
    if (text == "red") return TTwoColourChoice::RedWhite;
    throw EUsageError("--two-colour takes black, blue or red, not '" + text + "'");
}

// Both 256 variants choose To256Colours and differ in ditherOnDoublePixels alone, which is true
// for 256-double. The value 16 leaves that flag as it was.
void ParseDither(const std::string& text, TConvertOptions& options)
{
    if (text == "16") {
        options.multicolourDither = TMulticolourDither::To16Colours;
    } else if (text == "256-single" || text == "256-double") {
        options.multicolourDither = TMulticolourDither::To256Colours;
        options.ditherOnDoublePixels = text == "256-double";
    } else {
        throw EUsageError("--dither takes 16, 256-single or 256-double, not '" + text + "'");
    }
}

TIfliRender ParseRender(const std::string& text)
{
    if (text == "136") return TIfliRender::Render136;
    if (text == "16") return TIfliRender::Render16;
    throw EUsageError("--render takes 136 or 16, not '" + text + "'");
}

// X,Y,W,H in picture pixels.
TRect ParseSelection(const std::string& text)
{
    std::vector<int> numbers;
    std::size_t start = 0;
    // With <= a text that ends in a comma still gets its last, empty field looked at instead of
    // being taken as complete.
    while (start <= text.size()) {
        // Without a further comma find gives npos, which min cuts to the text's length, so the
        // last number runs to the end.
        const std::size_t comma = std::min(text.find(',', start), text.size());
        const auto value = TryStrToInt(text.substr(start, comma - start));
        if (!value) break;
        numbers.push_back(*value);
        start = comma + 1;
    }
    // start passes the end by one only when the last field was parsed too. "10,20,30,40" has 11
    // characters and leaves start at 12, so it is accepted; "1,2,3,4,x" has 9 characters and four
    // numbers, but stops with start at 8 instead of 10. X and Y may be zero or negative.
    if (numbers.size() != 4 || start != text.size() + 1 || numbers[2] < 1 || numbers[3] < 1)
        throw EUsageError("--select takes X,Y,W,H with a positive width and height, not '" + text + "'");
    // Width and height become the right and bottom edges: 10,20,30,40 gives the rectangle 10, 20,
    // 40, 60.
    return TRect{numbers[0], numbers[1], numbers[0] + numbers[2], numbers[1] + numbers[3]};
}

TConvertCommand ParseConvertOptions(TArgList& args)
{
    TConvertCommand command;
    while (!args.Empty()) {
        const std::string arg = args.Next();
        TConvertOptions& options = command.save.options;
        // Shared method options are tried first; what is left belongs to convert itself or is an
        // error.
        if (ParseMethodOption(arg, args, options)) {
            continue;
        } else if (arg == "-o") {
            command.output = args.ValueOf(arg);
        } else if (arg == "--two-colour") {
            options.twoColours = ParseTwoColours(args.ValueOf(arg));
        } else if (arg == "--dither") {
            ParseDither(args.ValueOf(arg), options);
        } else if (arg == "--render") {
            options.ifliRender = ParseRender(args.ValueOf(arg));
        } else if (arg == "--palette") {
            command.palette = ParsePositiveInt(arg, args.ValueOf(arg));
        } else if (arg == "--palette-file") {
            command.paletteFile = args.ValueOf(arg);
        } else if (arg == "--prg-of") {
            command.prgOf = args.ValueOf(arg);
        } else if (arg == "--select") {
            // Fitting and selection are set together, since the rectangle has a meaning only with
            // SelectArea. The fitting also goes into the choice of decoding size in RunConvert.
            command.save.fitting = TFitting::SelectArea;
            command.save.selection = ParseSelection(args.ValueOf(arg));
        } else if (arg == "--preview") {
            command.previewOut = args.ValueOf(arg);
        } else if (arg == "--index") {
            command.indexOut = args.ValueOf(arg);
        } else if (arg == "--overwrite") {
            command.save.replaceExisting = true;
        } else if (!arg.empty() && arg.front() == '-') {
            throw EUsageError("convert: unknown option " + arg);
        } else if (command.input.empty()) {
            // The first bare argument is IN and the next one OUT. If -o has already given OUT, a
            // second bare argument is refused.
            command.input = arg;
        } else if (command.output.empty()) {
            command.output = arg;
        } else {
            throw EUsageError("convert takes one IN and one OUT");
        }
    }
    if (command.input.empty()) throw EUsageError("convert needs IN");
    if (command.output.empty()) throw EUsageError("convert needs OUT");
    if (command.palette && !command.paletteFile.empty())
        throw EUsageError("--palette and --palette-file choose the same thing: give one");
    CheckMethodOptions(command.save.options);
    // Copied after the loop because OUT can come from -o or from a bare argument.
    command.save.fileName = command.output;
    if (IsPrgFileName(command.output)) {
        // From here on prgOf holds a checked extension instead of the typed text, with kla as the
        // default. A format no program can show is thereby refused before IN is opened.
        command.prgOf = ProgramPictureExtension(command.prgOf.empty() ? "kla" : command.prgOf);
    } else if (!command.prgOf.empty()) {
        throw EUsageError("--prg-of goes with an OUT.prg");
    }
    return command;
}

// The writer of the file convert writes: the program's picture format for OUT.prg.
TSaveWriter WrittenWriter(const TConvertCommand& command)
{
    // For a plain save the extension comes with its dot, as in ".kla" for out.kla; for a program
    // it is what ProgramPictureExtension returned.
    const std::string extension =
        command.prgOf.empty() ? std::filesystem::path(command.output).extension().string() : command.prgOf;
    return SaveWriterFor(extension, SaveableSettingsFormats());
}

// The command line counts palettes from 1 and the document from 0, so --palette 1 selects index 0.
// With three palettes 3 is accepted and 4 refused. The lower bound is not tested here: it rests on
// ParsePositiveInt in the parser.
void ChoosePalette(TImageDocument& document, int number)
{
    const int count = static_cast<int>(document.PaletteNames().size());
    if (number > count)
        throw EUsageError("--palette " + std::to_string(number) + ": the settings hold " + std::to_string(count) +
                          " palettes");
    document.PaletteBoxChange(number - 1);
}

}  // namespace

// Used by convert and by d64 create, so both accept the same formats and give the same message.
std::string ProgramPictureExtension(const std::string& prgOf)
{
    if (const auto extension = ViewerPictureExtension(prgOf)) return *extension;
    throw EUsageError("--prg-of takes fli, fp2, mci or a saveable bitmap format (kla, koa, ocp, aas, dd, ...), not '" +
                      prgOf + "': programs for GoDot pictures are not written");
}

int RunConvert(TArgList& args)
{
    const TConvertCommand command = ParseConvertOptions(args);
    try {
        // A bad palette file fails before the picture is converted; its messages name the file.
        std::optional<TPaletteStrings> filePalette;
        if (!command.paletteFile.empty()) filePalette = ColoursToPaletteStrings(ReadVicePaletteFile(command.paletteFile));
        TImageDocument document;
        if (!document.PaletteError().empty()) throw EFileFailed(command.input, document.PaletteError());
        {
            // A photo fitted to the C64 screen anyway is decoded at about that size.
            std::optional<TReducedPcDecoding> reduced;
            // The inner block keeps reduced alive just while OpenAsBrowser runs; its closing brace
            // ends the reduced decoding before the palette and save steps.
            if (const auto size = FittedDecodingSize(WrittenWriter(command), command.save.fitting)) reduced.emplace(*size);
            OpenAsBrowser(command.input, document);
        }
        // The palette has to be set after the picture is opened and before it is saved, so that
        // the saved file and the preview both come from the document with that palette.
        if (command.palette) ChoosePalette(document, *command.palette);
        if (filePalette) document.UsePaletteStrings(*filePalette);
        TSaveResult result = TSaveResult::NoFormat;
        try {
            if (command.prgOf.empty()) {
                result = SavePicture(document, command.save);
            } else {
                SaveViewerProgram(document, command.save, command.prgOf);
                // SaveViewerProgram has no result to test here and reports failure by throwing, so
                // getting past it counts as written. NoFormat can therefore come from SavePicture
                // alone.
                result = TSaveResult::Written;
            }
        } catch (const std::exception& error) {
            // Whatever goes wrong while saving is reported under OUT, whereas failures outside
            // this inner block keep the file name they were thrown with.
            throw EFileFailed(command.output, error.what());
        }
        if (result == TSaveResult::NoFormat) {
            ReportFileError(command.output, "no format saves files named '" +
                                                std::filesystem::path(command.output).extension().string() +
                                                "'; nothing written");
            // Leaves before the side outputs, so no preview or index map is written for a picture
            // that was not saved.
            return 1;
        }
        // Written last: if one of the side outputs fails, the status is 1 although OUT is already
        // in place.
        if (!command.previewOut.empty()) WriteOutputFile(command.previewOut, EncodePng(document.Picture()));
        if (!command.indexOut.empty()) WriteOutputFile(command.indexOut, EncodeIndexPgm(document.IndexMap()));
    } catch (const EFileFailed& failed) {
        ReportFileError(failed.File(), failed.what());
        return 1;
    }
    return 0;
}

}  // namespace velkar::cli
