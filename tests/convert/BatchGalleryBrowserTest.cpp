// The gallery pages as a web browser shows them: headless Chromium loads a harness page that holds
// each gallery page in a frame and writes down, for every page, its title, whether each preview
// picture was shown and at what size, and whether every link, embedded preview and background
// picture leads to a file that exists. Skipped when no chromium is installed.

#include "BatchRunFixture.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace velkar {
namespace {

using test::BatchRunTest;

// The browser: $VELKAR_CHROMIUM, else chromium on the PATH; empty when there is none.
std::filesystem::path FindChromium()
{
    // A variable that is set but empty counts as not set, and the search goes on to the PATH.
    if (const char* setting = std::getenv("VELKAR_CHROMIUM"); setting && *setting) return setting;
    const char* path = std::getenv("PATH");
    // Building a string from a null pointer is undefined, so a missing PATH becomes an empty list
    // of folders.
    std::stringstream folders(path ? path : "");
    for (std::string folder; std::getline(folders, folder, ':');) {
        const std::filesystem::path candidate = std::filesystem::path(folder) / "chromium";
        // The first folder holding an executable file of that name wins, the same order a shell
        // would use.
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return {};
}

// The script waits for the window's load event, which fires after the frames have loaded, so their
// documents can be read. Each finding becomes one line of the form page, kind, result. exists()
// judges by the length of the text received because a file URL gives no useful HTTP status, and it
// asks synchronously so the answer is there when the line is built. A page without a table is
// reported as missing, which also catches a browser error page shown in the frame.
constexpr const char* kHarnessScript = R"js(
<script>
function exists(url) {
  try {
    const request = new XMLHttpRequest();
    request.open('GET', url, false);
    request.send();
    return request.responseText.length > 0 ? 'exists' : 'missing';
  } catch (error) {
    return 'missing';
  }
}
window.addEventListener('load', () => {
  const lines = [];
  for (const frame of document.querySelectorAll('iframe')) {
    const doc = frame.contentDocument;
    const page = frame.getAttribute('src');
    if (!doc || !doc.body || !doc.querySelector('table')) { lines.push(page + ' PAGE missing'); continue; }
    lines.push(page + ' PAGE ' + doc.title);
    for (const img of doc.images)
      lines.push(page + ' IMG ' + (img.complete && img.naturalWidth > 0 ? 'shown ' : 'broken ') +
                 img.naturalWidth + 'x' + img.naturalHeight);
    for (const a of doc.links)
      lines.push(page + ' LINK ' + exists(a.href) + ' ' + decodeURIComponent(a.href.split('/').pop()));
    for (const e of doc.embeds) lines.push(page + ' EMBED ' + exists(new URL(e.getAttribute('src'), doc.baseURI).href));
    const background = frame.contentWindow.getComputedStyle(doc.body).backgroundImage;
    const match = /url\("(.*)"\)/.exec(background);
    if (match) lines.push(page + ' BACKGROUND ' + exists(match[1]));
  }
  document.getElementById('report').textContent = lines.join('\n');
});
</script>)js";

// The page names go into the src attributes as they are, and the script repeats them as the first
// word of its lines. They must therefore contain no quotes and no spaces.
std::string Harness(const std::vector<std::string>& pages)
{
    std::string html = "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"></head><body>\n";
    for (const std::string& page : pages) html += "<iframe src=\"" + page + "\"></iframe>\n";
    return html + "<pre id=\"report\"></pre>" + kHarnessScript + "</body></html>\n";
}

// The dumped page is serialised HTML, so the report's text comes back with entities. They are
// turned back into characters so that a title such as "Pictures & <more>" can be compared as it
// was set.
std::string Unescaped(std::string text)
{
    for (const auto& [entity, character] : std::map<std::string, std::string>{{"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&amp;", "&"}})
        for (std::size_t at = text.find(entity); at != std::string::npos; at = text.find(entity, at + 1))
            text.replace(at, entity.size(), character);
    return text;
}

class BatchGalleryBrowserTest : public BatchRunTest {
protected:
    // Runs the browser over the harness and returns its report, one line each.
    std::vector<std::string> BrowserReport(const std::filesystem::path& chromium, const std::vector<std::string>& pages)
    {
        // The harness lies in m_dir, so frame sources such as out/index.html resolve relative to
        // it.
        const std::filesystem::path harness = m_dir / "harness.html";
        test::WriteTextFile(harness, Harness(pages));
        // File access from files must be allowed, or Chromium treats every file URL as an origin
        // of its own and the script can neither look into the frames nor request the linked files.
        // The virtual time budget lets loading and the script finish before the page is dumped. A
        // profile folder inside m_dir keeps the run apart from the user's own browser profile, and
        // timeout ends a browser that hangs.
        std::string command = "timeout 120 '" + chromium.string() +
                              "' --headless --disable-gpu --disable-quic --no-first-run --disable-background-networking"
                              " --disable-component-update --disable-sync --allow-file-access-from-files"
                              " --virtual-time-budget=10000 --dump-dom --user-data-dir='" +
                              (m_dir / "profile").string() + "'";
        // Chromium refuses to start as root with its sandbox on; users are never root.
        if (geteuid() == 0) command += " --no-sandbox";
        // The dumped page and the browser's messages go to separate files, so messages cannot get
        // mixed into the report, and the log can be printed if the command fails.
        command += " 'file://" + harness.string() + "' > '" + (m_dir / "dom.html").string() + "' 2> '" +
                   (m_dir / "browser.log").string() + "'";
        EXPECT_EQ(std::system(command.c_str()), 0) << test::ReadTextFile(m_dir / "browser.log");
        const std::string dom = test::ReadTextFile(m_dir / "dom.html");
        const auto start = dom.find("<pre id=\"report\">"), end = dom.find("</pre>");
        if (start == std::string::npos || end == std::string::npos) {
            ADD_FAILURE() << "no report in the page:\n" << dom;
            return {};
        }
        std::vector<std::string> lines;
        // The opening tag is 17 characters long, so the text starts at start + 17 and runs for end
        // - start - 17. It is unescaped after being cut out, so nothing in the report can be
        // mistaken for the closing tag.
        std::stringstream report(Unescaped(dom.substr(start + 17, end - start - 17)));
        for (std::string line; std::getline(report, line);) lines.push_back(line);
        return lines;
    }
};

TEST_F(BatchGalleryBrowserTest, ThePagesLoadShowEveryPreviewAndLinkExistingFiles)
{
    const std::filesystem::path chromium = FindChromium();
    if (chromium.empty()) GTEST_SKIP() << "chromium is not installed";

    // Seven pictures with names a web page must escape, three a page in rows of two: pages of 4 and 3.
    std::vector<std::string> entries;
    // In this order the first page gets the names with a space, #, & and quotes, and the second
    // page those with angle brackets, ? and %.
    for (const char* name : {"a b.png", "c#1.png", "d&e.png", "q'\"uote.png", "<tag>.png", "x?y.png", "z%20.png"})
        entries.push_back(Picture(name, 320, 200));
    const std::string background = Picture("back ground.gif", 16, 16);
    std::filesystem::create_directories(m_dir / "out" / "embed");

    TBatchSettings images = Settings("FLI Image (*.fli)");
    images.gallery = TGallerySettings{};
    images.gallery->columns = 2;
    images.gallery->rows = 2;
    images.gallery->showFileName = true;
    images.gallery->showSize = true;
    images.gallery->copyC64Files = true;
    images.gallery->title = "Pictures & <more>";
    images.gallery->background = background;
    std::vector<std::string> list = entries;
    RunBatch(list, images, Logging());

    TBatchSettings embedded = Settings("Bitmap (*.bmp)");
    embedded.outputFolder = m_dir / "out" / "embed";
    embedded.gallery = TGallerySettings{};
    embedded.gallery->useEmbed = true;
    embedded.gallery->gifPreviews = false;
    embedded.gallery->copyC64Files = true;
    // These files exist because the first run converted them, so the first run has to come before
    // this one. Being C64 sources, they are copied beside the page and linked there in place of
    // the bitmaps.
    list = {Out("a b.fli"), Out("c#1.fli")};
    RunBatch(list, embedded, Logging());

    // Without "copy c64 files" a PC output links its own converted files.
    std::filesystem::create_directories(m_dir / "out" / "pc");
    TBatchSettings pc = Settings("Bitmap (*.bmp)");
    pc.outputFolder = m_dir / "out" / "pc";
    pc.gallery = TGallerySettings{};
    pc.gallery->showFileName = true;
    // One C64 source and one PC source: both cells are expected to link their .bmp.
    list = {Out("a b.fli"), Picture("e f.png", 320, 200)};
    RunBatch(list, pc, Logging());

    const auto report =
        BrowserReport(chromium, {"out/index.html", "out/index2.html", "out/embed/index.html", "out/pc/index.html"});
    std::map<std::string, int> counts;
    std::map<std::string, std::string> titles;
    std::map<std::string, std::set<std::string>> linked;
    for (const std::string& line : report) {
        // Only the first two spaces split a line, so results may contain spaces. In
        // "out/index.html LINK exists a b.fli" the kind starts at 15 and ends at 19, the page is
        // the first 14 characters and the result is "exists a b.fli".
        const std::size_t kindStart = line.find(' ') + 1, kindEnd = line.find(' ', kindStart);
        const std::string page = line.substr(0, kindStart - 1), kind = line.substr(kindStart, kindEnd - kindStart);
        const std::string result = line.substr(kindEnd + 1);
        ++counts[page + " " + kind];
        if (kind == "PAGE") {
            titles[page] = result;
        } else if (kind == "IMG") {
            EXPECT_EQ(result, "shown 320x200") << line;
        } else if (kind == "LINK") {
            EXPECT_EQ(result.substr(0, 7), "exists ") << line;
            // Links to other gallery pages are left out, and the 7 characters of "exists " are cut
            // off. A set is used because a file linked by both its picture and its name appears
            // twice.
            if (result.find(".html") == std::string::npos) linked[page].insert(result.substr(7));
        } else {
            EXPECT_EQ(result, "exists") << line;
        }
    }
    // A page that never reported gives an empty title here, and a count of 0 below, so it fails
    // these checks instead of being passed over.
    EXPECT_EQ(titles["out/index.html"], "Pictures & <more>") << ::testing::PrintToString(report);
    EXPECT_EQ(titles["out/index2.html"], "Pictures & <more>");
    // This run sets no title, and the page then carries the name of its output folder.
    EXPECT_EQ(titles["out/embed/index.html"], "embed");
    EXPECT_EQ(counts["out/index.html IMG"], 4);
    EXPECT_EQ(counts["out/index2.html IMG"], 3);
    // Each cell's file by its preview and by its name, and the page links above and below the
    // table ("2" "next", "previous" "1").
    EXPECT_EQ(counts["out/index.html LINK"], 2 * 4 + 4);
    EXPECT_EQ(counts["out/index2.html LINK"], 2 * 3 + 4);
    EXPECT_EQ(linked["out/index.html"], (std::set<std::string>{"a b.fli", "c#1.fli", "d&e.fli", "q'\"uote.fli"}));
    EXPECT_EQ(counts["out/index.html BACKGROUND"], 1);
    EXPECT_EQ(counts["out/embed/index.html EMBED"], 2);
    EXPECT_EQ(linked["out/embed/index.html"], (std::set<std::string>{"a b.fli", "c#1.fli"}));
    // An embedded preview is not a link itself, so the two cells give one link each.
    EXPECT_EQ(counts["out/embed/index.html LINK"], 2);
    EXPECT_EQ(linked["out/pc/index.html"], (std::set<std::string>{"a b.bmp", "e f.bmp"}));
    // Two cells, each linked by picture and by name, and no page links because there is just one
    // page.
    EXPECT_EQ(counts["out/pc/index.html LINK"], 2 * 2);
}

}  // namespace
}  // namespace velkar
