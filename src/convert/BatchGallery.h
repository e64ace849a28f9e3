#pragma once

// The HTML gallery a batch run can leave in its output folder: index.html (then index2.html, ...)
// with a table of previews of the converted pictures, a fixed number of columns and rows a page,
// the pages linked to each other. The previews go into the folder's "previews" subfolder; each
// preview, and each file's name when shown, links the converted file beside the page (or the C64
// file it came from, copied there); the cells can show each file's size.

#include "core/TBitmap32.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace velkar {

constexpr int kGalleryMinColumns = 1;
constexpr int kGalleryMaxColumns = 10;
constexpr int kGalleryMinRows = 1;
constexpr int kGalleryMaxRows = 50;

struct TGallerySettings {
    bool gifPreviews = true;   // GIF previews; PNG otherwise
    int columns = 5;           // cells a row, 1..10
    int rows = 10;             // rows a page, 1..50
    bool showFileName = false;
    bool showSize = false;
    std::string title;                  // page title and heading; empty: the output folder's name
    std::filesystem::path background;   // page background picture, copied beside the page; empty: none
    bool useEmbed = false;              // previews in <embed> instead of <img>
    bool copyC64Files = false;          // with a PC output: link each C64 source, copied beside the page
};

// One converted file of the run: where it came from and the file the run left in the output folder.
struct TGalleryEntry {
    std::filesystem::path source;
    std::filesystem::path converted;
};

// What one cell shows; every name is relative to the page.
struct TGalleryCell {
    std::string preview;   // "previews/pic.fli.gif"
    int width = 0;         // the preview's size
    int height = 0;
    std::string fileName;  // the linked file's name and size
    std::uintmax_t fileSize = 0;
    std::string link;      // the linked file; empty: no link
};

// The file name of the page with the given number (0: "index.html", 1: "index2.html", ...).
std::string GalleryPageName(int page);

// How many pages the cells fill (at least one, which may be empty).
int GalleryPageCount(std::size_t cellCount, const TGallerySettings& settings);

// The whole page number page (from 0) of the cells, escaped and ready to write. backgroundName is
// the background picture's name beside the page (empty: none).
std::string GalleryPageHtml(const std::vector<TGalleryCell>& cells, int page, const TGallerySettings& settings,
                            const std::string& pageTitle, const std::string& backgroundName);

// Text made safe for HTML element content and quoted attribute values.
std::string EscapeHtml(const std::string& text);

// A relative path ("previews/a b.gif") as a URL: every byte of each segment but the unreserved
// letters, digits and "-._~" percent-encoded, so no name can end the attribute or change the URL's
// meaning ("#", "?", ":").
std::string UrlOfRelativePath(const std::string& path);

// A preview no larger than a C64 screen's width (320) and 400 lines, scaled down keeping the
// picture's proportions; smaller pictures keep their size.
TBitmap32 GalleryPreviewPicture(const TBitmap32& picture);

struct TGalleryOutput {
    std::filesystem::path folder;  // the batch output folder
    bool overwrite = false;        // existing pages, previews and copies are replaced only then
    bool c64Output = false;        // the converted files are C64 files themselves
};

// Writes the gallery of the entries (in page order) into the output folder: a preview of each
// converted file as the picture window shows it, the copies asked for, then the pages, each cell
// linking its converted file or its copy. An existing
// file is replaced only with overwrite; otherwise "File exists: " + path is logged and the file left
// as it is. log gets "Saving " + path for every file written (nothing when log is empty). cancelled
// (when set) is asked before each preview; a cancelled gallery writes no page. Raises EVelkarError
// when a picture cannot be read or a file cannot be written.
void WriteGallery(const std::vector<TGalleryEntry>& entries, const TGalleryOutput& output,
                  const TGallerySettings& settings, const std::function<void(const std::string&)>& log,
                  const std::function<bool()>& cancelled = {});

}  // namespace velkar
