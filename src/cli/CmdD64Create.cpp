// velkar-cli d64 create: a new disk image holding the given files. C64 files go on it byte for byte;
// PC pictures are converted first, as convert writes them.
#include "cli/Commands.h"

#include "cli/PictureLoading.h"
#include "convert/SavePicture.h"
#include "core/FileIo.h"
#include "core/TPictureRegistry.h"
#include "disk/TD64Writer.h"
#include "core/NumberText.h"
#include "formats/pc/PcPicture.h"
#include "formats/pc/TPcPic.h"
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
    std::optional<int> delaySeconds;
    std::vector<std::string> files;
};

// A slideshow shows each picture this long unless a key comes first.
constexpr int kDefaultShowDelaySeconds = 10;

int ParseDelay(const std::string& text)
{
    const auto seconds = TryStrToInt(text);
    if (!seconds || *seconds < 0 || *seconds > kMaxShowDelaySeconds)
        throw EUsageError("--delay takes 0.." + std::to_string(kMaxShowDelaySeconds) + " seconds (0: until a key), not '" +
                          text + "'");
    return *seconds;
}

TCreateOptions ParseCreateOptions(TArgList& args)
{
    TCreateOptions options;
    bool optionsEnded = false;
    std::string prgOf;
    while (!args.Empty()) {
        const std::string arg = args.Next();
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
            options.delaySeconds = ParseDelay(args.ValueOf(arg));
        } else {
            throw EUsageError("d64 create: unknown option " + arg);
        }
    }
    if (options.out.empty()) throw EUsageError("d64 create needs OUT.d64");
    if (options.files.empty()) throw EUsageError("d64 create needs FILES to put on the disk");
    if (options.diskName.empty() || options.diskName.size() > kCbmNameLength)
        throw EUsageError("--name takes 1 to 16 characters, not '" + options.diskName + "'");
    if (options.diskId.size() != 2) throw EUsageError("--id takes two characters, not '" + options.diskId + "'");
    if (!prgOf.empty()) options.pcPictureExtension = ProgramPictureExtension(prgOf);
    if (options.delaySeconds && !options.slideshow) throw EUsageError("--delay goes with --slideshow");
    return options;
}

constexpr std::size_t kMaxDiskFileBytes = static_cast<std::size_t>(kD64FreeBlocks) * 254;

std::string TooBigText(std::uintmax_t bytes)
{
    return "too big for a disk: " + std::to_string(CbmBlocksOf(static_cast<std::size_t>(bytes))) +
           " blocks, an empty disk has " + std::to_string(kD64FreeBlocks);
}

bool IsPcPicture(const std::filesystem::path& file)
{
    const TPictureFormat* format = PictureRegistry().Find(file);
    return format != nullptr && format->className == TPcPic::kClassName;
}

// The bytes that go on the disk for a file, and the name it goes under (before clashes are
// numbered).
struct TDiskFile {
    std::string source;
    std::string pcName;
    std::vector<std::uint8_t> bytes;
};

TDiskFile ConvertedPcPicture(const std::string& file, const std::string& extension)
{
    TImageDocument document;
    if (!document.PaletteError().empty()) throw EFileFailed(file, document.PaletteError());
    const TSaveWriter writer = SaveWriterFor(extension, SaveableSettingsFormats());
    {
        // A photo fitted to the C64 screen anyway is decoded at about that size.
        std::optional<TReducedPcDecoding> reduced;
        if (const auto size = FittedDecodingSize(writer, TFitting::Resize)) reduced.emplace(*size);
        OpenAsBrowser(file, document);
    }
    TSaveRequest request;
    request.fileName = std::filesystem::path(file).filename().replace_extension(extension);
    try {
        return {file, request.fileName.string(), ConvertForSave(document, writer, request)};
    } catch (const std::exception& error) {
        throw EFileFailed(file, error.what());
    }
}

TDiskFile ReadDiskFile(const std::string& file, const std::string& pcPictureExtension)
{
    if (IsPcPicture(file)) return ConvertedPcPicture(file, pcPictureExtension);
    std::error_code error;
    const auto size = std::filesystem::file_size(file, error);
    if (!error && size > kMaxDiskFileBytes) throw EFileFailed(file, TooBigText(size));
    try {
        return {file, std::filesystem::path(file).filename().string(), ReadWholeFile(file, kMaxDiskFileBytes)};
    } catch (const std::exception& failure) {
        throw EFileFailed(file, failure.what());
    }
}

constexpr const char* kSlideshowFileName = "slideshow";

// The slideshow program for the files after the first (its own place), each picture it can show in
// disk order; the others are named on stderr.
std::vector<std::uint8_t> SlideshowOf(const std::vector<TDiskFile>& files, const std::vector<std::string>& names,
                                      int delaySeconds)
{
    std::vector<TShowPicture> pictures;
    for (std::size_t i = 1; i < files.size(); ++i) {
        const std::string extension = std::filesystem::path(files[i].pcName).extension().string();
        if (auto picture = ShowPictureOf(files[i].bytes, extension, names[i]))
            pictures.push_back(std::move(*picture));
        else
            ReportWarning(files[i].source, "not in the slideshow: no viewer of the show takes this file");
    }
    try {
        return MakeSlideshowPrg(pictures, delaySeconds);
    } catch (const EVelkarError& error) {
        throw EFileFailed(files.front().source, error.what());
    }
}

void RefuseToReplaceAnInput(const TCreateOptions& options)
{
    for (const std::string& file : options.files) {
        if (IsSameFile(file, options.out))
            throw EFileFailed(options.out, "is one of the files to put on the disk");
    }
}

}  // namespace

int RunD64Create(TArgList& args)
{
    const TCreateOptions options = ParseCreateOptions(args);
    try {
        RefuseToReplaceAnInput(options);
        RefuseExistingFile(options.out, options.overwrite);
        std::vector<TDiskFile> files;
        std::vector<std::string> pcNames;
        for (const std::string& file : options.files) {
            files.push_back(ReadDiskFile(file, options.pcPictureExtension));
            pcNames.push_back(files.back().pcName);
        }
        if (options.slideshow) {
            // The show is the disk's first file, so that LOAD"*",8,1 brings it.
            pcNames.insert(pcNames.begin(), kSlideshowFileName);
            files.insert(files.begin(), TDiskFile{options.out, kSlideshowFileName, {}});
        }
        const std::vector<std::string> names = UniqueCbmNames(pcNames);
        if (options.slideshow)
            files.front().bytes = SlideshowOf(files, names, options.delaySeconds.value_or(kDefaultShowDelaySeconds));
        TD64Writer writer(PetsciiOfText(options.diskName), PetsciiOfText(options.diskId));
        for (std::size_t i = 0; i < files.size(); ++i) {
            const TDiskFile& file = files[i];
            if (file.bytes.size() > kMaxDiskFileBytes) throw EFileFailed(file.source, TooBigText(file.bytes.size()));
            try {
                writer.AddPrg(names[i], file.bytes);
            } catch (const EDiskFull& full) {
                throw EFileFailed(file.source, full.what());
            }
        }
        WriteSavedFile(options.out, writer.Image(), options.overwrite);
        std::cout << options.out << ": " << writer.FileCount() << " files, " << writer.FreeBlocks()
                  << " blocks free\n";
    } catch (const EFileFailed& failed) {
        ReportFileError(failed.File(), failed.what());
        return 1;
    } catch (const EVelkarError& error) {
        ReportFileError(options.out, error.what());
        return 1;
    }
    return 0;
}

}  // namespace velkar::cli
