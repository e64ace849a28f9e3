/*
 * Builds a static HTML gallery from the files a batch run has converted. WriteGallery makes one
 * cell per entry by loading the converted file again, writing a scaled preview and settling which
 * file the cell links to. Only when all cells are known does it write the pages, since the page
 * count and the links between pages depend on their number. Every file goes through one
 * TGalleryWriter, which applies the overwrite rule and the log. Names are kept raw in the cells
 * and escaped or percent-encoded only when the HTML is put together.
 */
#include "convert/BatchGallery.h"

#include "convert/OpenPicture.h"
#include "convert/TBatchRun.h"
#include "convert/TImageDocument.h"
#include "core/FileIo.h"
#include "core/TPictureRegistry.h"
#include "formats/pc/GifFile.h"
#include "formats/pc/PngFile.h"
#include "formats/pc/TPcPic.h"

#include <algorithm>
#include <sstream>

namespace velkar {
namespace {

constexpr int kPreviewMaxWidth = 320;
constexpr int kPreviewMaxHeight = 400;
constexpr const char* kPreviewFolder = "previews";

// Encodes one path segment byte by byte, so "a b#.gif" becomes "a%20b%23.gif". A slash would be
// encoded too, which is why UrlOfRelativePath splits the path first.
std::string PercentEncoded(const std::string& segment)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string url;
    for (const char c : segment) {
        // Plain char may be signed; without the cast a byte such as 0xE9 could be negative and
        // index outside kHex. As unsigned it gives "%E9".
        const auto byte = static_cast<unsigned char>(c);
        const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                                (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' || byte == '~';
        if (unreserved) {
            url += c;
        } else {
            url += '%';
            url += kHex[byte >> 4];
            url += kHex[byte & 0x0F];
        }
    }
    return url;
}

std::string PreviewType(const TGallerySettings& settings)
{
    return settings.gifPreviews ? "image/gif" : "image/png";
}

// Text in the cell's link, or as it is when the cell has none.
std::string Linked(const TGalleryCell& cell, const std::string& content)
{
    if (cell.link.empty()) return content;
    return "<a href=\"" + UrlOfRelativePath(cell.link) + "\">" + content + "</a>";
}

void WritePreview(std::ostringstream& html, const TGalleryCell& cell, const TGallerySettings& settings)
{
    // These are the scaled preview's dimensions, not the picture's, and they let the browser
    // reserve the space before the image has loaded.
    const std::string size = " width=\"" + std::to_string(cell.width) + "\" height=\"" + std::to_string(cell.height) + "\"";
    const std::string source = "src=\"" + UrlOfRelativePath(cell.preview) + "\"";
    if (settings.useEmbed) {
        // An embedded document takes the clicks itself, so its link goes on a line of its own,
        // unless the file's name below is shown as that link.
        html << "<embed " << source << " type=\"" << PreviewType(settings) << "\"" << size << ">";
        if (!cell.link.empty() && !settings.showFileName) html << "<br>" << Linked(cell, EscapeHtml(cell.link));
        return;
    }
    html << Linked(cell, "<img " + source + " alt=\"" + EscapeHtml(cell.fileName) + "\"" + size + ">");
}

void WriteCell(std::ostringstream& html, const TGalleryCell& cell, const TGallerySettings& settings)
{
    html << "<td>";
    WritePreview(html, cell, settings);
    // With embedded previews this name is the cell's only link, because WritePreview leaves out
    // its own link line when names are shown.
    if (settings.showFileName)
        html << "<br>" << Linked(cell, "<span class=\"name\">" + EscapeHtml(cell.fileName) + "</span>");
    if (settings.showSize) html << "<br><span class=\"size\">" << cell.fileSize << " bytes</span>";
    html << "</td>\n";
}

// Page numbers count from 0 inside and from 1 on screen. On page 1 of 3, "previous" leads to
// index.html, the 2 is bold without a link, and both 3 and "next" lead to index3.html.
void WritePageLinks(std::ostringstream& html, int page, int pageCount)
{
    if (pageCount < 2) return;
    html << "<p class=\"pages\">";
    if (page > 0) html << "<a href=\"" << GalleryPageName(page - 1) << "\">previous</a> ";
    for (int other = 0; other < pageCount; ++other) {
        if (other == page)
            html << "<b>" << other + 1 << "</b> ";
        else
            html << "<a href=\"" << GalleryPageName(other) << "\">" << other + 1 << "</a> ";
    }
    if (page + 1 < pageCount) html << "<a href=\"" << GalleryPageName(page + 1) << "\">next</a>";
    html << "</p>\n";
}

// Clamping keeps the result between 1 and 500, so GalleryPageCount can divide by it whatever the
// settings hold. The defaults give 5 * 10 = 50.
std::size_t CellsPerPage(const TGallerySettings& settings)
{
    const int columns = std::clamp(settings.columns, kGalleryMinColumns, kGalleryMaxColumns);
    const int rows = std::clamp(settings.rows, kGalleryMinRows, kGalleryMaxRows);
    return static_cast<std::size_t>(columns * rows);
}

// Writes the gallery's files under the overwrite rule, logging each.
class TGalleryWriter {
public:
    // Both arguments are kept as references, so they must outlive the writer.
    TGalleryWriter(const TGalleryOutput& output, const std::function<void(const std::string&)>& log)
        : m_output(output), m_log(log)
    {
    }

    // An existing file without overwrite is logged and skipped, not treated as an error. The
    // saving line is logged before the write, so it also appears when the write then fails.
    void Write(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes)
    {
        if (!MayWrite(path)) return;
        Say(kLogSaving, path);
        WriteFileAtomically(path, bytes);
    }

    void Write(const std::filesystem::path& path, const std::string& text)
    {
        Write(path, std::vector<std::uint8_t>(text.begin(), text.end()));
    }

    // The file beside the page under its own name (unless it already lies there); that name.
    std::string CopyBeside(const std::filesystem::path& file)
    {
        const std::filesystem::path target = m_output.folder / file.filename();
        // When the file already lies in the output folder, copying would only write it onto itself
        // or log a misleading "exists" line.
        if (!IsSameFile(file, target)) Write(target, ReadWholeFile(file));
        return file.filename().string();
    }

private:
    bool MayWrite(const std::filesystem::path& path)
    {
        if (!PathExists(path) || m_output.overwrite) return true;
        Say(kLogFileExists, path);
        return false;
    }

    void Say(const char* what, const std::filesystem::path& path)
    {
        if (m_log) m_log(what + path.string());
    }

    const TGalleryOutput& m_output;
    const std::function<void(const std::string&)>& m_log;
};

// The picture a converted file shows in its window, as a preview file's bytes.
std::vector<std::uint8_t> PreviewBytes(const std::filesystem::path& converted, const TGallerySettings& settings,
                                       TGalleryCell& cell)
{
    // Reading the converted file back makes the preview show what was really stored. This runs
    // even when the writer will keep an existing preview, because the cell still needs the width
    // and height set below.
    const auto picture = PictureRegistry().LoadByName(converted);
    TImageDocument document;
    ShowLoadedPicture(*picture, converted, document);
    const TBitmap32 preview = GalleryPreviewPicture(document.Picture());
    cell.width = preview.Width();
    cell.height = preview.Height();
    return settings.gifPreviews ? EncodeGif(preview) : EncodePng(preview);
}

bool IsC64Picture(const std::filesystem::path& file)
{
    const TPictureFormat* format = PictureRegistry().Find(file);
    // A file the registry does not know counts as no C64 picture, and so does one of the PC
    // picture class; any other registered class does.
    return format && format->className != TPcPic::kClassName;
}

// The file a cell links, beside the page: the converted file, which the run left there; with
// "copy c64 files" and a PC output, the C64 file it was converted from, copied there.
std::string LinkedFile(const TGalleryEntry& entry, const TGalleryOutput& output, const TGallerySettings& settings,
                       TGalleryWriter& writer)
{
    // All three conditions must hold; otherwise the cell links the converted file, for example
    // when the source was itself a PC picture.
    if (settings.copyC64Files && !output.c64Output && IsC64Picture(entry.source)) return writer.CopyBeside(entry.source);
    return entry.converted.filename().string();
}

std::uintmax_t FileSizeOf(const std::filesystem::path& file)
{
    std::error_code error;
    // The error_code form does not throw for a missing or unreadable file, so the cell shows 0
    // bytes and the gallery goes on.
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    return error ? 0 : size;
}

std::string PageTitle(const TGallerySettings& settings, const TGalleryOutput& output)
{
    if (!settings.title.empty()) return settings.title;
    // A folder given as "gallery/out/" has an empty filename; its parent_path is "gallery/out",
    // which yields the title "out".
    const std::filesystem::path folder = output.folder.filename().empty() ? output.folder.parent_path() : output.folder;
    return folder.filename().string();
}

}  // namespace

std::string GalleryPageName(int page)
{
    return page == 0 ? "index.html" : "index" + std::to_string(page + 1) + ".html";
}

int GalleryPageCount(std::size_t cellCount, const TGallerySettings& settings)
{
    const std::size_t perPage = CellsPerPage(settings);
    // Division rounded up: 101 cells at 50 a page give (101 + 49) / 50 = 3. No cells give 0,
    // raised to 1 so that index.html is still written.
    return static_cast<int>(std::max<std::size_t>(1, (cellCount + perPage - 1) / perPage));
}

// Must be applied once to raw text, as a second pass would turn "&lt;" into "&amp;lt;". UTF-8
// sequences pass unchanged, since none of their bytes equals one of these characters.
std::string EscapeHtml(const std::string& text)
{
    std::string escaped;
    for (const char c : text) {
        switch (c) {
        case '&': escaped += "&amp;"; break;
        case '<': escaped += "&lt;"; break;
        case '>': escaped += "&gt;"; break;
        case '"': escaped += "&quot;"; break;
        case '\'': escaped += "&#39;"; break;
        default: escaped += c;
        }
    }
    return escaped;
}

std::string UrlOfRelativePath(const std::string& path)
{
    std::string url;
    std::size_t start = 0;
    while (true) {
        const std::size_t slash = path.find('/', start);
        // Without a further slash the count is huge and substr stops at the end of the string.
        // After a trailing slash, start equals the length, which substr allows and answers with an
        // empty segment.
        url += PercentEncoded(path.substr(start, slash - start));
        if (slash == std::string::npos) return url;
        url += '/';
        start = slash + 1;
    }
}

std::string GalleryPageHtml(const std::vector<TGalleryCell>& cells, int page, const TGallerySettings& settings,
                            const std::string& pageTitle, const std::string& backgroundName)
{
    const std::size_t columns = static_cast<std::size_t>(std::clamp(settings.columns, kGalleryMinColumns, kGalleryMaxColumns));
    const std::size_t perPage = CellsPerPage(settings);
    // For 120 cells at 50 a page, page 2 covers 100 up to but not including 120. Both ends are
    // limited to the cell count, so a page past the end gets an empty table instead of reading
    // outside the vector.
    const std::size_t first = std::min(cells.size(), static_cast<std::size_t>(page) * perPage);
    const std::size_t last = std::min(cells.size(), first + perPage);

    std::ostringstream html;
    html << "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>" << EscapeHtml(pageTitle)
         << "</title>\n<style>\nbody { background-color: #352879; color: #6c5eb5; font-family: sans-serif;";
    // Percent-encoding also covers quotes and backslashes, so the name cannot end the CSS string.
    if (!backgroundName.empty()) html << " background-image: url(\"" << UrlOfRelativePath(backgroundName) << "\");";
    html << " }\ntd { text-align: center; vertical-align: top; padding: 8px; }\na { color: #ffffff; }\n</style>\n"
         << "</head>\n<body>\n<h1>" << EscapeHtml(pageTitle) << "</h1>\n";
    const int pageCount = GalleryPageCount(cells.size(), settings);
    WritePageLinks(html, page, pageCount);
    html << "<table>\n";
    for (std::size_t row = first; row < last; row += columns) {
        html << "<tr>\n";
        // The last row may be short: with 5 columns and 2 cells left it simply holds 2.
        for (std::size_t index = row; index < std::min(last, row + columns); ++index) WriteCell(html, cells[index], settings);
        html << "</tr>\n";
    }
    html << "</table>\n";
    WritePageLinks(html, page, pageCount);
    html << "</body>\n</html>\n";
    return html.str();
}

TBitmap32 GalleryPreviewPicture(const TBitmap32& picture)
{
    if (picture.Width() <= kPreviewMaxWidth && picture.Height() <= kPreviewMaxHeight) return picture;
    // The smaller ratio makes both sides fit: 640 by 400 gives min(0.5, 1.0) = 0.5 and so 320 by
    // 200.
    const double scale = std::min(static_cast<double>(kPreviewMaxWidth) / picture.Width(),
                                  static_cast<double>(kPreviewMaxHeight) / picture.Height());
    // The cast rounds down, so a very flat picture could lose a side: 4000 by 1 scales by 0.08 to
    // 320 by 0, and the height is raised to 1.
    const int width = std::max(1, static_cast<int>(picture.Width() * scale));
    const int height = std::max(1, static_cast<int>(picture.Height() * scale));
    TBitmap32 preview(width, height);
    StretchCopy(preview, preview.BoundsRect(), picture, picture.BoundsRect());
    return preview;
}

void WriteGallery(const std::vector<TGalleryEntry>& entries, const TGalleryOutput& output,
                  const TGallerySettings& settings, const std::function<void(const std::string&)>& log,
                  const std::function<bool()>& cancelled)
{
    TGalleryWriter writer(output, log);
    // Creates the output folder as well when it is missing, and accepts folders that already
    // exist.
    std::filesystem::create_directories(output.folder / kPreviewFolder);
    const std::string extension = settings.gifPreviews ? ".gif" : ".png";
    std::vector<TGalleryCell> cells;
    for (const TGalleryEntry& entry : entries) {
        // Previews and copies written before a cancellation stay in the folder.
        if (cancelled && cancelled()) return;
        TGalleryCell cell;
        // Keeping the converted file's own extension stops pic.fli and pic.mci from sharing one
        // preview name.
        cell.preview = std::string(kPreviewFolder) + "/" + entry.converted.filename().string() + extension;
        writer.Write(output.folder / cell.preview, PreviewBytes(entry.converted, settings, cell));
        // The name and size shown are those of the file a click fetches.
        cell.link = LinkedFile(entry, output, settings, writer);
        // The link must be settled first: the name is taken from it, and the size can only be read
        // once a copied C64 file is in place.
        cell.fileName = cell.link;
        cell.fileSize = FileSizeOf(output.folder / cell.link);
        cells.push_back(cell);
    }
    const std::string background = settings.background.empty() ? std::string() : writer.CopyBeside(settings.background);
    const std::string title = PageTitle(settings, output);
    const int pageCount = GalleryPageCount(cells.size(), settings);
    // Pages come last because each needs the final page count and the background's name.
    for (int page = 0; page < pageCount; ++page)
        writer.Write(output.folder / GalleryPageName(page), GalleryPageHtml(cells, page, settings, title, background));
}

}  // namespace velkar
