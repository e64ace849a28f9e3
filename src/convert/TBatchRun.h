#pragma once

// The batch conversion: a list of picture files, each loaded through the format registry, fitted
// and converted into one output format's C64 mode and written into one output folder. The run
// knows no window: it reports through callbacks, and a dialog or the command line shows them.

#include "convert/BatchGallery.h"
#include "convert/SavePicture.h"
#include "convert/TConvertOptions.h"
#include "core/EVelkarError.h"
#include "core/TGraphic.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace velkar {

// One item of the output-format list.
struct TBatchFormat {
    std::string text;           // as the list shows it, "FLI Image (*.fli)"
    bool settingsFormat = false;  // one of the saveable settings formats after the fixed items
    // A program (text ending "(*.prg)") that shows the picture converted for this picture format
    // (".kla", ".fli"); empty for a picture format.
    std::string programPicture;
    bool hires = false;  // a settings format of a hires layout
    bool operator==(const TBatchFormat&) const = default;
};

// The fixed items (fp2, fli, mci, 4bt, bmp, gif, jpg, png) followed by Name + " (*" + FileExt + ")" of
// each saveable settings format.
std::vector<TBatchFormat> BatchOutputFormats(const std::vector<TSaveableFormat>& saveable);

// The list's item selected when the dialog is shown: "FLI Image (*.fli)".
constexpr int kDefaultBatchFormat = 1;

// The output extension of an item's text: the four characters that end one before its last (".fli"
// of "FLI Image (*.fli)"); the whole text but its last character when shorter.
std::string BatchOutputExtension(const std::string& formatText);

// The item whose output extension is the given one (with or without its dot, any case).
std::optional<TBatchFormat> BatchFormatOfExtension(const std::string& extension, const std::vector<TBatchFormat>& formats);

// The writer a batch output extension chooses: ".jpg", ".gif", ".bmp", ".png", ".4bt" and ".clp" exactly as
// written, ".fp2", ".mci" and ".fli" in any case, then any settings format (a hires one by the hires
// writer).
TSaveWriter BatchWriterFor(const std::string& extension, bool settingsFormat, bool hires = false);

// Output folder + the file name of source with its extension replaced.
std::filesystem::path BatchTarget(const std::filesystem::path& outputFolder, const std::filesystem::path& source,
                                  const std::string& extension);

// Converts the document as for a picture format (".kla") and writes it to request.fileName as a
// program that shows it; the viewer programs are made above this layer and handed in.
using TProgramWriter =
    std::function<void(TImageDocument& document, const TSaveRequest& request, const std::string& pictureExtension)>;

// Disk images that the files of a run go on instead of into files of their own; made above this
// layer and handed in.
class TBatchDiskImages {
public:
    virtual ~TBatchDiskImages() = default;
    // One converted file: its place in the run's list, its source, the name it would have as a file
    // of its own ("photo.kla") and its bytes. Called by the run's workers, more than one at a time
    // with parallel jobs. Raises what refuses the file (too big for an empty disk), which fails it.
    virtual void Add(std::size_t listPosition, const std::string& source, const std::string& fileName,
                     std::vector<std::uint8_t> bytes) = 0;
    // Writes the images of the files added since the last call, at the end of a run (also of one
    // that failed or was cancelled), with their lines to log (empty when quiet): "Saving " + image,
    // after "Deleting " + image when one is replaced; an existing image is replaced only with
    // overwrite, else "File exists: " + image and that image is not written. Raises when an image
    // cannot be written.
    virtual void Write(bool overwrite, const std::function<void(const std::string&)>& log) = 0;
};

struct TBatchSettings {
    std::filesystem::path outputFolder;  // empty: the run does nothing
    TBatchFormat format;
    TProgramWriter writeProgram;  // what writes the files of a program format
    // Set: every file is converted as for the picture format and goes on these disk images.
    std::shared_ptr<TBatchDiskImages> diskImages;
    bool overwrite = true;
    bool quiet = false;
    TConvertOptions options;  // the frame window's conversion menus
    std::optional<TGallerySettings> gallery;  // set: a run that converted every entry writes the gallery
};

struct TBatchCallbacks {
    std::function<void(const std::string& line)> log;           // not called when quiet
    std::function<void(int position, int maximum)> progress;    // not called when quiet
    std::function<bool()> cancelled;                              // asked before each file
};

// The log lines of one file, in the order the run writes them.
constexpr const char* kLogLoading = "Loading ";
constexpr const char* kLogDeleting = "Deleting ";
constexpr const char* kLogFileExists = "File exists: ";
constexpr const char* kLogSaving = "Saving ";
// Besides them: the run made the missing output folder; a file failed, and why.
constexpr const char* kLogCreatingFolder = "Creating folder ";
constexpr const char* kLogFailed = "Failed: ";

// The file the run makes of one loaded picture for the writer, nothing written: its rendered
// picture fitted (the stretch rectangles exclude their right and bottom edge) and converted in a
// fresh document with the options.
std::vector<std::uint8_t> BatchOutputBytes(const TGraphic& loaded, TSaveWriter writer, const TConvertOptions& options,
                                           const std::string& extension);

// Converts one file: writes its log lines to log (unless quiet) and the target file. A program
// format's file is the loaded picture in a fresh document handed to the settings' writeProgram,
// fitted and converted as saving does. An existing
// target is skipped with "File exists: " unless overwrite is set; a target that is the source file
// itself is always skipped the same way: it would be replaced before it was read. The old target is replaced only
// once the new file is complete. Raises whatever loading, converting or writing raises.
void ConvertBatchEntry(const std::filesystem::path& source, const TBatchSettings& settings,
                       const std::function<void(const std::string&)>& log);

// A file of the run failed: the failure's own message, and the file.
class EBatchFileError : public EVelkarError {
public:
    EBatchFileError(std::string source, const std::string& message) : EVelkarError(message), m_source(std::move(source)) {}
    const std::string& Source() const { return m_source; }

private:
    std::string m_source;
};

// The run: entries from the last to the first, each taken off the list before it is converted. A
// missing output folder is made first ("Creating folder "); one that cannot be made raises
// EFileError saying why, before any entry is taken. A file that fails is logged with its reason
// ("Failed: " + path + ": " + reason) and put back at the end of the list, and ends the run with its
// error as EBatchFileError, the entries not yet taken staying in the list before it; a gallery asked
// for with a program format or disk images raises EVelkarError before anything is done (a program
// or a disk is no picture to preview);
// a cancellation asked for between two files ends it the same way without an error. A run that
// took every entry then writes the gallery, when asked, of the entries whose converted files exist
// (also those an earlier run made), in list order. With disk images, each file taken is converted
// and added to them ("Loading " + path, then nothing of its own), and every run, also one that
// failed or was cancelled, ends by writing them; a failure to write them is raised before that of
// a file.
void RunBatch(std::vector<std::string>& entries, const TBatchSettings& settings, const TBatchCallbacks& callbacks);

// The gallery of a run over listed (in list order): the entries whose converted files exist, with
// the settings' gallery options; "Saving " and "File exists: " lines to the callbacks' log unless
// quiet; the callbacks' cancelled is asked before each preview (a cancelled gallery writes no page).
void WriteBatchGallery(const std::vector<std::string>& listed, const TBatchSettings& settings,
                       const TGallerySettings& gallery, const TBatchCallbacks& callbacks);

// The same with up to jobs files converted at a time (jobs 1 is RunBatch). With more, the callbacks
// are called from the worker threads, one at a time; each file's lines reach log together, in the
// order the files finish. After a failure no further entry is started; the first error is raised
// once the running files are done, the entries never started staying in the list and every failed
// one put back after them.
void RunBatchParallel(std::vector<std::string>& entries, const TBatchSettings& settings,
                      const TBatchCallbacks& callbacks, int jobs);

}  // namespace velkar
