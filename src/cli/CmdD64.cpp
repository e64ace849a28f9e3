// velkar-cli d64: the directory of a D64 image, extracting a file, and rendering a picture on it as
// the browser's double click opens it. The image is only ever read.
#include "cli/Commands.h"
#include "cli/GeosScrap.h"
#include "cli/PictureOutput.h"
#include "disk/CbmNameText.h"
#include "disk/D64Opening.h"
#include "disk/TCbmDirectory.h"

#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

namespace velkar::cli {
namespace {

// Which fields are filled depends on action: json belongs to list, out to extract and render,
// indexOut and scrap to render. nameText stays empty for list.
struct TD64Options {
    std::string action;
    std::string image;
    std::string nameText;  // as typed, with its escapes
    std::string out;
    std::string indexOut;
    bool json = false;
    std::optional<int> scrap;
};

// The message is built before the call even when the condition holds, so an expression inside it
// must be valid in both cases.
void Require(bool condition, const std::string& message)
{
    if (!condition) throw EUsageError(message);
}

TD64Options ParseD64Options(TArgList& args)
{
    Require(!args.Empty(), "d64 needs list, extract, render or create");
    TD64Options options;
    options.action = args.Next();
    // RunD64 takes create out before this parser runs, so the word does not get this far.
    Require(options.action == "list" || options.action == "extract" || options.action == "render",
            "d64: unknown action " + options.action);
    std::vector<std::string> positional;
    bool optionsEnded = false;  // after "--" a NAME may start with "-"
    while (!args.Empty()) {
        const std::string arg = args.Next();
        if (optionsEnded) {
            positional.push_back(arg);
        } else if (arg == "--") {
            // Every later argument is positional, so -o has to come before it: "extract disk.d64
            // -o out -- -NAME" yields the image disk.d64 and the name -NAME.
            optionsEnded = true;
        } else if (arg == "--json" && options.action == "list") {
            options.json = true;
        } else if (arg == "-o" && options.action != "list") {
            options.out = args.ValueOf(arg);
        } else if (arg == "--index" && options.action == "render") {
            options.indexOut = args.ValueOf(arg);
        } else if (arg == "--scrap" && options.action == "render") {
            options.scrap = ParsePositiveInt(arg, args.ValueOf(arg));
        } else if (arg.size() > 1 && arg.front() == '-') {
            // Each option above is tied to its actions, so one that belongs to another action ends
            // here: "d64 list -o X" reports -o as unknown. A lone "-" has size 1 and counts as
            // positional.
            throw EUsageError("d64 " + options.action + ": unknown option " + arg);
        } else {
            positional.push_back(arg);
        }
    }
    const std::size_t wanted = options.action == "list" ? 1 : 2;
    Require(positional.size() == wanted,
            "d64 " + options.action + (wanted == 1 ? " takes one IMAGE" : " takes an IMAGE and a NAME"));
    options.image = positional[0];
    if (wanted == 2) options.nameText = positional[1];
    // Tested after the number of arguments, so a missing IMAGE or NAME is reported before a
    // missing -o.
    Require(options.action == "list" || !options.out.empty(),
            "d64 " + options.action + " needs -o " + (options.action == "render" ? "OUT.png" : "OUT"));
    return options;
}

// Keeps the image beside the directory read from it, because extracting an entry needs both.
struct TOpenedImage {
    TD64Image image;
    TCbmDirectory directory;
};

TOpenedImage OpenImage(const std::string& file)
{
    TOpenedImage opened;
    try {
        opened.image = TD64Image::FromFile(file);
    } catch (const std::exception& error) {
        throw EFileFailed(file, error.what());
    }
    // Loading can succeed for a file that is not a D64, so this is tested before the directory is
    // read.
    if (!opened.image.Recognised())
        throw EFileFailed(file, NotD64ImageText());
    opened.directory = ReadDirectory(opened.image);
    return opened;
}

// Returns a reference into opened.directory, so the opened image must outlive its use. A malformed
// escape in the name is a usage error, while a well-formed name that is not on the disk is a
// failure of the image file.
const TCbmDirEntry& FindNamedEntry(const TOpenedImage& opened, const TD64Options& options)
{
    const auto name = UnescapeCbmName(options.nameText);
    if (!name) throw EUsageError("NAME '" + options.nameText + "': a backslash starts neither \\\\ nor \\xHH");
    const TCbmDirEntry* entry = FindEntryByTypedName(opened.directory, *name);
    if (entry == nullptr) throw EFileFailed(options.image, "no file " + options.nameText + " in the directory");
    return *entry;
}

// Writing goes through a temporary file renamed over the target: naming the image as the output
// would replace the image, which is never written.
void RefuseToReplaceImage(const std::string& image, const std::string& out)
{
    std::error_code error;
    // With an error_code the comparison gives false instead of throwing when it fails, as it does
    // while out does not exist yet, so a new output passes. It compares the files and not the
    // spelling of their paths, so a second path or a link to the image is refused too.
    if (!out.empty() && std::filesystem::equivalent(image, out, error))
        throw EFileFailed(out, "is the disk image itself, which is never written");
}

// Returns the text with its surrounding quotes. Bytes from 0x80 up are copied unchanged.
std::string JsonString(const std::string& text)
{
    std::string json = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            json += '\\';
            json += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            constexpr char kHex[] = "0123456789abcdef";
            json += "\\u00";
            json += kHex[(c >> 4) & 0x0F];
            json += kHex[c & 0x0F];
        } else {
            json += c;
        }
    }
    return json + "\"";
}

// A cell as text outside the directory font: names and class texts escaped, numbers as they are.
std::string CellOutput(const TCbmDirEntry& entry, TCbmColumn column)
{
    const std::string text = entry.CellText(column);
    return IsNumberColumn(column) ? text : EscapeCbmName(text);
}

void PrintListText(const TCbmDirectory& directory)
{
    for (const TCbmDirEntry& entry : directory.entries) {
        // Columns are walked by number, which relies on the TCbmColumn values running from 0 to
        // kCbmColumnCount - 1 without gaps. No title row is printed.
        for (int column = 0; column < kCbmColumnCount; ++column)
            std::cout << (column == 0 ? "" : "\t") << CellOutput(entry, static_cast<TCbmColumn>(column));
        std::cout << '\n';
    }
}

void PrintListJson(const std::string& file, const TOpenedImage& opened)
{
    const TCbmDirectory& directory = opened.directory;
    std::cout << "{\"image\": " << JsonString(file) << ", \"tracks\": " << opened.image.Tracks()
              << ", \"diskName\": " << JsonString(EscapeCbmName(directory.diskName))
              << ", \"diskId\": " << JsonString(EscapeCbmName(directory.diskId))
              << ", \"geoDiskType\": " << JsonString(EscapeCbmName(directory.geoDiskType)) << ", \"files\": [";
    for (std::size_t i = 0; i < directory.entries.size(); ++i) {
        // The separator goes before an entry instead of after it, so no comma is left behind the
        // last one.
        std::cout << (i == 0 ? "\n  {" : ",\n  {");
        for (int column = 0; column < kCbmColumnCount; ++column) {
            const auto id = static_cast<TCbmColumn>(column);
            const std::string cell = CellOutput(directory.entries[i], id);
            // The column titles serve as keys. Number cells are printed without quotes, so their
            // text has to be a valid JSON number.
            std::cout << (column == 0 ? "" : ", ") << JsonString(kCbmColumnTitles[static_cast<std::size_t>(column)])
                      << ": " << (IsNumberColumn(id) ? cell : JsonString(cell));
        }
        std::cout << '}';
    }
    // An empty directory closes on the same line and gives "files": [].
    std::cout << (directory.entries.empty() ? "]}\n" : "\n]}\n");
}

void ListImage(const TD64Options& options)
{
    const TOpenedImage opened = OpenImage(options.image);
    if (options.json)
        PrintListJson(options.image, opened);
    else
        PrintListText(opened.directory);
}

void ExtractToFile(const TD64Options& options)
{
    // Comes before the image is opened and long before anything is written, since afterwards the
    // image would already be replaced.
    RefuseToReplaceImage(options.image, options.out);
    const TOpenedImage opened = OpenImage(options.image);
    const TCbmDirEntry& entry = FindNamedEntry(opened, options);
    WriteOutputFile(options.out, ExtractEntry(opened.image, entry));
}

// The entry's bytes are extracted once and then used three times: to decide how the entry opens,
// to load the picture and to switch to a scrap.
void RenderEntry(const TD64Options& options)
{
    RefuseToReplaceImage(options.image, options.out);
    // Without --index the path is empty, and the check lets it pass.
    RefuseToReplaceImage(options.image, options.indexOut);
    const TOpenedImage opened = OpenImage(options.image);
    const TCbmDirEntry& entry = FindNamedEntry(opened, options);
    // Names the entry inside its image, as in disk.d64:NAME, for the errors and warnings that
    // follow.
    const std::string source = options.image + ":" + EscapeCbmName(entry.caption);
    const std::vector<std::uint8_t> stream = ExtractEntry(opened.image, entry);
    const auto plan = DecideD64Open(entry, stream);
    if (!plan) throw EFileFailed(source, "opens no picture (not Amica Paint, geoPaint, geoWrite or a photo album)");
    // Decided from the plan, so an unsuitable --scrap is refused before the picture is loaded.
    if (options.scrap && !plan->pagesScraps)
        throw EFileFailed(source, "--scrap applies to geoWrite documents and photo albums only");
    std::unique_ptr<TGraphic> picture;
    try {
        picture = LoadD64Picture(plan->picture, stream);
        // Changes the picture just loaded, so it belongs between loading and writing; a failure
        // here is reported under the same source name.
        if (options.scrap) ShowGeosScrap(*picture, stream, *options.scrap);
    } catch (const std::exception& error) {
        throw EFileFailed(source, error.what());
    }
    WarnAboutLoadStatus(source, *picture);
    WritePictureOutputs(*picture, source, options.out, options.indexOut);
}

}  // namespace

int RunD64(TArgList& args)
{
    // Peek leaves the word in the list, so the other actions still reach ParseD64Options complete.
    if (!args.Empty() && args.Peek() == "create") {
        args.Next();
        return RunD64Create(args);
    }
    const TD64Options options = ParseD64Options(args);
    try {
        // The parser has let through just list, extract and render, so the last branch needs no
        // test of its own.
        if (options.action == "list")
            ListImage(options);
        else if (options.action == "extract")
            ExtractToFile(options);
        else
            RenderEntry(options);
    } catch (const EFileFailed& failed) {
        ReportFileError(failed.File(), failed.what());
        return 1;
    }
    return 0;
}

}  // namespace velkar::cli
