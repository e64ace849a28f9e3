/*
 * Checks batch conversion: the list of output formats, the extension and writer taken from a
 * format, and whole runs through RunBatch and RunBatchParallel. A run takes entries from the back
 * of the caller's list and removes them, so the list left over, the log and the files on disk
 * together show how far it came. The log, the progress pairs and the folders belong to the
 * fixture, whose Logging callbacks fill the first two. The last tests cover the selection file,
 * which stores such a list as one path to a line.
 */
#include "BatchRunFixture.h"
#include "convert/SelectionFile.h"
#include "core/EVelkarError.h"
#include "formats/godot/TGodPic.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

namespace velkar {
namespace {

using test::BatchRunTest;
using test::TTempDir;

using TPcPicLike = test::TShownPicture;

TEST(BatchFormatsTest, FixedItemsThenSaveableSettingsFormats)
{
    const auto formats = BatchOutputFormats({{"Koala Painter", ".koa"}, {"Doodle", ".dd"}});
    // Eight fixed items and the two settings formats passed in. The fixed ones end with PNG at
    // index 7, so the first settings format is at 8.
    ASSERT_EQ(formats.size(), 10u);
    EXPECT_EQ(formats[0].text, "IFLI Image (*.fp2)");
    EXPECT_EQ(formats[kDefaultBatchFormat].text, "FLI Image (*.fli)");
    EXPECT_EQ(formats[6].text, "JPEG Image (*.jpg)");
    EXPECT_EQ(formats[7], (TBatchFormat{"PNG Image (*.png)", false, {}}));
    EXPECT_EQ(formats[8], (TBatchFormat{"Koala Painter (*.koa)", true, {}}));
    EXPECT_FALSE(formats[6].settingsFormat);
    // The extension is given here without its dot and in capitals, and still finds the PNG item.
    EXPECT_EQ(BatchFormatOfExtension("PNG", formats), formats[7]);
}

// The last character is dropped and the four before it are taken: "FLI Image (*.fli)" loses its
// bracket and leaves ".fli". The count is fixed whatever the characters are, and a shorter text
// such as "abc)" gives what there is.
TEST(BatchFormatsTest, OutputExtensionIsTheFourCharactersBeforeTheLast)
{
    const struct {
        const char* text;
        const char* extension;
    } cases[]{
        {"FLI Image (*.fli)", ".fli"}, {"Koala Painter (*.koa)", ".koa"}, {"Doodle (*.dd)", "*.dd"},
        {"Hires (*.hires)", "ires"},   {"abc)", "abc"},                   {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(BatchOutputExtension(c.text), c.extension) << c.text;
}

// The C64 formats .fli and .mci match in any case, but GoDot and the PC formats only in lower
// case, unlike SaveWriterFor, which takes .CLP and .Bmp. The flag decides about settings formats:
// .koa has a writer only when it is set.
TEST(BatchFormatsTest, WriterComparesGoDotAndPcExtensionsExactly)
{
    EXPECT_EQ(BatchWriterFor(".4bt", false), TSaveWriter::GoDot);
    EXPECT_EQ(BatchWriterFor(".clp", false), TSaveWriter::GoDot);
    EXPECT_EQ(BatchWriterFor(".4BT", false), TSaveWriter::None);
    EXPECT_EQ(BatchWriterFor(".JPG", false), TSaveWriter::None);
    EXPECT_EQ(BatchWriterFor(".png", false), TSaveWriter::Png);
    EXPECT_EQ(BatchWriterFor(".PNG", false), TSaveWriter::None);
    EXPECT_EQ(BatchWriterFor(".FLI", false), TSaveWriter::Fli);
    EXPECT_EQ(BatchWriterFor(".Mci", false), TSaveWriter::Mci);
    EXPECT_EQ(BatchWriterFor(".koa", true), TSaveWriter::SettingsFormat);
    EXPECT_EQ(BatchWriterFor(".koa", false), TSaveWriter::None);
}

TEST_F(BatchRunTest, ExistingTargetsAreSkippedInReverseOrder)
{
    std::vector<std::string> entries{Picture("a.png"), Picture("b.png")};
    test::WriteTextFile(Out("a.fli"), "old a");
    test::WriteTextFile(Out("b.fli"), "old b");
    TBatchSettings settings = Settings("FLI Image (*.fli)");
    settings.overwrite = false;
    RunBatch(entries, settings, Logging());
    // The last entry comes first. An existing target is noticed only after its source has been
    // loaded, so each skipped file still logs its "Loading" line.
    const std::vector<std::string> expected{"Loading " + (m_dir / "in" / "b.png").string(), "File exists: " + Out("b.fli"),
                                            "Loading " + (m_dir / "in" / "a.png").string(), "File exists: " + Out("a.fli")};
    EXPECT_EQ(m_log, expected);
    // A skipped file counts as done: it leaves the list and moves the progress on.
    EXPECT_TRUE(entries.empty());
    EXPECT_EQ(test::ReadTextFile(Out("a.fli")), "old a");
    EXPECT_EQ(m_progress, (std::vector<std::pair<int, int>>{{1, 2}, {2, 2}}));
}

TEST_F(BatchRunTest, OverwriteReplacesTheTargetAndLogsEachStep)
{
    const std::string source = Picture("p.png");
    std::vector<std::string> entries{source};
    test::WriteTextFile(Out("p.bmp"), "old");
    RunBatch(entries, Settings("Bitmap (*.bmp)"), Logging());
    // Checked with ASSERT because the three lines are read by index next.
    ASSERT_EQ(m_log.size(), 3u);
    EXPECT_EQ(m_log[0], "Loading " + source);
    // The old file is deleted before the new one is written, and both steps are logged in that
    // order.
    EXPECT_EQ(m_log[1], "Deleting " + Out("p.bmp"));
    EXPECT_EQ(m_log[2], "Saving " + Out("p.bmp"));
    const auto back = PictureRegistry().LoadByName(Out("p.bmp"));
    EXPECT_EQ(back->Picture(), test::GradientPicture(64, 40));
}

// Quiet silences the callbacks for the log and the progress, but the work is still done, as the
// written file shows.
TEST_F(BatchRunTest, QuietLogsNothingAndReportsNoProgress)
{
    std::vector<std::string> entries{Picture("q.png")};
    TBatchSettings settings = Settings("GIF Image (*.gif)");
    settings.quiet = true;
    RunBatch(entries, settings, Logging());
    EXPECT_TRUE(m_log.empty());
    EXPECT_TRUE(m_progress.empty());
    EXPECT_TRUE(std::filesystem::exists(Out("q.gif")));
}

TEST_F(BatchRunTest, AnEmptyOutputFolderDoesNothing)
{
    std::vector<std::string> entries{Picture("a.png")};
    TBatchSettings settings = Settings("FLI Image (*.fli)");
    settings.outputFolder.clear();
    RunBatch(entries, settings, Logging());
    // The run returns before it takes an entry, so the list can be used again once a folder is
    // set.
    EXPECT_EQ(entries.size(), 1u);
    EXPECT_TRUE(m_log.empty());
}

TEST_F(BatchRunTest, TheSourceFileItselfIsNeverReplaced)
{
    const std::string source = Picture("self.bmp");
    const std::string before = test::ReadTextFile(source);
    std::vector<std::string> entries{source};
    TBatchSettings settings = Settings("Bitmap (*.bmp)");
    // With the output folder and the format equal to the source's, the target is the source
    // itself. These settings would replace any other existing file, as the test of overwriting
    // shows; here the source is reported as existing and kept.
    settings.outputFolder = m_dir / "in";
    RunBatch(entries, settings, Logging());
    EXPECT_EQ(m_log, (std::vector<std::string>{"Loading " + source, "File exists: " + source}));
    EXPECT_EQ(test::ReadTextFile(source), before);
}

TEST_F(BatchRunTest, AFailingFileEndsTheRunLogsWhyAndGoesBackAtTheEndOfTheList)
{
    const std::string first = Picture("first.png");
    const std::string broken = (m_dir / "in" / "broken.png").string();
    test::WriteTextFile(broken, "not a png");
    const std::string last = Picture("last.png");
    // Taken from the back, last.png is converted, broken.png fails, and first.png is not started.
    std::vector<std::string> entries{first, broken, last};
    std::string reason;
    try {
        RunBatch(entries, Settings("MCI Image (*.mci)"), Logging());
        FAIL() << "the broken file did not fail";
    } catch (const EBatchFileError& error) {
        EXPECT_EQ(error.Source(), broken);
        reason = error.what();
    }
    EXPECT_FALSE(reason.empty());
    // The entry had been removed when it was taken and is put back behind the ones not started. A
    // new run over the same list would therefore try it first.
    EXPECT_EQ(entries, (std::vector<std::string>{first, broken}));
    ASSERT_FALSE(m_log.empty());
    // The log line is made of the error's own source and text, so the log and the caller get the
    // same reason.
    EXPECT_EQ(m_log.back(), "Failed: " + broken + ": " + reason);
    EXPECT_TRUE(std::filesystem::exists(Out("last.mci")));
    EXPECT_FALSE(std::filesystem::exists(Out("broken.mci")));
}

TEST_F(BatchRunTest, AFailingFileAmongParallelJobsGoesBackAfterTheEntriesNotStarted)
{
    std::vector<std::string> entries;
    for (int n = 0; n < 6; ++n) entries.push_back(Picture("p" + std::to_string(n) + ".png"));
    const std::string broken = (m_dir / "in" / "broken.png").string();
    test::WriteTextFile(broken, "not a png");
    entries.push_back(broken);  // the first the run takes
    // The other jobs may have taken further entries by the time the failure is seen, so the number
    // left over is not fixed. The test only asks that the broken entry is last and is there once.
    EXPECT_THROW(RunBatchParallel(entries, Settings("Bitmap (*.bmp)"), Logging(), 3), EBatchFileError);
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(entries.back(), broken);
    EXPECT_EQ(std::count(entries.begin(), entries.end(), broken), 1);
}

TEST_F(BatchRunTest, AMissingOutputFolderIsMadeAndLogged)
{
    const std::string source = Picture("m.png");
    for (const bool quiet : {false, true}) {
        SCOPED_TRACE(quiet ? "quiet" : "logged");
        m_log.clear();
        // The list is built anew on each pass, because a run that succeeds leaves it empty.
        std::vector<std::string> entries{source};
        TBatchSettings settings = Settings("GoDot Image (*.4bt)");
        // Two levels are missing, so the run has to create the parent folder as well.
        settings.outputFolder = m_dir / (quiet ? "quiet" : "new") / "deeper";
        settings.quiet = quiet;
        RunBatch(entries, settings, Logging());
        EXPECT_TRUE(entries.empty());
        EXPECT_STREQ(PictureRegistry().LoadByName(settings.outputFolder / "m.4bt")->ClassName(), "TGodPic");
        // These two lines are the whole log. A target that did not exist before gets neither a
        // "Deleting" nor a "Saving" line.
        const std::vector<std::string> expected{"Creating folder " + settings.outputFolder.string(), "Loading " + source};
        EXPECT_EQ(m_log, quiet ? std::vector<std::string>{} : expected);
    }
    // A folder that is there already is not announced.
    m_log.clear();
    std::vector<std::string> entries{source};
    TBatchSettings again = Settings("GoDot Image (*.4bt)");
    again.outputFolder = m_dir / "new" / "deeper";
    again.overwrite = false;
    RunBatch(entries, again, Logging());
    EXPECT_EQ(m_log.front(), "Loading " + source);
}

TEST_F(BatchRunTest, AnOutputFolderThatCannotBeMadeEndsTheRunBeforeAnyFile)
{
    const std::string source = Picture("m.png");
    test::WriteTextFile(m_dir / "plain", "a file, not a folder");
    // The first path is an existing plain file and the second lies below it, so neither can become
    // a folder.
    for (const auto& folder : {m_dir / "plain", m_dir / "plain" / "below"}) {
        SCOPED_TRACE(folder.string());
        m_log.clear();
        std::vector<std::string> entries{source};
        TBatchSettings settings = Settings("Bitmap (*.bmp)");
        settings.outputFolder = folder;
        try {
            RunBatch(entries, settings, Logging());
            FAIL() << "the run went on";
        } catch (const EFileError& error) {
            EXPECT_TRUE(std::string(error.what()).starts_with("Cannot create the output folder " + folder.string() + ": "))
                << error.what();
        }
        // The folder is dealt with before the first entry is taken, so the list is unchanged and
        // nothing has been logged.
        EXPECT_EQ(entries, std::vector<std::string>{source});
        EXPECT_TRUE(m_log.empty());
    }
    EXPECT_EQ(test::ReadTextFile(m_dir / "plain"), "a file, not a folder");
}

TEST_F(BatchRunTest, CancellingStopsBetweenFiles)
{
    std::vector<std::string> entries{Picture("a.png"), Picture("b.png"), Picture("c.png")};
    TBatchCallbacks callbacks = Logging();
    int asked = 0;
    // Asked before each file: the first answer is 1 > 1, false, so c.png is converted; the second
    // is 2 > 1, true, and the run stops with a.png and b.png still in the list. The counter is
    // captured by reference and has to outlive the run.
    callbacks.cancelled = [&] { return ++asked > 1; };
    RunBatch(entries, Settings("Bitmap (*.bmp)"), callbacks);
    EXPECT_EQ(entries.size(), 2u);
    EXPECT_TRUE(std::filesystem::exists(Out("c.bmp")));
    EXPECT_FALSE(std::filesystem::exists(Out("b.bmp")));
}

// The sizes cover pictures that need no fitting, such as 296 x 200 for FLI, and others that do,
// such as 64 x 40 for IFLI. The class name of the reloaded file shows that the intended writer was
// used.
TEST_F(BatchRunTest, EachOutputFitsAndConverts)
{
    const struct {
        const char* formatText;
        bool settingsFormat;
        int width, height;
        const char* target;
        const char* className;
    } cases[]{
        {"FLI Image (*.fli)", false, 296, 200, "w.fli", "TFliPic"},
        {"IFLI Image (*.fp2)", false, 64, 40, "w.fp2", "TIfliPic"},
        {"MCI Image (*.mci)", false, 320, 200, "w.mci", "TMciPic"},
        {"GoDot Image (*.4bt)", false, 400, 300, "w.4bt", "TGodPic"},
        {"Koala (*.koa)", true, 320, 200, "w.koa", "TIniPic"},
        {"JPEG Image (*.jpg)", false, 30, 20, "w.jpg", "TPcPic"},
        {"PNG Image (*.png)", false, 30, 20, "w.png", "TPcPic"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.formatText);
        // The same source file is written again at each case's size, while the targets differ by
        // extension and stay in place for the checks after the loop.
        std::vector<std::string> entries{Picture("w.png", c.width, c.height)};
        RunBatch(entries, Settings(c.formatText, c.settingsFormat), Logging());
        const auto back = PictureRegistry().LoadByName(Out(c.target));
        EXPECT_STREQ(back->ClassName(), c.className);
    }
    // A GoDot picture larger than the screen is fitted to it.
    EXPECT_EQ(PictureRegistry().LoadByName(Out("w.4bt"))->IndexMap().Width(), 320);
    // PNG holds the picture as it was loaded, pixel for pixel.
    EXPECT_EQ(PictureRegistry().LoadByName(Out("w.png"))->Picture(), test::GradientPicture(30, 20));
}

TEST_F(BatchRunTest, FittingFillsTheWholeScreen)
{
    // No black last column or line: the whole picture fills the whole screen.
    TImageDocument colours;
    TBitmap32 white(400, 300);
    white.Clear(colours.C64Colors32()[1]);
    TPcPicLike loaded(white);
    // Converts a picture held in memory straight to the bytes of a file, with no batch run and no
    // folder involved.
    const auto bytes = BatchOutputBytes(loaded, TSaveWriter::GoDot, TConvertOptions{}, ".4bt");
    TGodPic back;
    back.LoadFromStream(bytes);
    const TByteMap& map = back.IndexMap();
    ASSERT_EQ(map.Width(), 320);
    // Points at the last columns and rows are asked for because a fitting that stopped short would
    // leave black there. The 400 x 300 source has other proportions than the screen, so it is
    // stretched.
    EXPECT_EQ(map.Value(318, 198), 1);
    EXPECT_EQ(map.Value(0, 0), 1);
    EXPECT_EQ(map.Value(319, 100), 1);
    EXPECT_EQ(map.Value(100, 199), 1);
    EXPECT_EQ(map.Value(319, 199), 1);
}

TEST_F(BatchRunTest, ParallelJobsWriteTheSameFiles)
{
    std::vector<std::string> names;
    // The sizes run from 40 x 30 to 96 x 58, so the jobs differ in length and no two files have
    // the same content.
    for (int n = 0; n < 8; ++n) names.push_back(Picture("p" + std::to_string(n) + ".png", 40 + 8 * n, 30 + 4 * n));
    std::vector<std::string> entries = names;
    RunBatch(entries, Settings("FLI Image (*.fli)"), Logging());
    std::map<std::string, std::string> single;
    for (int n = 0; n < 8; ++n) single[names[n]] = test::ReadTextFile(Out("p" + std::to_string(n) + ".fli"));

    // The first run's files are removed, or the comparison below could read them and pass without
    // the parallel run having written anything.
    std::filesystem::remove_all(m_dir / "out");
    std::filesystem::create_directories(m_dir / "out");
    m_log.clear();
    entries = names;
    RunBatchParallel(entries, Settings("FLI Image (*.fli)"), Logging(), 4);
    EXPECT_TRUE(entries.empty());
    for (int n = 0; n < 8; ++n)
        EXPECT_EQ(test::ReadTextFile(Out("p" + std::to_string(n) + ".fli")), single[names[n]]) << n;

    // Run again without overwriting: each "Loading" line is followed by its own file's line.
    m_log.clear();
    entries = names;
    TBatchSettings keep = Settings("FLI Image (*.fli)");
    keep.overwrite = false;
    RunBatchParallel(entries, keep, Logging(), 4);
    // Eight files with two lines each, "Loading" and "File exists".
    ASSERT_EQ(m_log.size(), 16u);
    // The order of the files is not fixed with four jobs, but the two lines of one file must stay
    // together. The expected second line is therefore worked out from the path in the first.
    for (std::size_t i = 0; i < m_log.size(); i += 2) {
        const std::filesystem::path loaded = m_log[i].substr(std::string("Loading ").size());
        EXPECT_EQ(m_log[i + 1], "File exists: " + Out(loaded.stem().string() + ".fli")) << m_log[i];
    }
}

TEST(SelectionFileTest, RoundTripOverSeveralFoldersInOrder)
{
    const TTempDir dir;
    const std::vector<std::string> entries{"/pictures/one/b.fli", "/other/place/a.koa", "/pictures/c d.png"};
    SaveSelectionFile(dir / "list.sel", entries);
    // Each path ends in CR LF, the last one included. The order is kept as given, and a space
    // needs no quoting.
    EXPECT_EQ(test::ReadTextFile(dir / "list.sel"), "/pictures/one/b.fli\r\n/other/place/a.koa\r\n/pictures/c d.png\r\n");
    EXPECT_EQ(LoadSelectionFile(dir / "list.sel"), entries);
}

TEST(SelectionFileTest, ReadingAcceptsLineFeedsAndSkipsEmptyLines)
{
    const TTempDir dir;
    // Mixes both line ends: the second line holds only CR LF and must count as empty, and the last
    // path has no line end at all.
    test::WriteTextFile(dir / "lf.sel", "/a/x.fli\n\r\n/b/y.mci\n/c/z.4bt");
    EXPECT_EQ(LoadSelectionFile(dir / "lf.sel"), (std::vector<std::string>{"/a/x.fli", "/b/y.mci", "/c/z.4bt"}));
}

TEST(SelectionFileTest, AMissingFileAndAPathWithALineBreakRaise)
{
    const TTempDir dir;
    EXPECT_THROW(LoadSelectionFile(dir / "missing.sel"), EFileError);
    // A path with a line break would read back as two entries, so it is refused, and before the
    // file is created.
    EXPECT_THROW(SaveSelectionFile(dir / "bad.sel", {"/a\nb"}), EVelkarError);
    EXPECT_FALSE(std::filesystem::exists(dir / "bad.sel"));
}

}  // namespace
}  // namespace velkar
