/*
 * Drives the batch conversion dialog through its own widgets and checks what a run leaves behind:
 * the written files, the log, the error reports and the list of files still to do. The fixture
 * fills the shared picture registry, writes small bitmaps into a temporary folder and owns the
 * form. Most runs go through SetUpRun, which shows the form and sets list, folder and format, and
 * then ClickStart; a few call StartClick directly. Where a choice must reach the converter, the
 * expected file comes from RunBatch with the same settings, or from a second run in another
 * format. PrepareForShowing comes before a format is picked from the list.
 */
#include "RandomPicture.h"
#include "TestSupport.h"
#include "convert/TBatchRun.h"
#include "core/FileIo.h"
#include "core/TPictureRegistry.h"
#include "formats/RegisterBuiltInFormats.h"
#include "formats/pc/PcPictureWriters.h"
#include "core/TIniFile.h"
#include "disk/TCbmDirectory.h"
#include "disk/TD64Image.h"
#include "prg/DiskImages.h"
#include "prg/PrgSave.h"
#include "ui/browser/TBatchForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeView>
#include <QTest>

#include <algorithm>

#include <gtest/gtest.h>

namespace velkar {
namespace {

// Holds one form per test together with its settings file, its temporary folder and the error
// texts it reported, so no test sees the choices or files of another.
class TBatchFormTest : public ::testing::Test {
protected:
    // The members are built before this body runs, so m_form already exists when the formats are
    // registered. Tests that need the format list therefore call PrepareForShowing first, directly
    // or through SetUpRun.
    TBatchFormTest()
    {
        // The registry is shared by the whole process and outlives a test, so entries left from
        // elsewhere are dropped before the built-in formats go in.
        PictureRegistry().Clear();
        RegisterBuiltInFormats(PictureRegistry());
    }
    // Runs before the members are destroyed: the form is still there while the registry is
    // emptied, and is itself torn down with no formats registered.
    ~TBatchFormTest() override { PictureRegistry().Clear(); }

    // A small picture file that the registry reads.
    std::string Picture(const std::string& name)
    {
        // 32 x 16 in one plain colour keeps conversions quick. Tests that must tell one conversion
        // method from another use NoisyPicture instead, since a plain area gives dithering little
        // to work on.
        TBitmap32 picture(32, 16);
        picture.Clear(Colour32(200, 40, 40));
        const auto bytes = EncodePcPicture(picture, "bmp");
        const auto path = m_dir / name;
        test::WriteTextFile(path, std::string(bytes->begin(), bytes->end()));
        return path.string();
    }

    // The dialog on screen with the list, the output folder typed and the format chosen, as a user
    // sets them up before clicking "Start".
    void SetUpRun(const std::vector<std::string>& files, const std::filesystem::path& folder, const QString& format)
    {
        // Collects the reports in m_errors, so a test can count and compare them after the run.
        m_form.SetErrorReport([this](const QString& text) { m_errors << text; });
        m_form.show();
        // A failed ASSERT returns from this helper only, not from the test that called it; the
        // test's own checks then run on a form that is not fully set up. The macro also needs the
        // helper to return void.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_form));
        m_form.PrepareForShowing();
        m_form.AddFiles(files);
        m_form.Quiet()->setChecked(false);
        // keyClicks adds to the text already there. Tests that call SetUpRun several times would
        // otherwise type the second folder behind the first.
        m_form.OutputEdit()->clear();
        QTest::keyClicks(m_form.OutputEdit(), QString::fromStdString(folder.string()));
        // findText gives -1 for a text that is not in the list, and setCurrentIndex(-1) would
        // clear the choice without a word, so the name is checked first and printed when it is
        // missing.
        const int item = m_form.FormatEdit()->findText(format);
        ASSERT_GE(item, 0) << format.toStdString();
        m_form.FormatEdit()->setCurrentIndex(item);
    }

    void ClickStart()
    {
        // Finds the button by its caption. With no button of that caption nothing is clicked and
        // nothing fails here; the checks on files and log after the call are what would show it.
        for (QPushButton* button : m_form.findChildren<QPushButton*>())
            if (button->text() == "Start") QTest::mouseClick(button, Qt::LeftButton);
    }

    // A noisy picture, not of the screen's size, so that the method and the fitting both show.
    std::string NoisyPicture(const std::string& name)
    {
        // The same arguments on each call give both the dialog's run and the reference run one
        // common source file, as the tests convert the file written here twice.
        const auto bytes = EncodePcPicture(test::RandomPicture(100, 60, 11), "bmp");
        const auto path = m_dir / name;
        test::WriteTextFile(path, std::string(bytes->begin(), bytes->end()));
        return path.string();
    }

    // An empty log still splits into one empty string, so last() can be called on the result even
    // when nothing was logged.
    QStringList LogLines() const { return m_form.Log()->toPlainText().split('\n'); }

    // Declared before m_form, so it is built earlier and destroyed later: the form has this
    // settings file in place for its whole life, including when it closes and stores its choices.
    test::TScopedSettingsFile m_settings{test::ReadTextFile(test::ShippedSettingsFile())};
    test::TTempDir m_dir;
    // The form takes a callable that supplies conversion options; here it returns the defaults,
    // which the method boxes of the form then change.
    TBatchForm m_form{[] { return TConvertOptions{}; }};
    QStringList m_errors;
};

// Three paths are added but x.fli comes twice, so the caption counts 2. The paths need not exist:
// adding files to the list does not open them.
TEST_F(TBatchFormTest, CaptionCountsTheSelection)
{
    m_form.PrepareForShowing();
    EXPECT_EQ(m_form.windowTitle(), "Batch conversion (0 files selected)");
    m_form.AddFiles({"/a/x.fli", "/a/y.fli", "/a/x.fli"});
    EXPECT_EQ(m_form.windowTitle(), "Batch conversion (2 files selected)");
    m_form.ClearListClick();
    EXPECT_EQ(m_form.windowTitle(), "Batch conversion (0 files selected)");
}

TEST_F(TBatchFormTest, AddSelectedTakesEverySelectedFile)
{
    // Five .fli files and one text file: the row count of 5 awaited below shows that the view
    // leaves the text file out, so selectAll takes just the pictures.
    for (int n = 0; n < 5; ++n) test::WriteTextFile(m_dir / ("p" + std::to_string(n) + ".fli"), "x");
    test::WriteTextFile(m_dir / "notes.txt", "not a picture");
    m_form.PrepareForShowing();
    m_form.SetFolder(QString::fromStdString(m_dir.Path().string()));
    auto* model = static_cast<QFileSystemModel*>(m_form.SelView()->model());
    // QFileSystemModel reads a folder on a thread of its own, so the rows come in after SetFolder
    // has returned. Selecting before they are there would select nothing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->rowCount(m_form.SelView()->rootIndex()) == 5; }, test::kEventWaitMs));
    m_form.SelView()->selectAll();
    m_form.AddSelectedClick();
    EXPECT_EQ(m_form.Entries().size(), 5u);
    EXPECT_EQ(m_form.windowTitle(), "Batch conversion (5 files selected)");
}

// Moving through the folder tree with the keys shows each folder's pictures, as a click does.
TEST_F(TBatchFormTest, TheFileListFollowsTheFolderChosenWithTheKeys)
{
    std::filesystem::create_directory(m_dir / "sub");
    test::WriteTextFile(m_dir / "sub" / "a.fli", "x");
    test::WriteTextFile(m_dir / "b.fli", "x");
    m_form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_form));
    m_form.PrepareForShowing();
    m_form.SetFolder(QString::fromStdString(m_dir.Path().string()));
    auto* folders = static_cast<QFileSystemModel*>(m_form.SelTree()->model());
    const QModelIndex top = folders->index(QString::fromStdString(m_dir.Path().string()));
    // SetFolder must have made this folder the current item, because the key press below moves on
    // from the current item.
    ASSERT_EQ(m_form.SelTree()->currentIndex(), top);
    m_form.SelTree()->expand(top);
    // The count is 1 although the folder also holds b.fli: the tree's model lists folders only.
    // The wait is needed because Key_Down can reach "sub" only once it is loaded beneath the
    // expanded item.
    ASSERT_TRUE(QTest::qWaitFor([&] { return folders->rowCount(top) == 1; }, test::kEventWaitMs));
    m_form.SelTree()->setFocus();
    QTest::keyClick(m_form.SelTree(), Qt::Key_Down);
    auto* files = static_cast<QFileSystemModel*>(m_form.SelView()->model());
    // The list's root changes at once with the key press, while the rows of the new root arrive
    // later; so the path is compared directly and the content after a wait.
    EXPECT_EQ(files->filePath(m_form.SelView()->rootIndex()).toStdString(), (m_dir / "sub").string());
    ASSERT_TRUE(QTest::qWaitFor([&] { return files->rowCount(m_form.SelView()->rootIndex()) == 1; }, test::kEventWaitMs));
    EXPECT_EQ(files->index(0, 0, m_form.SelView()->rootIndex()).data().toString(), "a.fli");
}

TEST_F(TBatchFormTest, TheFormatListIsTheSameAfterTwoShowings)
{
    m_form.PrepareForShowing();
    // The first showing sets the reference count. A second one that added to the list instead of
    // filling it anew would double it.
    const int count = m_form.FormatEdit()->count();
    m_form.PrepareForShowing();
    EXPECT_EQ(m_form.FormatEdit()->count(), count);
    EXPECT_GT(count, 7);  // the fixed items, then the saveable settings formats
    // Items 0, 6 and 7 are pinned because the position of the fixed items matters: they stand
    // first, and anything registered through the settings formats follows them.
    EXPECT_EQ(m_form.FormatEdit()->itemText(0), "IFLI Image (*.fp2)");
    EXPECT_EQ(m_form.FormatEdit()->itemText(6), "JPEG Image (*.jpg)");
    EXPECT_EQ(m_form.FormatEdit()->itemText(7), "PNG Image (*.png)");
    EXPECT_EQ(m_form.FormatEdit()->currentText(), "FLI Image (*.fli)");
}

TEST_F(TBatchFormTest, PngWritesThePictureAsItWasLoaded)
{
    const std::string a = Picture("a.bmp");
    SetUpRun({a}, m_dir / "out", "PNG Image (*.png)");
    // The run is synchronous: when the click returns, the files and log lines are complete, which
    // is why no test here waits after starting one.
    ClickStart();
    EXPECT_TRUE(m_errors.isEmpty()) << m_errors.join('\n').toStdString();
    const auto written = PictureRegistry().LoadByName(m_dir / "out" / "a.png");
    // Both sides are loaded through the registry and compared pixel by pixel, so a PNG run that
    // converted the picture to a C64 format on the way would fail.
    EXPECT_EQ(written->Picture(), PictureRegistry().LoadByName(a)->Picture());
    EXPECT_EQ(LogLines().last(), "Saving " + QString::fromStdString((m_dir / "out" / "a.png").string()));
}

TEST_F(TBatchFormTest, AMissingOutputFolderIsMadeAndSaidSo)
{
    const std::string a = Picture("a.bmp");
    // Neither "new" nor "out" exists, so two levels have to be made in one go.
    const std::filesystem::path folder = m_dir / "new" / "out";
    SetUpRun({a}, folder, "GoDot Image (*.4bt)");
    ClickStart();
    EXPECT_TRUE(m_errors.isEmpty()) << m_errors.join('\n').toStdString();
    // The whole log is compared. Two levels give a single "Creating folder" line, and a GoDot
    // target adds no "Saving" line, while the PNG run ends with one.
    EXPECT_EQ(LogLines(), (QStringList{"Creating folder " + QString::fromStdString(folder.string()),
                                       "Loading " + QString::fromStdString(a)}));
    EXPECT_STREQ(PictureRegistry().LoadByName(folder / "a.4bt")->ClassName(), "TGodPic");
    // A converted file leaves the list, so an empty list means the run got through it.
    EXPECT_TRUE(m_form.Entries().empty());
}

TEST_F(TBatchFormTest, AFolderThatCannotBeMadeIsReportedAndTheListKept)
{
    const std::string a = Picture("a.bmp");
    // "taken" is a plain file, so no folder can be made beneath it, whatever rights the test runs
    // with.
    test::WriteTextFile(m_dir / "taken", "a file");
    SetUpRun({a}, m_dir / "taken" / "out", "FLI Image (*.fli)");
    ClickStart();
    ASSERT_EQ(m_errors.size(), 1);
    // Only the beginning is compared: the folder and the colon are fixed, the reason behind them
    // depends on the system.
    EXPECT_TRUE(m_errors.front().startsWith("Cannot create the output folder " +
                                            QString::fromStdString((m_dir / "taken" / "out").string()) + ": "))
        << m_errors.front().toStdString();
    // The folder is tried before a file is taken from the list, so a.bmp is still there for
    // another attempt.
    EXPECT_EQ(m_form.Entries(), std::vector<std::string>{a});
}

TEST_F(TBatchFormTest, AFailedFileIsReportedLoggedWithItsReasonAndBackAtTheEndOfTheList)
{
    const std::string a = Picture("a.bmp");
    const std::string broken = (m_dir / "broken.bmp").string();
    // The extension is a registered one and the content is not a bitmap, so the failure comes from
    // loading the file and not from choosing a reader.
    test::WriteTextFile(broken, "not a bitmap");
    const std::string c = Picture("c.bmp");
    SetUpRun({a, broken, c}, m_dir / "out", "FLI Image (*.fli)");
    ClickStart();
    ASSERT_EQ(m_errors.size(), 1);
    // A report has the reason on its first line and the path on its last. The test takes the
    // reason from there, section('\n', 0, 0), and expects the same words in the log.
    EXPECT_TRUE(m_errors.front().endsWith("\n" + QString::fromStdString(broken))) << m_errors.front().toStdString();
    const QString reason = m_errors.front().section('\n', 0, 0);
    EXPECT_FALSE(reason.isEmpty());
    EXPECT_EQ(LogLines().last(), "Failed: " + QString::fromStdString(broken) + ": " + reason);
    // c was converted, a never started: the failed file comes back last, so the next run starts with it.
    EXPECT_TRUE(std::filesystem::exists(m_dir / "out" / "c.fli"));
    EXPECT_EQ(m_form.Entries(), (std::vector<std::string>{a, broken}));
    EXPECT_EQ(m_form.windowTitle(), "Batch conversion (2 files selected)");
}

TEST_F(TBatchFormTest, RunLogsExistingTargetsInReverseOrder)
{
    // The list is worked through from its end: with a and b added in that order, b is loaded first
    // and its lines come first in the log.
    const std::string a = Picture("a.bmp");
    const std::string b = Picture("b.bmp");
    std::filesystem::create_directories(m_dir / "out");
    test::WriteTextFile(m_dir / "out" / "a.fli", "old");
    test::WriteTextFile(m_dir / "out" / "b.fli", "old");
    m_form.PrepareForShowing();
    m_form.AddFiles({a, b});
    m_form.OutputEdit()->setText(QString::fromStdString((m_dir / "out").string()));
    // Without overwriting, a target that exists is logged as "File exists" and left as it is; the
    // "old" read back at the end proves that. The source still counts as done and leaves the list.
    m_form.Overwrite()->setChecked(false);
    m_form.Quiet()->setChecked(false);
    m_form.StartClick();
    const QStringList lines = m_form.Log()->toPlainText().split('\n');
    const QString out = QString::fromStdString((m_dir / "out").string());
    EXPECT_EQ(lines, (QStringList{"Loading " + QString::fromStdString(b), "File exists: " + out + "/b.fli",
                                  "Loading " + QString::fromStdString(a), "File exists: " + out + "/a.fli"}));
    EXPECT_TRUE(m_form.Entries().empty());
    EXPECT_EQ(test::ReadTextFile(m_dir / "out" / "a.fli"), "old");
}

TEST_F(TBatchFormTest, RunConvertsAndWithoutAnOutputFolderDoesNothing)
{
    const std::string a = Picture("a.bmp");
    m_form.PrepareForShowing();
    m_form.AddFiles({a});
    // An empty output field ends the run before it touches the list, so the one entry stays and
    // the second StartClick can convert it.
    m_form.StartClick();  // no output folder
    EXPECT_EQ(m_form.Entries().size(), 1u);
    std::filesystem::create_directories(m_dir / "out");
    m_form.OutputEdit()->setText(QString::fromStdString((m_dir / "out").string()));
    m_form.StartClick();
    EXPECT_TRUE(m_form.Entries().empty());
    // No format was picked here: the run uses the FLI item that PrepareForShowing selects.
    const auto written = PictureRegistry().LoadByName(m_dir / "out" / "a.fli");
    EXPECT_STREQ(written->ClassName(), "TFliPic");
}

TEST_F(TBatchFormTest, TheGalleryPanelDescribesTheGalleryTheRunWrites)
{
    // The widgets are looked up by object name. A renamed widget gives a null pointer, so all
    // three are checked before they are used.
    auto* createHtml = m_form.findChild<QCheckBox*>("CreateHTML");
    auto* columns = m_form.findChild<QSpinBox*>("xedit");
    auto* upload = m_form.findChild<QCheckBox*>("UploadCheck");
    ASSERT_TRUE(createHtml && columns && upload);
    // With the gallery switched off there are no settings at all, not settings with default
    // values; the run tells the two apart by the empty optional.
    EXPECT_FALSE(m_form.GallerySettings().has_value());
    EXPECT_FALSE(columns->isEnabled());
    EXPECT_FALSE(m_form.findChild<QLineEdit*>("TitleEdit")->isEnabled());
    createHtml->setChecked(true);
    EXPECT_TRUE(columns->isEnabled());
    EXPECT_TRUE(m_form.findChild<QCheckBox*>("GifPreview")->isEnabled());
    // The upload box stays disabled whether the gallery is on or off, and its tool tip says so;
    // the other fields follow the "CreateHTML" box.
    EXPECT_FALSE(upload->isEnabled());
    EXPECT_EQ(upload->toolTip(), "Not available");
    createHtml->setChecked(false);
    EXPECT_FALSE(columns->isEnabled());
    EXPECT_FALSE(upload->isEnabled());

    createHtml->setChecked(true);
    // Columns and rows get different numbers, 3 and 7, so that exchanging the two would be
    // noticed.
    columns->setValue(3);
    m_form.findChild<QSpinBox*>("yedit")->setValue(7);
    m_form.findChild<QCheckBox*>("GifPreview")->setChecked(false);
    m_form.findChild<QCheckBox*>("FileCheck")->setChecked(true);
    m_form.findChild<QCheckBox*>("CopyC64")->setChecked(true);
    m_form.findChild<QLineEdit*>("TitleEdit")->setText("My pictures");
    const auto settings = m_form.GallerySettings();
    ASSERT_TRUE(settings.has_value());
    EXPECT_EQ(settings->columns, 3);
    EXPECT_EQ(settings->rows, 7);
    EXPECT_FALSE(settings->gifPreviews);
    EXPECT_TRUE(settings->showFileName);
    // This box was not touched: its neighbour's tick must not spill over to it.
    EXPECT_FALSE(settings->showSize);
    EXPECT_TRUE(settings->copyC64Files);
    EXPECT_EQ(settings->title, "My pictures");

    // Preparing the form again must keep the gallery fields; the title typed above is looked for
    // in the page below.
    m_form.PrepareForShowing();
    m_form.AddFiles({Picture("a.bmp")});
    std::filesystem::create_directories(m_dir / "out");
    m_form.OutputEdit()->setText(QString::fromStdString((m_dir / "out").string()));
    m_form.StartClick();
    const std::string page = test::ReadTextFile(m_dir / "out" / "index.html");
    EXPECT_NE(page.find("<title>My pictures</title>"), std::string::npos);
    // A preview is named after the whole converted file, a.fli plus ".png", so a picture converted
    // to two formats would have two previews. The links are relative to the page.
    EXPECT_NE(page.find("<a href=\"a.fli\"><img src=\"previews/a.fli.png\""), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(m_dir / "out" / "previews" / "a.fli.png"));
}

TEST_F(TBatchFormTest, TheMethodChoiceIsPassedOnToTheRun)
{
    const std::string a = NoisyPicture("a.bmp");
    const QString format = "GoDot Image (*.4bt)";
    SetUpRun({a}, m_dir / "perceptual", format);
    // The starting method leaves the dither box disabled, so the value set below counts only once
    // the perceptual method is chosen.
    ASSERT_FALSE(m_form.DitherBox()->isEnabled());  // only the perceptual method dithers by choice
    m_form.MethodBox()->setCurrentText("Perceptual method");
    EXPECT_TRUE(m_form.DitherBox()->isEnabled());
    m_form.DitherBox()->setCurrentText("Atkinson");
    m_form.StrengthEdit()->setValue(60);
    m_form.FitBox()->setCurrentText("Keep the shape");
    ClickStart();
    ASSERT_TRUE(m_errors.isEmpty()) << m_errors.join('\n').toStdString();

    // The same run made by the engine with those choices writes the same file; the classic one
    // writes another.
    TBatchSettings settings;
    // The reference goes to another folder under the same file name, so both results can be read
    // side by side and neither run finds an existing target.
    settings.outputFolder = m_dir / "expected";
    settings.format = TBatchFormat{format.toStdString(), false, {}};
    settings.options.method = TConvertMethod::Perceptual;
    settings.options.ditherMethod = TDitherMethod::Atkinson;
    settings.options.ditherStrength = 60;
    settings.options.fit = TPictureFit::Keep;
    std::vector<std::string> entries{a};
    // The list is passed as a variable of its own, and is set again before the second run so that
    // this run has its file whatever the first one left in it.
    RunBatch(entries, settings, {});
    const std::string written = test::ReadTextFile(m_dir / "perceptual" / "a.4bt");
    EXPECT_FALSE(written.empty());
    EXPECT_EQ(written, test::ReadTextFile(m_dir / "expected" / "a.4bt"));
    settings.outputFolder = m_dir / "classic";
    settings.options = TConvertOptions{};
    entries = {a};
    RunBatch(entries, settings, {});
    // Without this check the test would also pass if the form and the engine both ignored the
    // choices and wrote the classic picture twice.
    EXPECT_NE(written, test::ReadTextFile(m_dir / "classic" / "a.4bt"));
}

// The flicker allowance reaches the interlaced conversions of the run: plain colours only give
// another MCI file than the default allowance, the same one the engine writes with it.
TEST_F(TBatchFormTest, TheFlickerChoiceIsPassedOnToTheRun)
{
    const std::string a = NoisyPicture("a.bmp");
    const QString format = "MCI Image (*.mci)";
    SetUpRun({a}, m_dir / "calm", format);
    // As with dithering, the flicker box wakes up only with the perceptual method.
    ASSERT_FALSE(m_form.FlickerBox()->isEnabled());
    m_form.MethodBox()->setCurrentText("Perceptual method");
    EXPECT_TRUE(m_form.FlickerBox()->isEnabled());
    m_form.FlickerBox()->setCurrentText("Plain colours only (0)");
    ClickStart();
    ASSERT_TRUE(m_errors.isEmpty()) << m_errors.join('\n').toStdString();

    TBatchSettings settings;
    settings.format = TBatchFormat{format.toStdString(), false, {}};
    settings.options.method = TConvertMethod::Perceptual;
    // Shares one settings object between the calls and changes just folder and flicker, so a
    // difference between two results can only come from the flicker value.
    const auto runWithFlicker = [&](int flicker, const char* folder) {
        settings.outputFolder = m_dir / folder;
        settings.options.flicker = flicker;
        std::vector<std::string> entries{a};
        RunBatch(entries, settings, {});
        return test::ReadTextFile(m_dir / folder / "a.mci");
    };
    const std::string written = test::ReadTextFile(m_dir / "calm" / "a.mci");
    EXPECT_FALSE(written.empty());
    EXPECT_EQ(written, runWithFlicker(0, "expected"));
    // The default allowance must give another file; otherwise equality with the value 0 would say
    // nothing about the choice being passed on.
    EXPECT_NE(written, runWithFlicker(kDefaultFlicker, "default"));
}

TEST_F(TBatchFormTest, TheMethodChoiceIsKeptInTheDialogsSettings)
{
    m_form.MethodBox()->setCurrentText("Perceptual method");
    m_form.DitherBox()->setCurrentText("Bayer 4x4");
    m_form.StrengthEdit()->setValue(35);
    m_form.FlickerBox()->setCurrentText("Little flicker (30)");
    m_form.FitBox()->setCurrentText("Crop to the screen");
    // Closing stores the choices in the settings file; the second form reads them from there when
    // it is built, while the first one still exists.
    m_form.close();
    const TBatchForm next{[] { return TConvertOptions{}; }};
    const TConvertOptions options = next.RunOptions();
    EXPECT_EQ(options.method, TConvertMethod::Perceptual);
    EXPECT_EQ(options.ditherMethod, TDitherMethod::Bayer4);
    EXPECT_EQ(options.ditherStrength, 35);
    EXPECT_EQ(options.flicker, 30);
    EXPECT_EQ(options.fit, TPictureFit::Crop);
}

// Each kind of program is an item after the formats; its run writes name.prg per file: the
// picture the same run writes for that picture format, in its viewer.
TEST_F(TBatchFormTest, EachProgramItemWritesThatFormatsPictureAsAProgram)
{
    const std::string a = NoisyPicture("a.bmp");
    m_form.PrepareForShowing();
    const auto choices = ViewerProgramChoices();
    // The program items form one block in the order of ViewerProgramChoices, so item i stands at
    // first + i. The first is found by its text and must not be at 0, where the fixed formats
    // begin.
    const int first = m_form.FormatEdit()->findText(choices.front().filter);
    ASSERT_GT(first, 0);
    for (std::size_t i = 0; i < choices.size(); ++i) {
        const TViewerProgramChoice& choice = choices[i];
        SCOPED_TRACE(choice.filter);
        EXPECT_EQ(m_form.FormatEdit()->itemText(first + static_cast<int>(i)), choice.filter);
        // One folder per item: each run writes a.prg, and with a shared folder a later item would
        // meet the file of an earlier one.
        const std::filesystem::path programs = m_dir / ("programs" + std::to_string(i));
        SetUpRun({a}, programs, choice.filter);
        ClickStart();
        ASSERT_TRUE(m_errors.isEmpty()) << m_errors.join('\n').toStdString();
        const std::filesystem::path pictures = m_dir / ("pictures" + std::to_string(i));
        const auto formats = BatchOutputFormats(SaveableSettingsFormats());
        // The picture format is found by the extension of the program choice, so the second run
        // writes the very picture the viewer is expected to carry.
        const auto format = BatchFormatOfExtension(choice.pictureExtension, formats);
        ASSERT_TRUE(format.has_value());
        SetUpRun({a}, pictures, QString::fromStdString(format->text));
        ClickStart();

        const auto program = ReadWholeFile(programs / "a.prg");
        const auto picture = ReadWholeFile(pictures / ("a" + std::string(choice.pictureExtension)));
        // The expected program is built from the picture file, which ties the two runs together
        // byte for byte: a program converted with other options would differ.
        EXPECT_EQ(program, ViewerProgramOf(picture, choice.pictureExtension));
    }
}

// A program has no picture for the gallery to preview: the run refuses before converting.
TEST_F(TBatchFormTest, AProgramRunWithTheGalleryIsRefused)
{
    const std::string a = Picture("a.bmp");
    // The gallery box is ticked after SetUpRun, since the refusal depends on the format and the
    // gallery being set together when the run starts.
    SetUpRun({a}, m_dir / "out", kViewerProgramFilter);
    m_form.findChild<QCheckBox*>("CreateHTML")->setChecked(true);
    ClickStart();
    ASSERT_EQ(m_errors.size(), 1);
    EXPECT_TRUE(m_errors.front().contains("gallery")) << m_errors.front().toStdString();
    EXPECT_FALSE(std::filesystem::exists(m_dir / "out" / "a.prg"));
}

// The two disk image items, last in the list: the run puts the pictures, converted as its Koala
// item converts them, on velkar1.d64, behind the slideshow for the first item.
TEST_F(TBatchFormTest, TheDiskImageItemsPutThePicturesOnADiskImage)
{
    const std::string a = NoisyPicture("a.bmp");
    const std::string b = Picture("b.bmp");
    m_form.PrepareForShowing();
    const auto disks = D64BatchChoices();
    // The disk items are the last ones, so the first of them is found by counting back: with two
    // of them it stands at count() - 2.
    const int first = m_form.FormatEdit()->count() - static_cast<int>(disks.size());
    const auto koala = BatchFormatOfExtension(kD64BatchPictureExtension, BatchOutputFormats(SaveableSettingsFormats()));
    ASSERT_TRUE(koala.has_value());
    // This run only makes the reference files a.kla and b.kla, which the loop compares with what
    // it takes out of each disk image.
    SetUpRun({a, b}, m_dir / "koalas", QString::fromStdString(koala->text));
    ClickStart();
    for (std::size_t i = 0; i < disks.size(); ++i) {
        SCOPED_TRACE(disks[i].text);
        EXPECT_EQ(m_form.FormatEdit()->itemText(first + static_cast<int>(i)), disks[i].text);
        const std::filesystem::path folder = m_dir / ("disks" + std::to_string(i));
        SetUpRun({a, b}, folder, disks[i].text);
        ClickStart();
        ASSERT_TRUE(m_errors.isEmpty()) << m_errors.join('\n').toStdString();
        EXPECT_EQ(LogLines().last(), "Saving " + QString::fromStdString((folder / "velkar1.d64").string()));
        const TD64Image image(ReadWholeFile(folder / "velkar1.d64"));
        const TCbmDirectory directory = ReadDirectory(image);
        // Index of the first picture in the directory: 1 behind a slideshow, 0 without one. With
        // two pictures the directory then has 3 or 2 entries.
        const std::size_t pictures = disks[i].slideshow ? 1 : 0;
        ASSERT_EQ(directory.entries.size(), pictures + 2);
        if (disks[i].slideshow) {
            // Names in a CBM directory are filled up with the byte $A0. Including one in the
            // comparison makes sure the name ends there and is not just the start of a longer one.
            EXPECT_TRUE(directory.entries.front().caption.starts_with("SLIDESHOW\xA0"));
        }
        EXPECT_TRUE(directory.entries[pictures].caption.starts_with("A.KLA\xA0"));
        // The pictures stand on the disk in the order of the list, a before b, although the files
        // are loaded from the end of the list.
        EXPECT_EQ(ExtractEntry(image, directory.entries[pictures]), ReadWholeFile(m_dir / "koalas" / "a.kla"));
        EXPECT_EQ(ExtractEntry(image, directory.entries[pictures + 1]), ReadWholeFile(m_dir / "koalas" / "b.kla"));
    }
}

TEST_F(TBatchFormTest, TheDiskImageChoiceIsStoredAndAGalleryWithItRefused)
{
    const std::string a = Picture("a.bmp");
    SetUpRun({a}, m_dir / "out", D64BatchChoices().front().text);
    m_form.findChild<QCheckBox*>("CreateHTML")->setChecked(true);
    ClickStart();
    ASSERT_EQ(m_errors.size(), 1);
    EXPECT_TRUE(m_errors.front().contains("gallery")) << m_errors.front().toStdString();
    EXPECT_FALSE(std::filesystem::exists(m_dir / "out" / "velkar1.d64"));
    // The refused run must not stop the format from being stored: closing writes the item's text,
    // which is then read from the file with a fresh TIniFile.
    m_form.close();
    EXPECT_EQ(TIniFile(m_settings.Path()).ReadString("BatchForm", "FormatEdit.Text", ""), D64BatchChoices().front().text);
}

}  // namespace
}  // namespace velkar
