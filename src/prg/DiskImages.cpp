/*
 * Turns files into the bytes they have on a Commodore disk and packs those into D64 images,
 * optionally behind a slideshow program. Failures tied to a file are rethrown with its name
 * attached, and the batch packing relies on that: it builds an image with one more file, and takes
 * the error as the sign that the disk is full. In a batch, files are first tested and collected
 * under a lock, then sorted and written out as numbered images by a later call, which empties the
 * collection.
 */
#include "prg/DiskImages.h"

#include "convert/OpenPicture.h"
#include "convert/SavePicture.h"
#include "convert/TImageDocument.h"
#include "core/FileIo.h"
#include "core/TPictureRegistry.h"
#include "disk/TD64Writer.h"
#include "formats/pc/PcPicture.h"
#include "formats/pc/TPcPic.h"
#include "prg/Slideshow.h"

#include <algorithm>
#include <optional>
#include <system_error>

namespace velkar {
namespace {

// A disk sector has 256 bytes, but its first two link to the next one.
constexpr std::size_t kCbmBlockDataBytes = 254;
constexpr std::size_t kMaxDiskFileBytes = static_cast<std::size_t>(kD64FreeBlocks) * kCbmBlockDataBytes;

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

// Both the route and the writer are settled before the file is loaded, so an unsupported extension
// fails early. The last route is the one used.
TDiskFile ConvertedPcPicture(const std::string& file, const std::string& extension,
                             const std::function<void(const TGraphic&)>& opened)
{
    TImageDocument document;
    if (!document.PaletteError().empty()) throw EDiskFileError(file, document.PaletteError());
    const auto routes = DispatchRoutes(std::filesystem::path(file).extension().string(), SettingsFormatExtensions());
    if (routes.empty()) throw EDiskFileError(file, "no picture format opens this file");
    const TSaveWriter writer = SaveWriterFor(extension, SaveableSettingsFormats());
    if (writer == TSaveWriter::None) throw EDiskFileError(file, "no format saves files named '" + extension + "'");
    // Everything from loading to conversion is inside this try, the opened callback too, so
    // whatever standard exception it throws comes out as an EDiskFileError naming the file.
    try {
        std::unique_ptr<TGraphic> picture;
        {
            // A photo fitted to the C64 screen anyway is decoded at about that size.
            std::optional<TReducedPcDecoding> reduced;
            // The reduced decoding object lives only until the end of this block, around the load
            // and not the conversion after it.
            if (const auto size = FittedDecodingSize(writer, TFitting::Resize)) reduced.emplace(*size);
            picture = LoadForRoute(routes.back(), file);
        }
        if (opened) opened(*picture);
        ShowRoutedPicture(*picture, routes.back(), file, document);
        TSaveRequest request;
        request.fileName = std::filesystem::path(file).filename().replace_extension(extension);
        return {file, request.fileName.string(), ConvertForSave(document, writer, request)};
    } catch (const std::exception& error) {
        throw EDiskFileError(file, error.what());
    }
}

TDiskFile FileAsItIs(const std::string& file)
{
    std::error_code error;
    // The error_code overloads do not throw. When the size cannot be found, the check below is
    // skipped and the read itself has to report the failure.
    if (std::filesystem::is_directory(file, error)) throw EDiskFileError(file, "is a folder, not a file");
    const auto size = std::filesystem::file_size(file, error);
    if (!error && size > kMaxDiskFileBytes) throw EDiskFileError(file, TooBigText(size));
    try {
        return {file, std::filesystem::path(file).filename().string(), ReadWholeFile(file, kMaxDiskFileBytes)};
    } catch (const std::exception& failure) {
        throw EDiskFileError(file, failure.what());
    }
}

// The slideshow program for the files, each picture it can show in disk order; names are the
// files' names on the disk.
std::vector<std::uint8_t> SlideshowOf(const std::vector<TDiskFile>& files, std::span<const std::string> names,
                                      const TDiskImageOptions& options,
                                      const std::function<void(const TDiskFile&)>& notShown)
{
    std::vector<TShowPicture> pictures;
    for (std::size_t i = 0; i < files.size(); ++i) {
        const std::string extension = std::filesystem::path(files[i].pcName).extension().string();
        // names runs parallel to files, so picture i is listed under the name that file i has on
        // the disk. A file without a viewer is only reported here and still goes on the disk.
        if (auto picture = ShowPictureOf(files[i].bytes, extension, names[i]))
            pictures.push_back(std::move(*picture));
        else if (notShown)
            notShown(files[i]);
    }
    try {
        return MakeSlideshowPrg(pictures, options.delaySeconds);
    } catch (const EVelkarError& error) {
        throw EDiskFileError(options.imageFile, error.what());
    }
}

void AddToDisk(TD64Writer& writer, const std::string& name, const std::string& source,
               std::span<const std::uint8_t> bytes)
{
    // Checked before the writer sees the bytes, so a file that no disk could hold gets a different
    // message from one that merely finds this disk too full.
    if (bytes.size() > kMaxDiskFileBytes) throw EDiskFileError(source, TooBigText(bytes.size()));
    try {
        writer.AddPrg(name, bytes);
    } catch (const EDiskFull& full) {
        throw EDiskFileError(source, full.what());
    }
}

}  // namespace

TDiskFile DiskFileOf(const std::string& file, const std::string& pcPictureExtension,
                     const std::function<void(const TGraphic&)>& opened)
{
    if (IsPcPicture(file)) return ConvertedPcPicture(file, pcPictureExtension, opened);
    return FileAsItIs(file);
}

void RefuseImageAmongFiles(const std::filesystem::path& image, const std::vector<std::string>& files)
{
    for (const std::string& file : files)
        if (IsSameFile(file, image)) throw EDiskFileError(image.string(), "is one of the files to put on the disk");
}

std::vector<std::uint8_t> MakeD64Image(const std::vector<TDiskFile>& files, const TDiskImageOptions& options,
                                       const std::function<void(const TDiskFile&)>& notShown)
{
    std::vector<std::string> pcNames;
    // The show is the disk's first file, so that LOAD"*",8,1 brings it.
    if (options.slideshow) pcNames.push_back(kSlideshowFileName);
    for (const TDiskFile& file : files) pcNames.push_back(file.pcName);
    // The slideshow's name takes part in the numbering of clashes, so a picture also called
    // "slideshow" gets another name. The span below then drops that first entry, to line up with
    // files again.
    const std::vector<std::string> names = UniqueCbmNames(pcNames);
    const std::span<const std::string> fileNames = std::span(names).subspan(options.slideshow ? 1 : 0);

    TD64Writer writer(PetsciiOfText(options.diskName).substr(0, kCbmNameLength), PetsciiOfText(options.diskId));
    // The program needs the final disk names of the pictures, which is why the names are made
    // before anything is added.
    if (options.slideshow)
        AddToDisk(writer, names.front(), options.imageFile, SlideshowOf(files, fileNames, options, notShown));
    for (std::size_t i = 0; i < files.size(); ++i) AddToDisk(writer, fileNames[i], files[i].source, files[i].bytes);
    return writer.Image();
}

// The batch's images ----------------------------------------------------------------------------

namespace {

// Only EDiskFileError means "does not fit", and that includes a slideshow that cannot be made for
// so many pictures. Other exceptions pass through.
std::optional<std::vector<std::uint8_t>> ImageIfItFits(const std::vector<TDiskFile>& files, const TDiskImageOptions& options)
{
    try {
        return MakeD64Image(files, options);
    } catch (const EDiskFileError&) {
        return std::nullopt;
    }
}

}  // namespace

TD64BatchImages::TD64BatchImages(std::filesystem::path folder, bool slideshow, int delaySeconds)
    : m_folder(std::move(folder)), m_slideshow(slideshow), m_delaySeconds(delaySeconds)
{
}

std::filesystem::path TD64BatchImages::ImagePath(int number) const
{
    return m_folder / ("velkar" + std::to_string(number) + ".d64");
}

TDiskImageOptions TD64BatchImages::OptionsFor(int number) const
{
    TDiskImageOptions options;
    options.diskName = ImagePath(number).stem().string();
    options.slideshow = m_slideshow;
    options.delaySeconds = m_delaySeconds;
    options.imageFile = ImagePath(number).string();
    return options;
}

// The trial image is built and thrown away outside the lock, so threads adding files do not wait
// for each other's trials. The callback's exception leaves MakeD64Image unchanged, and without a
// slideshow the callback is not called.
void TD64BatchImages::Add(std::size_t listPosition, const std::string& source, const std::string& fileName,
                          std::vector<std::uint8_t> bytes)
{
    TDiskFile file{source, fileName, std::move(bytes)};
    // Whatever does not go on an empty disk alone never goes on one.
    MakeD64Image({file}, OptionsFor(1), [](const TDiskFile& notShown) {
        throw EDiskFileError(notShown.source, "no viewer of the slideshow takes this file");
    });
    std::lock_guard lock(m_mutex);
    m_added.push_back(TAdded{listPosition, std::move(file)});
}

void TD64BatchImages::Write(bool overwrite, const std::function<void(const std::string&)>& log)
{
    std::vector<TAdded> added;
    {
        // The list is taken over in one swap, so the lock is not held while images are built, and
        // the next run starts empty.
        std::lock_guard lock(m_mutex);
        added.swap(m_added);
    }
    // Files may have been added in another order than the list's; equal positions keep the order
    // in which they were added.
    std::stable_sort(added.begin(), added.end(),
                     [](const TAdded& a, const TAdded& b) { return a.listPosition < b.listPosition; });
    std::vector<std::string> sources;
    // Copied before the loop moves the files out of their entries, because every image written is
    // compared with all the sources.
    for (const TAdded& entry : added) sources.push_back(entry.file.source);

    std::vector<TDiskFile> onDisk;
    std::vector<std::uint8_t> image;
    for (TAdded& entry : added) {
        onDisk.push_back(std::move(entry.file));
        if (onDisk.size() > 1) {
            // The whole image is rebuilt for each added file, and image keeps the last one that
            // fitted. If A and B fit together but C does not, image still holds A and B when it is
            // written as disk 1, and C opens disk 2.
            if (auto grown = ImageIfItFits(onDisk, OptionsFor(m_nextNumber))) {
                image = std::move(*grown);
                continue;
            }
            // The disk is full: it is written, and this file starts the next one.
            TDiskFile next = std::move(onDisk.back());
            onDisk.clear();
            WriteImage(m_nextNumber++, image, overwrite, sources, log);
            onDisk.push_back(std::move(next));
        }
        // Reached for the first file of each disk, which has no earlier image to fall back on; an
        // error here leaves Write.
        image = MakeD64Image(onDisk, OptionsFor(m_nextNumber));
    }
    // Nothing is written when no files were added. The number is raised before the write starts,
    // so an image that is skipped still uses up its number.
    if (!onDisk.empty()) WriteImage(m_nextNumber++, image, overwrite, sources, log);
}

void TD64BatchImages::WriteImage(int number, const std::vector<std::uint8_t>& image, bool overwrite,
                                 const std::vector<std::string>& sources,
                                 const std::function<void(const std::string&)>& log) const
{
    const std::filesystem::path path = ImagePath(number);
    const auto say = [&](const char* what) {
        if (log) log(what + path.string());
    };
    try {
        if (PathExists(path)) {
            const bool isSource = std::any_of(sources.begin(), sources.end(),
                                              [&](const std::string& source) { return IsSameFile(source, path); });
            // Being a source outweighs overwrite: such an image is logged as existing and left
            // alone, and Write carries on with the next disk.
            if (!overwrite || isSource) {
                say(kLogFileExists);
                return;
            }
            // Logged here, but the old image goes only when the new one is complete.
            say(kLogDeleting);
        }
        say(kLogSaving);
        WriteSavedFile(path, image, overwrite);
    } catch (const std::exception& error) {
        throw EBatchFileError(path.string(), error.what());
    }
}

std::span<const TD64BatchChoice> D64BatchChoices()
{
    // Static, because the returned span points into this array after the function has ended.
    static constexpr TD64BatchChoice kChoices[] = {
        {"D64 disk image (slideshow)", true},
        {"D64 disk image", false},
    };
    return kChoices;
}

}  // namespace velkar
