/*
 * Converts a list of picture files into one output format, writing each result to a folder or
 * handing it to disk images. RunBatchParallel checks the settings, makes the folder and lets one
 * or more workers drain the caller's list from its end through one shared TBatchWork, whose mutex
 * guards the list, the first error and the callbacks. For each entry the extension chosen by the
 * format text picks the writer; the picture is loaded, fitted and converted in a document of its
 * own, then encoded to bytes. Only after the workers have ended are disk images written, the first
 * error raised and the gallery made, in that order.
 */
#include "convert/TBatchRun.h"

#include "convert/PerceptualSave.h"

#include "convert/TImageDocument.h"
#include "core/FileIo.h"
#include "core/NumberText.h"
#include "core/TPictureRegistry.h"

#include <array>
#include <exception>
#include <mutex>
#include <optional>
#include <string_view>
#include <system_error>
#include <thread>

namespace velkar {
namespace {

// The order is the order of the list shown, and kDefaultBatchFormat is an index into it, so moving
// an item changes the default. Each text must end in a dot, three letters and a closing bracket,
// because BatchOutputExtension cuts the extension out by position.
constexpr std::array<std::string_view, 8> kFixedFormats{
    "IFLI Image (*.fp2)", "FLI Image (*.fli)", "MCI Image (*.mci)",  "GoDot Image (*.4bt)",
    "Bitmap (*.bmp)",     "GIF Image (*.gif)", "JPEG Image (*.jpg)", "PNG Image (*.png)",
};

constexpr int kTrueColourCount = 256;

// Makes the output folder, and the folders above it, when it is missing; true when it was made.
// Raises EFileError saying why it cannot be made.
bool MakeOutputFolder(const std::filesystem::path& folder)
{
    std::error_code error;
    // The error-code overload does not throw, and a missing folder simply gives false. Whatever it
    // left in error is replaced by create_directories below.
    if (std::filesystem::is_directory(folder, error)) return false;
    const std::string cannot = "Cannot create the output folder " + folder.string() + ": ";
    if (PathExists(folder)) throw EFileError(cannot + "a file of that name is in the way");
    std::filesystem::create_directories(folder, error);
    if (error) throw EFileError(cannot + error.message());
    return true;
}

// The working picture brought to the format's size and converted as the tool-bar command does.
void PrepareForWriter(TImageDocument& document, TSaveWriter writer, const TConvertOptions& options)
{
    const TBitmap32& picture = document.Picture();
    // Only the fitting depends on the size; the conversion below runs for every picture that gets
    // here, and after the fitting, so that it works on the final pixels.
    if (NeedsFitting(writer, picture.Width(), picture.Height())) {
        // The whole picture into the whole area, as saving fits it: the old run's rectangles one
        // pixel short left the screen's last column and line black.
        document.SetPicture(FitPicture(picture, picture.BoundsRect(), FittingArea(writer), options));
    }
    RunWriterConversion(writer, document, options);
}

// Converts a file as for the picture format and hands it to the disk images.
void AddToDiskImages(const std::string& source, std::size_t listPosition, const TBatchSettings& settings,
                     const std::function<void(const std::string&)>& log)
{
    log(kLogLoading + source);
    const std::string extension = BatchOutputExtension(settings.format.text);
    const TSaveWriter writer = BatchWriterFor(extension, settings.format.settingsFormat, settings.format.hires);
    // Raising here makes Work log the entry as failed and put it back in the list, so no file is
    // missing from the disk images without a message.
    if (writer == TSaveWriter::None) throw EVelkarError("no format saves files named '" + extension + "'");
    // A photo fitted to the C64 screen anyway is decoded at about that size.
    std::optional<TReducedPcDecoding> reduced;
    // Nothing reads reduced again: it is held in this scope so that it is still alive while
    // LoadByName decodes below. Without a size it stays empty and the picture is decoded as usual.
    if (const auto size = FittedDecodingSize(writer, TFitting::Resize)) reduced.emplace(*size);
    auto bytes = BatchOutputBytes(*PictureRegistry().LoadByName(source), writer, settings.options, extension);
    const std::string fileName = std::filesystem::path(source).filename().replace_extension(extension).string();
    // Parallel workers get here in the order they finish, so the list position goes along to tell
    // the images where the file belongs.
    settings.diskImages->Add(listPosition, source, fileName, std::move(bytes));
}

// What one worker does: takes entries off the end of the list until it is empty, cancelled or a
// file failed.
class TBatchWork {
public:
    TBatchWork(std::vector<std::string>& entries, const TBatchSettings& settings, const TBatchCallbacks& callbacks,
               bool bufferLogs)
        : m_entries(entries), m_settings(settings), m_callbacks(callbacks), m_bufferLogs(bufferLogs),
          m_maximum(static_cast<int>(entries.size()))
    {
    }

    void Work()
    {
        while (const auto taken = Take()) {
            const std::string& source = taken->source;
            std::vector<std::string> lines;
            const auto log = [&](const std::string& line) { Log(lines, line); };
            // The exception has to be caught inside the loop, since one leaving a worker thread's
            // function would end the whole program. After Fail has recorded it, the next Take
            // returns nothing and the loop ends.
            try {
                if (m_settings.diskImages)
                    AddToDiskImages(source, taken->listPosition, m_settings, log);
                else
                    ConvertBatchEntry(source, m_settings, log);
                Flush(lines);
            } catch (const std::exception& error) {
                Log(lines, kLogFailed + source + ": " + error.what());
                Fail(lines, source, error.what());
            }
        }
    }

    // The first failure, once every worker is done.
    void Finish()
    {
        // Reads m_error without the lock, so it may be called only after all workers have been
        // joined.
        if (m_error) std::rethrow_exception(m_error);
    }

private:
    struct TTaken {
        std::string source;
        std::size_t listPosition = 0;
    };

    std::optional<TTaken> Take()
    {
        std::lock_guard lock(m_mutex);
        // The error is tested before the list because Fail puts the failed entry back: without
        // this test a worker would take the same file again and again.
        if (m_error || m_entries.empty()) return std::nullopt;
        if (m_callbacks.cancelled && m_callbacks.cancelled()) return std::nullopt;
        // Entries leave only from the end and none is taken after one was put back, so this index
        // is also the entry's place in the original list. With 5 entries the first one taken has
        // index 4 and reports progress 1 of 5, the last has index 0 and reports 5 of 5.
        const int index = static_cast<int>(m_entries.size()) - 1;
        if (!m_settings.quiet && m_callbacks.progress) m_callbacks.progress(m_maximum - index, m_maximum);
        TTaken taken{std::move(m_entries.back()), static_cast<std::size_t>(index)};
        m_entries.pop_back();
        return taken;
    }

    void Log(std::vector<std::string>& lines, const std::string& line)
    {
        // This test also covers Flush, which calls the log callback unchecked: with a quiet run or
        // no callback no line is ever collected, so Flush has nothing to pass on.
        if (m_settings.quiet || !m_callbacks.log) return;
        if (m_bufferLogs) {
            lines.push_back(line);
            return;
        }
        std::lock_guard lock(m_mutex);
        m_callbacks.log(line);
    }

    void Flush(const std::vector<std::string>& lines)
    {
        // Holding the lock over the whole loop keeps the lines of one file together when several
        // workers finish at about the same time.
        std::lock_guard lock(m_mutex);
        for (const std::string& line : lines) m_callbacks.log(line);
    }

    // The failed entry goes back at the end of the list, so that the next run starts with it.
    void Fail(const std::vector<std::string>& lines, std::string source, const std::string& message)
    {
        // Flush locks m_mutex itself, and a std::mutex must not be locked twice by one thread, so
        // it has to come before the lock below.
        Flush(lines);
        std::lock_guard lock(m_mutex);
        // Files already running in other workers may fail too. Only the first error is kept, but
        // each failed entry still goes back into the list.
        if (!m_error) m_error = std::make_exception_ptr(EBatchFileError(source, message));
        m_entries.push_back(std::move(source));
    }

    // The caller's own list, not a copy: what is left in it after the run is what remains to be
    // done.
    std::vector<std::string>& m_entries;
    const TBatchSettings& m_settings;
    const TBatchCallbacks& m_callbacks;
    const bool m_bufferLogs;
    const int m_maximum;
    std::exception_ptr m_error;
    std::mutex m_mutex;
};

std::vector<TGalleryEntry> GalleryEntriesOf(const std::vector<std::string>& listed, const TBatchSettings& settings)
{
    const std::string extension = BatchOutputExtension(settings.format.text);
    std::vector<TGalleryEntry> entries;
    for (const std::string& source : listed) {
        // The name is worked out again with BatchTarget instead of being recorded during the run,
        // so files made by an earlier run are found as well.
        std::filesystem::path converted = BatchTarget(settings.outputFolder, source, extension);
        if (PathExists(converted)) entries.push_back(TGalleryEntry{source, std::move(converted)});
    }
    return entries;
}

}  // namespace

std::vector<TBatchFormat> BatchOutputFormats(const std::vector<TSaveableFormat>& saveable)
{
    std::vector<TBatchFormat> formats;
    for (const std::string_view text : kFixedFormats) formats.push_back(TBatchFormat{std::string(text), false, {}});
    for (const TSaveableFormat& format : saveable)
        formats.push_back(TBatchFormat{format.name + " (*" + format.fileExt + ")", true, {}, format.hires});
    return formats;
}

std::string BatchOutputExtension(const std::string& formatText)
{
    constexpr std::size_t kExtensionLength = 4;
    if (formatText.empty()) return {};
    // Leaves out the closing bracket. "FLI Image (*.fli)" has 17 characters, so end is 16 and
    // start 12, which gives ".fli". A text of five characters or fewer starts at 0.
    const std::size_t end = formatText.size() - 1;
    const std::size_t start = end > kExtensionLength ? end - kExtensionLength : 0;
    return formatText.substr(start, end - start);
}

TSaveWriter BatchWriterFor(const std::string& extension, bool settingsFormat, bool hires)
{
    if (extension == ".jpg") return TSaveWriter::Jpeg;
    if (extension == ".gif") return TSaveWriter::Gif;
    if (extension == ".bmp") return TSaveWriter::Bmp;
    if (extension == ".png") return TSaveWriter::Png;
    if (extension == ".4bt" || extension == ".clp") return TSaveWriter::GoDot;
    // The fixed C64 extensions are tested before settingsFormat, so a settings format that uses
    // one of them gets the fixed writer.
    const std::string lower = ToLowerAscii(extension);
    if (lower == ".fp2") return TSaveWriter::Ifli;
    if (lower == ".mci") return TSaveWriter::Mci;
    if (lower == ".fli") return TSaveWriter::Fli;
    if (!settingsFormat) return TSaveWriter::None;
    return hires ? TSaveWriter::SettingsHires : TSaveWriter::SettingsFormat;
}

std::filesystem::path BatchTarget(const std::filesystem::path& outputFolder, const std::filesystem::path& source,
                                  const std::string& extension)
{
    // Only the last extension is replaced: "a.b.jpg" becomes "a.b.kla" for ".kla".
    return outputFolder / source.filename().replace_extension(extension);
}

std::optional<TBatchFormat> BatchFormatOfExtension(const std::string& extension, const std::vector<TBatchFormat>& formats)
{
    const std::string wanted = ToLowerAscii(extension.starts_with(".") ? extension : "." + extension);
    // The first match wins, so in a list from BatchOutputFormats a fixed item comes before a
    // settings format with the same extension.
    for (const TBatchFormat& format : formats)
        if (ToLowerAscii(BatchOutputExtension(format.text)) == wanted) return format;
    return std::nullopt;
}

namespace {

// The working picture is a plain RGB picture, whatever format it came from.
void TakeAsTrueColour(const TGraphic& loaded, TImageDocument& document)
{
    document.SetPicture(loaded.Picture());
    document.SetColourCount(kTrueColourCount);
    document.SetPictureMode(TPictureMode::TrueColour);
    document.SetPaletteMapped(false);
}

void WriteBatchProgram(const TGraphic& loaded, const std::filesystem::path& target, const TBatchSettings& settings)
{
    // Gives a clear message where calling an empty std::function would raise bad_function_call.
    if (!settings.writeProgram) throw EVelkarError("no writer of programs was given to the batch run");
    TImageDocument document;
    TakeAsTrueColour(loaded, document);
    TSaveRequest request;
    request.fileName = target;
    request.replaceExisting = settings.overwrite;
    request.options = settings.options;
    settings.writeProgram(document, request, settings.format.programPicture);
}

}  // namespace

std::vector<std::uint8_t> BatchOutputBytes(const TGraphic& loaded, TSaveWriter writer, const TConvertOptions& options,
                                           const std::string& extension)
{
    TImageDocument document;
    TakeAsTrueColour(loaded, document);
    // PC formats keep the picture's own size and colours; only the C64 writers need it fitted and
    // converted.
    if (!IsPcWriter(writer)) PrepareForWriter(document, writer, options);
    return EncodeForWriter(writer, document, options, extension);
}

void ConvertBatchEntry(const std::filesystem::path& source, const TBatchSettings& settings,
                       const std::function<void(const std::string&)>& log)
{
    const auto say = [&](const char* what, const std::filesystem::path& path) {
        if (!settings.quiet && log) log(what + path.string());
    };
    say(kLogLoading, source);
    const std::string extension = BatchOutputExtension(settings.format.text);
    const std::filesystem::path target = BatchTarget(settings.outputFolder, source, extension);
    if (PathExists(target)) {
        if (!settings.overwrite || IsSameFile(target, source)) {
            say(kLogFileExists, target);
            return;
        }
        // Logged here, but the old file goes only when the new one is complete.
        say(kLogDeleting, target);
    }
    const bool program = !settings.format.programPicture.empty();
    // A program's picture is FLI, fp2, MCI or a saveable settings format.
    const TSaveWriter writer = program ? BatchWriterFor(settings.format.programPicture, true)
                                       : BatchWriterFor(extension, settings.format.settingsFormat, settings.format.hires);
    // A photo fitted to the C64 screen anyway is decoded at about that size.
    std::optional<TReducedPcDecoding> reduced;
    if (const auto size = FittedDecodingSize(writer, TFitting::Resize)) reduced.emplace(*size);
    if (program) {
        WriteBatchProgram(*PictureRegistry().LoadByName(source), target, settings);
        return;
    }
    if (writer == TSaveWriter::None) return;
    // All bytes exist before the target is touched, so a picture that fails to load or convert
    // leaves an old target as it was.
    const auto bytes = BatchOutputBytes(*PictureRegistry().LoadByName(source), writer, settings.options, extension);
    if (IsPcWriter(writer)) say(kLogSaving, target);
    WriteSavedFile(target, bytes, settings.overwrite);
}

void WriteBatchGallery(const std::vector<std::string>& listed, const TBatchSettings& settings,
                       const TGallerySettings& gallery, const TBatchCallbacks& callbacks)
{
    const std::string extension = BatchOutputExtension(settings.format.text);
    const TGalleryOutput output{settings.outputFolder, settings.overwrite,
                                !IsPcWriter(BatchWriterFor(extension, settings.format.settingsFormat, settings.format.hires))};
    std::function<void(const std::string&)> log;
    if (!settings.quiet) log = callbacks.log;
    WriteGallery(GalleryEntriesOf(listed, settings), output, gallery, log, callbacks.cancelled);
}

void RunBatch(std::vector<std::string>& entries, const TBatchSettings& settings, const TBatchCallbacks& callbacks)
{
    RunBatchParallel(entries, settings, callbacks, 1);
}

void RunBatchParallel(std::vector<std::string>& entries, const TBatchSettings& settings,
                      const TBatchCallbacks& callbacks, int jobs)
{
    // Comes before the checks below, so an empty list or folder returns quietly even with settings
    // that would be refused.
    if (entries.empty() || settings.outputFolder.empty()) return;
    // These refusals stand before MakeOutputFolder, so a refused run leaves no new folder behind.
    if (settings.gallery && !settings.format.programPicture.empty())
        throw EVelkarError("The HTML gallery shows pictures: programs (.prg) have no preview; leave the gallery off");
    if (settings.diskImages && settings.gallery)
        throw EVelkarError("The HTML gallery shows pictures: disk images (.d64) have no preview; leave the gallery off");
    if (settings.diskImages && !settings.format.programPicture.empty())
        throw EVelkarError("disk images take pictures, not programs (.prg)");
    // MakeOutputFolder must stay first in this condition: placed after the quiet test, it would be
    // skipped in a quiet run and the folder would not be made.
    if (MakeOutputFolder(settings.outputFolder) && !settings.quiet && callbacks.log)
        callbacks.log(kLogCreatingFolder + settings.outputFolder.string());
    // The run empties entries, so the gallery needs this copy for its sources and their order.
    const std::vector<std::string> listed = entries;
    TBatchWork work(entries, settings, callbacks, jobs > 1);
    if (jobs <= 1) {
        work.Work();
    } else {
        std::vector<std::jthread> workers;
        // With more jobs than entries the surplus threads find the list empty and end at once.
        for (int n = 0; n < jobs; ++n) workers.emplace_back([&work] { work.Work(); });
        // Destroying a jthread joins it, so this line waits for every worker. The disk images and
        // Finish below rely on that.
        workers.clear();
    }
    if (settings.diskImages) {
        std::function<void(const std::string&)> log;
        if (!settings.quiet) log = callbacks.log;
        settings.diskImages->Write(settings.overwrite, log);
    }
    work.Finish();
    // A cancelled run gets here without an error but with entries left, and so writes no gallery.
    if (settings.gallery && entries.empty()) WriteBatchGallery(listed, settings, *settings.gallery, callbacks);
}

}  // namespace velkar
