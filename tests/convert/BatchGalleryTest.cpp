/*
 * Checks the batch gallery at two levels. The page tests build cells in memory, pass them to the
 * page functions and search the returned HTML for exact pieces of markup, without touching a file.
 * The run tests convert pictures through RunBatch with gallery settings, or call WriteGallery
 * directly, and then read the pages, previews and copies left in the output folder. A run takes
 * entries off the list it is given, so a test that runs again fills the list first. Since markup
 * is compared as text, a changed attribute order or spacing fails here even where a browser would
 * show the same page.
 */
#include "BatchRunFixture.h"
#include "convert/BatchGallery.h"
#include "convert/OpenPicture.h"
#include "core/EVelkarError.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace velkar {
namespace {

using test::BatchRunTest;

// Counts matches that do not overlap, as the search resumes behind each match. The part must not
// be empty: an empty one matches without moving on, and the loop would not end.
std::size_t Occurrences(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
    return count;
}

// The href values of a page, as written (percent-encoded).
std::vector<std::string> LinksOf(const std::string& page)
{
    std::vector<std::string> links;
    const std::string start = "href=\"";
    for (std::size_t at = page.find(start); at != std::string::npos; at = page.find(start, at + 1)) {
        const std::size_t first = at + start.size();
        // The value ends at the next quote. That works because a quote inside a file name is
        // written as %22 in a URL.
        links.push_back(page.substr(first, page.find('"', first) - first));
    }
    return links;
}

std::string PercentDecoded(const std::string& url)
{
    std::string text;
    for (std::size_t i = 0; i < url.size(); ++i) {
        // Two more characters must follow the percent sign: in "%20" the test is 2 < 3 and passes,
        // while a cut-off "%2" at the end is kept as it stands.
        if (url[i] == '%' && i + 2 < url.size()) {
            // In "k%232.koa" the digits 23 give 35, the character #, and the following 2 is plain
            // text, so the result is "k#2.koa". Text that is not hexadecimal makes std::stoi
            // throw, which fails the test.
            text += static_cast<char>(std::stoi(url.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            text += url[i];
        }
    }
    return text;
}

// Makes cells that differ only in their number, pic0.fli, pic1.fli and so on, so a test can tell
// from the names which cells landed on a page. No such files exist; the page functions are tested
// on the text alone.
std::vector<TGalleryCell> Cells(int count)
{
    std::vector<TGalleryCell> cells;
    for (int n = 0; n < count; ++n) {
        const std::string name = "pic" + std::to_string(n) + ".fli";
        cells.push_back(TGalleryCell{"previews/" + name + ".gif", 320, 200, name, 17218, name});
    }
    return cells;
}

TEST(BatchGalleryPageTest, PagesHoldColumnsTimesRowsCellsAndLinkEachOther)
{
    TGallerySettings settings;
    settings.columns = 2;
    settings.rows = 2;
    const auto cells = Cells(5);
    // Two columns by two rows hold 4 cells, so 5 cells need a second page.
    ASSERT_EQ(GalleryPageCount(cells.size(), settings), 2);
    const std::string first = GalleryPageHtml(cells, 0, settings, "T", "");
    const std::string second = GalleryPageHtml(cells, 1, settings, "T", "");
    EXPECT_EQ(Occurrences(first, "<td>"), 4u);
    EXPECT_EQ(Occurrences(first, "<tr>"), 2u);
    // The fifth cell stands alone: a row that is not full is not padded with empty cells.
    EXPECT_EQ(Occurrences(second, "<td>"), 1u);
    // Indexes 3 and 4 lie on either side of the page break.
    EXPECT_NE(first.find("pic3.fli.gif"), std::string::npos);
    EXPECT_NE(second.find("pic4.fli.gif"), std::string::npos);
    EXPECT_NE(first.find("<a href=\"index2.html\">next</a>"), std::string::npos);
    EXPECT_NE(second.find("<a href=\"index.html\">previous</a>"), std::string::npos);
    EXPECT_EQ(second.find(">next<"), std::string::npos);
    // Page numbers count from 0 in the code and from 1 in the names, and the first page carries no
    // number, so that it is the folder's index.html.
    EXPECT_EQ(GalleryPageName(0), "index.html");
    EXPECT_EQ(GalleryPageName(2), "index3.html");
}

TEST(BatchGalleryPageTest, OnePageHasNoPageLinksAndAnEmptyGalleryIsOnePage)
{
    const TGallerySettings settings;
    // A gallery without cells still counts as one page. The next two checks fix the default page
    // size at 50 cells: 50 fit on one page, 51 need two.
    EXPECT_EQ(GalleryPageCount(0, settings), 1);
    EXPECT_EQ(GalleryPageCount(50, settings), 1);
    EXPECT_EQ(GalleryPageCount(51, settings), 2);
    const std::string page = GalleryPageHtml(Cells(3), 0, settings, "T", "");
    EXPECT_EQ(page.find("class=\"pages\""), std::string::npos);
    EXPECT_EQ(GalleryPageHtml({}, 0, settings, "T", "").find("<td>"), std::string::npos);
}

TEST(BatchGalleryPageTest, TitlesAndNamesAreEscapedAndUrlsPercentEncoded)
{
    TGallerySettings settings;
    settings.showFileName = true;
    // The name mixes characters special to HTML with ones special to URLs, because the same name
    // appears in both roles and each needs its own escaping.
    const std::string name = "a<b>&\"c' #1?.fli";
    const std::vector<TGalleryCell> cells{{"previews/" + name + ".gif", 320, 200, name, 1, name}};
    const std::string page = GalleryPageHtml(cells, 0, settings, "Tom & \"Jerry\" <demo>", "my back.gif");
    EXPECT_NE(page.find("<title>Tom &amp; &quot;Jerry&quot; &lt;demo&gt;</title>"), std::string::npos);
    EXPECT_NE(page.find("<h1>Tom &amp; &quot;Jerry&quot; &lt;demo&gt;</h1>"), std::string::npos);
    EXPECT_EQ(page.find("<demo>"), std::string::npos);
    // Without the encoding a browser would end the path at # or ?. The slash behind previews stays
    // as it is, since it separates folders.
    EXPECT_NE(page.find("src=\"previews/a%3Cb%3E%26%22c%27%20%231%3F.fli.gif\""), std::string::npos);
    EXPECT_NE(page.find("href=\"a%3Cb%3E%26%22c%27%20%231%3F.fli\""), std::string::npos);
    EXPECT_NE(page.find("alt=\"a&lt;b&gt;&amp;&quot;c&#39; #1?.fli\""), std::string::npos);
    EXPECT_NE(page.find("url(\"my%20back.gif\")"), std::string::npos);
    // The two UTF-8 bytes of the ü are encoded one by one. The escape \xBC ends before the h
    // because h is not a hexadecimal digit.
    EXPECT_EQ(UrlOfRelativePath("previews/b\xC3\xBChne.fli"), "previews/b%C3%BChne.fli");
}

TEST(BatchGalleryPageTest, CellOptionsChooseWhatACellShows)
{
    const auto cells = Cells(1);
    TGallerySettings settings;
    // With the default settings a cell holds just the linked picture, with neither name nor size.
    std::string page = GalleryPageHtml(cells, 0, settings, "T", "");
    EXPECT_EQ(page.find("bytes"), std::string::npos);
    EXPECT_EQ(page.find("class=\"name\""), std::string::npos);
    EXPECT_NE(page.find("<a href=\"pic0.fli\"><img src=\"previews/pic0.fli.gif\""), std::string::npos);

    settings.showFileName = true;
    settings.showSize = true;
    settings.gifPreviews = false;
    page = GalleryPageHtml(cells, 0, settings, "T", "");
    EXPECT_NE(page.find("<span class=\"size\">17218 bytes</span>"), std::string::npos);
    EXPECT_NE(page.find("<a href=\"pic0.fli\"><span class=\"name\">pic0.fli</span></a>"), std::string::npos);

    settings.useEmbed = true;
    page = GalleryPageHtml(cells, 0, settings, "T", "");
    // The type is not taken from the file's ending: the cell's preview is still named .gif, yet
    // image/png is expected while gifPreviews is off.
    EXPECT_NE(page.find("<embed src=\"previews/pic0.fli.gif\" type=\"image/png\" width=\"320\" height=\"200\">"),
              std::string::npos);
    EXPECT_EQ(page.find("<img"), std::string::npos);
    EXPECT_NE(page.find("<a href=\"pic0.fli\"><span class=\"name\">pic0.fli</span></a>"), std::string::npos);
    // The name below the preview is now the one link, as the embedded picture is not wrapped in
    // one.
    EXPECT_EQ(Occurrences(page, "<a href=\"pic0.fli\">"), 1u);
}

// The embedded preview cannot be a link: the cell links its file on a line of its own, or by the
// name shown below it; without a file to link, nothing is a link.
TEST(BatchGalleryPageTest, EachCellLinksItsFileOnce)
{
    // link is the start of the markup expected for a combination. The two embed rows show that the
    // link moves to a line of its own and carries either the bare name or the name span.
    const struct {
        bool useEmbed, showFileName;
        const char* link;
    } cases[] = {
        {false, false, "<a href=\"pic0.fli\"><img "},
        {false, true, "<a href=\"pic0.fli\"><img "},
        {true, false, "<br><a href=\"pic0.fli\">pic0.fli</a>"},
        {true, true, "<br><a href=\"pic0.fli\"><span class=\"name\">"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.useEmbed) + std::to_string(c.showFileName));
        TGallerySettings settings;
        settings.useEmbed = c.useEmbed;
        settings.showFileName = c.showFileName;
        const std::string page = GalleryPageHtml(Cells(1), 0, settings, "T", "");
        EXPECT_NE(page.find(c.link), std::string::npos) << page;
        // Two links are expected only for a picture with its name shown, one around each; the
        // other three combinations give one.
        EXPECT_EQ(Occurrences(page, "<a href=\"pic0.fli\">"), c.showFileName && !c.useEmbed ? 2u : 1u);
        auto unlinked = Cells(1);
        unlinked.front().link.clear();
        // A single page has no page links either, so no anchor of any kind may remain.
        EXPECT_EQ(GalleryPageHtml(unlinked, 0, settings, "T", "").find("<a "), std::string::npos);
    }
}

TEST(BatchGalleryPageTest, PreviewsLargerThanAScreenAreScaledDownInProportion)
{
    // The limits are 320 wide and 400 high, with one factor for both sides. 100x1000 shrinks by
    // 0.4 to 40x400. 2000x4 shrinks by 0.16, which would make the height 0.64, and 1 is expected
    // so that the preview keeps at least one row. 16x16 is not enlarged.
    const struct {
        int width, height, previewWidth, previewHeight;
    } cases[] = {{320, 200, 320, 200}, {320, 400, 320, 400}, {640, 400, 320, 200},
                 {100, 1000, 40, 400}, {2000, 4, 320, 1},    {16, 16, 16, 16}};
    for (const auto& c : cases) {
        const TBitmap32 preview = GalleryPreviewPicture(TBitmap32(c.width, c.height));
        EXPECT_EQ(preview.Width(), c.previewWidth) << c.width << "x" << c.height;
        EXPECT_EQ(preview.Height(), c.previewHeight) << c.width << "x" << c.height;
    }
}

class BatchGalleryRunTest : public BatchRunTest {
protected:
    TBatchSettings GallerySettings(const std::string& formatText, bool settingsFormat = false)
    {
        TBatchSettings settings = Settings(formatText, settingsFormat);
        // The gallery is off until this is set. It starts with the default settings, and the tests
        // change single fields through settings.gallery.
        settings.gallery = TGallerySettings{};
        return settings;
    }

    // Reads the file anew on each call, so a check after a second run sees that run's page.
    std::string Page() const { return test::ReadTextFile(Out("index.html")); }
};

TEST_F(BatchGalleryRunTest, ARunWritesPreviewsOfTheConvertedFilesAndThePage)
{
    std::vector<std::string> entries{Picture("a.png"), Picture("b.png", 320, 200), Picture("c.png")};
    TBatchSettings settings = GallerySettings("FLI Image (*.fli)");
    settings.gallery->copyC64Files = true;
    settings.gallery->showSize = true;
    RunBatch(entries, settings, Logging());

    const std::string page = Page();
    const auto a = page.find("href=\"a.fli\""), b = page.find("href=\"b.fli\""), c = page.find("href=\"c.fli\"");
    ASSERT_NE(a, std::string::npos);
    ASSERT_NE(b, std::string::npos);
    ASSERT_NE(c, std::string::npos);
    // Files are converted from the end of the list, but the cells must follow the order of the
    // list.
    EXPECT_LT(a, b);
    EXPECT_LT(b, c);
    EXPECT_NE(page.find(std::to_string(std::filesystem::file_size(Out("b.fli"))) + " bytes"), std::string::npos);
    for (const char* name : {"a", "b", "c"}) {
        // A preview is named after the converted file with its ending kept, as in a.fli.gif.
        // Loading it through the registry proves that it is a readable picture and not just a file
        // of that name.
        const auto preview = PictureRegistry().LoadByName(Out(std::string("previews/") + name + ".fli.gif"));
        EXPECT_EQ(preview->Picture().Width(), 320);
        EXPECT_EQ(preview->Picture().Height(), 200);
    }
    // The page is saved last, after the conversions and previews it refers to.
    EXPECT_EQ(m_log.back(), "Saving " + Out("index.html"));
}

TEST_F(BatchGalleryRunTest, ThePreviewIsThePictureTheConvertedFileShows)
{
    std::vector<std::string> entries{Picture("p.png", 320, 200)};
    TBatchSettings settings = GallerySettings("GoDot Image (*.4bt)");
    // A PNG preview keeps its pixels exactly, so they can be compared for equality.
    settings.gallery->gifPreviews = false;
    RunBatch(entries, settings, Logging());
    const auto shown = PictureRegistry().LoadByName(Out("p.4bt"));
    TImageDocument document;
    // The reference is the converted file as shown after loading, not p.png, because the
    // conversion itself may change colours.
    ShowLoadedPicture(*shown, Out("p.4bt"), document);
    const auto preview = PictureRegistry().LoadByName(Out("previews/p.4bt.png"));
    ASSERT_EQ(preview->Picture().Width(), 320);
    // Steps of 7 and 5 sample 29 rows of 64 points, 1856 in all, spread over the whole picture.
    for (int y = 0; y < 200; y += 7)
        for (int x = 0; x < 320; x += 5)
            ASSERT_EQ(preview->Picture().Pixel(x, y), document.Picture().Pixel(x, y)) << x << "," << y;
}

TEST_F(BatchGalleryRunTest, APcOutputLinksTheCopiedC64SourceAndOtherwiseTheConvertedFile)
{
    std::vector<std::string> koala{Picture("k.png", 320, 200)};
    // This run makes a real Koala file, which then serves as the C64 source in the loop.
    RunBatch(koala, Settings("Koala Painter (*.koa)", true), Logging());
    std::filesystem::create_directories(m_dir / "out" / "web");
    const std::filesystem::path web = m_dir / "out" / "web";
    // The run without copying has to come first. Both write to the same folder, and a k.koa left
    // by the copying run would break the check that none exists.
    for (const bool copy : {false, true}) {
        SCOPED_TRACE(copy);
        std::vector<std::string> entries{Out("k.koa"), Picture("pc.png")};
        TBatchSettings settings = GallerySettings("Bitmap (*.bmp)");
        settings.outputFolder = web;
        settings.gallery->copyC64Files = copy;
        settings.gallery->showFileName = true;
        settings.gallery->showSize = true;
        RunBatch(entries, settings, Logging());

        const std::string page = test::ReadTextFile(web / "index.html");
        EXPECT_EQ(std::filesystem::exists(web / "k.koa"), copy);
        const std::string koalaLink = copy ? "k.koa" : "k.bmp";
        EXPECT_NE(page.find("<a href=\"" + koalaLink + "\"><img src=\"previews/k.bmp.gif\""), std::string::npos);
        // The name and size shown are the linked file's.
        EXPECT_NE(page.find("<a href=\"" + koalaLink + "\"><span class=\"name\">" + koalaLink + "</span></a><br>"
                            "<span class=\"size\">" + std::to_string(std::filesystem::file_size(web / koalaLink)) +
                            " bytes</span>"),
                  std::string::npos);
        // A PC source is never copied: its cell links the converted file.
        EXPECT_NE(page.find("<a href=\"pc.bmp\"><img src=\"previews/pc.bmp.gif\""), std::string::npos);
        EXPECT_FALSE(std::filesystem::exists(web / "pc.png"));
    }
    // The copy must match the source byte for byte, as it is not converted again.
    EXPECT_EQ(test::ReadTextFile(web / "k.koa"), test::ReadTextFile(Out("k.koa")));
}

// Every link of every page leads to a file the run left: a converted file, a copy, another page.
TEST_F(BatchGalleryRunTest, EveryLinkOfEveryPageLeadsToAFileThatExists)
{
    // The space and the # in these names reach the links, so a link that is not encoded properly
    // would miss its file.
    std::vector<std::string> koala{Picture("k one.png", 320, 200), Picture("k#2.png")};
    RunBatch(koala, Settings("Koala Painter (*.koa)", true), Logging());
    // The cases mix C64 and PC output formats with copying, embedding and shown names, since these
    // together decide what a cell links.
    const struct {
        const char* format;
        bool settingsFormat, copy, embed, names;
    } cases[] = {
        {"FLI Image (*.fli)", false, false, false, true},
        {"FLI Image (*.fli)", false, true, true, false},
        {"Koala Painter (*.koa)", true, false, true, true},
        {"GIF Image (*.gif)", false, false, false, false},
        {"JPEG Image (*.jpg)", false, true, false, true},
        {"Bitmap (*.bmp)", false, true, true, false},
    };
    int run = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format + std::string(c.copy ? " copy" : "") + (c.embed ? " embed" : "") + (c.names ? " names" : ""));
        // A folder for each case keeps files of an earlier case from satisfying a link that this
        // case left dangling.
        const std::filesystem::path folder = m_dir / "out" / ("run" + std::to_string(++run));
        std::filesystem::create_directories(folder);
        std::vector<std::string> entries{Out("k one.koa"), Out("k#2.koa"), Picture("a&b.png"), Picture("c d.png")};
        TBatchSettings settings = GallerySettings(c.format, c.settingsFormat);
        settings.outputFolder = folder;
        // One column of three rows gives 3 cells a page, so the four entries fill index.html and
        // spill into index2.html, and page links are tested as well.
        settings.gallery->columns = 1;
        settings.gallery->rows = 3;
        settings.gallery->copyC64Files = c.copy;
        settings.gallery->useEmbed = c.embed;
        settings.gallery->showFileName = c.names;
        RunBatch(entries, settings, Logging());

        std::size_t fileLinks = 0;
        for (const char* pageName : {"index.html", "index2.html"}) {
            const std::string page = test::ReadTextFile(folder / pageName);
            for (const std::string& href : LinksOf(page)) {
                const std::filesystem::path target = folder / PercentDecoded(href);
                // Asking for a regular file also catches an empty link, which would lead to the
                // folder itself.
                EXPECT_TRUE(std::filesystem::is_regular_file(target)) << pageName << ": " << href;
                // Links between pages are checked above but not counted, so the count depends on
                // the cells alone.
                if (target.extension() != ".html") ++fileLinks;
            }
        }
        // Each of the four cells links its file once, and twice when its name is shown beside an image.
        EXPECT_EQ(fileLinks, c.names && !c.embed ? 8u : 4u);
    }
}

TEST_F(BatchGalleryRunTest, ExistingGalleryFilesAreReplacedOnlyWithOverwrite)
{
    std::vector<std::string> entries{Picture("a.png")};
    TBatchSettings settings = GallerySettings("FLI Image (*.fli)");
    settings.overwrite = false;
    // A page already in the output folder stands for one the user wrote, which a run without
    // overwrite must leave alone.
    test::WriteTextFile(Out("index.html"), "my own page");
    RunBatch(entries, settings, Logging());
    EXPECT_EQ(Page(), "my own page");
    EXPECT_EQ(m_log.back(), "File exists: " + Out("index.html"));

    // The first run used up its entry, so the list is filled again before the second.
    entries = {Picture("a.png")};
    settings.overwrite = true;
    RunBatch(entries, settings, Logging());
    EXPECT_NE(Page().find("previews/a.fli.gif"), std::string::npos);
}

TEST_F(BatchGalleryRunTest, TargetsOfAnEarlierRunAreInTheGalleryAndCancelledRunsWriteNone)
{
    std::vector<std::string> entries{Picture("a.png"), Picture("b.png")};
    TBatchSettings settings = GallerySettings("FLI Image (*.fli)");
    TBatchCallbacks callbacks = Logging();
    // Cancels as soon as one file has been reported as done. The run takes b first, so b.fli
    // exists, a is left in the list and no page is written.
    callbacks.cancelled = [this] { return !m_progress.empty(); };
    RunBatch(entries, settings, callbacks);
    EXPECT_EQ(entries.size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(Out("index.html")));

    entries = {Picture("a.png"), Picture("b.png")};
    // With overwrite off, b.fli from the cancelled run is kept and logged as existing. It must
    // still get its preview and cell, or a resumed run would leave gaps in the gallery.
    settings.overwrite = false;
    RunBatch(entries, settings, Logging());
    EXPECT_NE(std::find(m_log.begin(), m_log.end(), "File exists: " + Out("b.fli")), m_log.end());
    const std::string page = Page();
    EXPECT_NE(page.find("previews/a.fli.gif"), std::string::npos);
    EXPECT_NE(page.find("previews/b.fli.gif"), std::string::npos);
}

TEST_F(BatchGalleryRunTest, ACancelledGalleryWritesNoPage)
{
    std::vector<std::string> entries{Picture("a.png"), Picture("b.png")};
    // Converts the files without a gallery, so that WriteGallery can be called on its own with a
    // cancel callback of its own.
    RunBatch(entries, Settings("FLI Image (*.fli)"), Logging());
    int asked = 0;
    // The first question is answered with no, so a gets its preview; the second with yes, which
    // stops before b.
    WriteGallery({{m_dir / "in" / "a.png", Out("a.fli")}, {m_dir / "in" / "b.png", Out("b.fli")}},
                 TGalleryOutput{m_dir / "out", false, true}, TGallerySettings{}, {}, [&] { return ++asked > 1; });
    // Exactly two questions: one before each preview, and none after the answer was yes.
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(std::filesystem::exists(Out("previews/a.fli.gif")));
    EXPECT_FALSE(std::filesystem::exists(Out("previews/b.fli.gif")));
    EXPECT_FALSE(std::filesystem::exists(Out("index.html")));
}

TEST_F(BatchGalleryRunTest, TheBackgroundIsCopiedBesideThePageAndAMissingOneIsAnError)
{
    const std::string background = Picture("stars.gif", 8, 8);
    std::vector<std::string> entries{Picture("a.png")};
    TBatchSettings settings = GallerySettings("FLI Image (*.fli)");
    settings.quiet = true;
    settings.gallery->background = background;
    settings.gallery->title = "Demo";
    RunBatch(entries, settings, Logging());
    EXPECT_EQ(test::ReadTextFile(Out("stars.gif")), test::ReadTextFile(background));
    // The page names the copy without a folder, so it still finds its background when the output
    // folder is moved.
    EXPECT_NE(Page().find("background-image: url(\"stars.gif\")"), std::string::npos);
    EXPECT_NE(Page().find("<title>Demo</title>"), std::string::npos);
    // Quiet covers the gallery too: the page and the background were written without a line in the
    // log.
    EXPECT_TRUE(m_log.empty());

    entries = {Picture("a.png")};
    // A background that cannot be found is reported by an exception out of RunBatch rather than
    // left out of the page.
    settings.gallery->background = m_dir / "in" / "missing.gif";
    EXPECT_THROW(RunBatch(entries, settings, Logging()), EVelkarError);
}

}  // namespace
}  // namespace velkar
