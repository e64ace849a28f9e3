/*
 * Tests the HTML gallery of a batch run at two levels. The page tests feed made-up cells to the
 * page functions and search the returned text, touching no files. The run tests convert small
 * pictures through RunBatch, or call WriteGallery directly, then read the page, previews and
 * copied files back from the output folder. Settings, folders and the collected log come from the
 * shared batch fixture, and the log gathers lines over all the runs of one test.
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

// Counts matches that do not overlap, since each search starts behind the last match. The part
// must not be empty, or the search would stay in one place for ever.
std::size_t Occurrences(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
    return count;
}

// Makes cells whose names carry their index, so a test can tell from the text of a page which
// cells landed on it. The files named need not exist, because the page functions only write their
// names.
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
    // Two columns by two rows give four cells a page, so five cells need a second page for the one
    // left over.
    ASSERT_EQ(GalleryPageCount(cells.size(), settings), 2);
    const std::string first = GalleryPageHtml(cells, 0, settings, "T", "");
    const std::string second = GalleryPageHtml(cells, 1, settings, "T", "");
    EXPECT_EQ(Occurrences(first, "<td>"), 4u);
    EXPECT_EQ(Occurrences(first, "<tr>"), 2u);
    EXPECT_EQ(Occurrences(second, "<td>"), 1u);
    // Cells are numbered from zero, so pic3 is the fourth and last of the first page and pic4
    // opens the second.
    EXPECT_NE(first.find("pic3.fli.gif"), std::string::npos);
    EXPECT_NE(second.find("pic4.fli.gif"), std::string::npos);
    EXPECT_NE(first.find("<a href=\"index2.html\">next</a>"), std::string::npos);
    EXPECT_NE(second.find("<a href=\"index.html\">previous</a>"), std::string::npos);
    EXPECT_EQ(second.find(">next<"), std::string::npos);
    // The page index counts from zero while the names count from one, and the first page carries
    // no number so that it opens as the folder's index.
    EXPECT_EQ(GalleryPageName(0), "index.html");
    EXPECT_EQ(GalleryPageName(2), "index3.html");
}

TEST(BatchGalleryPageTest, OnePageHasNoPageLinksAndAnEmptyGalleryIsOnePage)
{
    const TGallerySettings settings;
    // Even without cells there is one page, so a page is there to be written. With the default
    // settings 50 cells still fit on one page and the 51st starts another.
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
    // One name with the characters that HTML and URLs treat specially, used as file name, preview
    // and link, so each place in the page must apply its own kind of escaping.
    const std::string name = "a<b>&\"c' #1?.fli";
    const std::vector<TGalleryCell> cells{{"previews/" + name + ".gif", 320, 200, name, 1, name}};
    const std::string page = GalleryPageHtml(cells, 0, settings, "Tom & \"Jerry\" <demo>", "my back.gif");
    EXPECT_NE(page.find("<title>Tom &amp; &quot;Jerry&quot; &lt;demo&gt;</title>"), std::string::npos);
    EXPECT_NE(page.find("<h1>Tom &amp; &quot;Jerry&quot; &lt;demo&gt;</h1>"), std::string::npos);
    EXPECT_EQ(page.find("<demo>"), std::string::npos);
    // In URLs the slash between folders stays as it is, while the characters within the name
    // become percent codes; an unescaped # or ? would cut the path short.
    EXPECT_NE(page.find("src=\"previews/a%3Cb%3E%26%22c%27%20%231%3F.fli.gif\""), std::string::npos);
    EXPECT_NE(page.find("href=\"a%3Cb%3E%26%22c%27%20%231%3F.fli\""), std::string::npos);
    // The same name as text is escaped for HTML instead, so # and ? stay readable here.
    EXPECT_NE(page.find("alt=\"a&lt;b&gt;&amp;&quot;c&#39; #1?.fli\""), std::string::npos);
    EXPECT_NE(page.find("url(\"my%20back.gif\")"), std::string::npos);
    // Text outside ASCII is encoded byte by byte from its UTF-8 form: the two bytes C3 BC of one
    // letter become %C3%BC.
    EXPECT_EQ(UrlOfRelativePath("previews/b\xC3\xBChne.fli"), "previews/b%C3%BChne.fli");
}

TEST(BatchGalleryPageTest, CellOptionsChooseWhatACellShows)
{
    const auto cells = Cells(1);
    TGallerySettings settings;
    std::string page = GalleryPageHtml(cells, 0, settings, "T", "");
    EXPECT_EQ(page.find("bytes"), std::string::npos);
    EXPECT_EQ(page.find("class=\"name\""), std::string::npos);
    // With an img the picture itself is the link to the C64 file.
    EXPECT_NE(page.find("<a href=\"pic0.fli\"><img src=\"previews/pic0.fli.gif\""), std::string::npos);

    settings.showFileName = true;
    settings.showSize = true;
    settings.useEmbed = true;
    settings.gifPreviews = false;
    page = GalleryPageHtml(cells, 0, settings, "T", "");
    EXPECT_NE(page.find("<span class=\"size\">17218 bytes</span>"), std::string::npos);
    EXPECT_NE(page.find("<span class=\"name\">pic0.fli</span>"), std::string::npos);
    // The type follows the gifPreviews setting and not the ending of the file name, which is still
    // .gif in this made-up cell.
    EXPECT_NE(page.find("<embed src=\"previews/pic0.fli.gif\" type=\"image/png\" width=\"320\" height=\"200\">"),
              std::string::npos);
    EXPECT_EQ(page.find("<img"), std::string::npos);
    // An embedded preview does not serve as the link, so the file name beneath it is linked
    // instead.
    EXPECT_NE(page.find("<a href=\"pic0.fli\">pic0.fli</a>"), std::string::npos);
}

TEST(BatchGalleryPageTest, PreviewsLargerThanAScreenAreScaledDownInProportion)
{
    // Width and height shrink by one common factor until the picture fits 320 by 400, and smaller
    // pictures are not enlarged. 640x400 is halved to 320x200; 100x1000 is limited by its height,
    // factor 0.4, giving 40x400; 2000x4 takes factor 0.16, which would leave 0.64 of a line, and
    // must still keep one.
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
        // The fixture's settings come without a gallery; assigning default gallery settings is
        // what switches it on.
        TBatchSettings settings = Settings(formatText, settingsFormat);
        settings.gallery = TGallerySettings{};
        return settings;
    }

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
    // The positions of the links show that the cells stand in the order of the entries.
    const auto a = page.find("href=\"a.fli\""), b = page.find("href=\"b.fli\""), c = page.find("href=\"c.fli\"");
    ASSERT_NE(a, std::string::npos);
    ASSERT_NE(b, std::string::npos);
    ASSERT_NE(c, std::string::npos);
    EXPECT_LT(a, b);
    EXPECT_LT(b, c);
    EXPECT_NE(page.find(std::to_string(std::filesystem::file_size(Out("b.fli"))) + " bytes"), std::string::npos);
    // Two of the sources are only 64 by 40, so previews of 320 by 200 show that they are made from
    // the converted FLI files and not from the sources.
    for (const char* name : {"a", "b", "c"}) {
        const auto preview = PictureRegistry().LoadByName(Out(std::string("previews/") + name + ".fli.gif"));
        EXPECT_EQ(preview->Picture().Width(), 320);
        EXPECT_EQ(preview->Picture().Height(), 200);
    }
    // The page is saved last, after the previews it refers to.
    EXPECT_EQ(m_log.back(), "Saving " + Out("index.html"));
}

TEST_F(BatchGalleryRunTest, ThePreviewIsThePictureTheConvertedFileShows)
{
    std::vector<std::string> entries{Picture("p.png", 320, 200)};
    TBatchSettings settings = GallerySettings("GoDot Image (*.4bt)");
    // PNG previews keep the exact colours, which the comparison pixel by pixel below relies on.
    settings.gallery->gifPreviews = false;
    RunBatch(entries, settings, Logging());
    const auto shown = PictureRegistry().LoadByName(Out("p.4bt"));
    TImageDocument document;
    // Shows the converted file the way the program would, which gives the reference picture for
    // the preview.
    ShowLoadedPicture(*shown, Out("p.4bt"), document);
    const auto preview = PictureRegistry().LoadByName(Out("previews/p.4bt.png"));
    ASSERT_EQ(preview->Picture().Width(), 320);
    // Steps of 7 and 5 check 29 rows of 64 pixels spread over the whole picture, 1856 in all,
    // instead of all 64000.
    for (int y = 0; y < 200; y += 7)
        for (int x = 0; x < 320; x += 5)
            ASSERT_EQ(preview->Picture().Pixel(x, y), document.Picture().Pixel(x, y)) << x << "," << y;
}

TEST_F(BatchGalleryRunTest, APcOutputLinksTheCopiedC64SourceAndNoPcSource)
{
    std::vector<std::string> koala{Picture("k.png", 320, 200)};
    // The first run only makes a C64 file, which then serves as a source for the run under test.
    RunBatch(koala, Settings("Koala Painter (*.koa)", true), Logging());
    std::filesystem::create_directories(m_dir / "out" / "web");
    std::vector<std::string> entries{Out("k.koa"), Picture("pc.png")};
    TBatchSettings settings = GallerySettings("Bitmap (*.bmp)");
    settings.outputFolder = m_dir / "out" / "web";
    settings.gallery->copyC64Files = true;
    RunBatch(entries, settings, Logging());

    const std::string page = test::ReadTextFile(m_dir / "out" / "web" / "index.html");
    // The copy beside the page must equal the source byte for byte.
    EXPECT_EQ(test::ReadTextFile(m_dir / "out" / "web" / "k.koa"), test::ReadTextFile(Out("k.koa")));
    EXPECT_NE(page.find("<a href=\"k.koa\"><img src=\"previews/k.bmp.gif\""), std::string::npos);
    EXPECT_NE(page.find("<img src=\"previews/pc.bmp.gif\""), std::string::npos);
    // The PNG source is no C64 file, so its cell shows a preview without any link.
    EXPECT_EQ(page.find("href=\"pc."), std::string::npos);
}

TEST_F(BatchGalleryRunTest, ExistingGalleryFilesAreReplacedOnlyWithOverwrite)
{
    std::vector<std::string> entries{Picture("a.png")};
    TBatchSettings settings = GallerySettings("FLI Image (*.fli)");
    settings.overwrite = false;
    test::WriteTextFile(Out("index.html"), "my own page");
    RunBatch(entries, settings, Logging());
    EXPECT_EQ(Page(), "my own page");
    EXPECT_EQ(m_log.back(), "File exists: " + Out("index.html"));

    // A run takes finished entries off the list, so the list is filled again before the next run.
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
    // The first progress report makes this true, so the run stops after one of its two pictures
    // and one entry stays on the list.
    callbacks.cancelled = [this] { return !m_progress.empty(); };
    RunBatch(entries, settings, callbacks);
    EXPECT_EQ(entries.size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(Out("index.html")));

    entries = {Picture("a.png"), Picture("b.png")};
    settings.overwrite = false;
    RunBatch(entries, settings, Logging());
    // The cancelled run left b.fli behind. With overwriting off it is refused this time, yet it
    // must still get its cell and preview, as the page stands for all targets and not just the
    // newly written ones.
    EXPECT_NE(std::find(m_log.begin(), m_log.end(), "File exists: " + Out("b.fli")), m_log.end());
    const std::string page = Page();
    EXPECT_NE(page.find("previews/a.fli.gif"), std::string::npos);
    EXPECT_NE(page.find("previews/b.fli.gif"), std::string::npos);
}

TEST_F(BatchGalleryRunTest, ACancelledGalleryWritesNoPage)
{
    std::vector<std::string> entries{Picture("a.png"), Picture("b.png")};
    // WriteGallery makes its previews from converted files, so both are produced first by a run
    // without a gallery.
    RunBatch(entries, Settings("FLI Image (*.fli)"), Logging());
    int asked = 0;
    // The cancel question answers no the first time and yes the second, so the preview of a.fli is
    // written and that of b.fli is not. Exactly two questions show that the work stops at the
    // first yes.
    WriteGallery({{m_dir / "in" / "a.png", Out("a.fli")}, {m_dir / "in" / "b.png", Out("b.fli")}},
                 TGalleryOutput{m_dir / "out", false, true}, TGallerySettings{}, {}, [&] { return ++asked > 1; });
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
    EXPECT_NE(Page().find("background-image: url(\"stars.gif\")"), std::string::npos);
    EXPECT_NE(Page().find("<title>Demo</title>"), std::string::npos);
    // Quiet runs log nothing, not even the saving of the gallery.
    EXPECT_TRUE(m_log.empty());

    entries = {Picture("a.png")};
    // A background that cannot be found raises an error out of RunBatch instead of giving a page
    // without one.
    settings.gallery->background = m_dir / "in" / "missing.gif";
    EXPECT_THROW(RunBatch(entries, settings, Logging()), EVelkarError);
}

}  // namespace
}  // namespace velkar
