#include "TestSupport.h"
#include "app/TMainForm.h"
#include "core/FileIo.h"
#include "core/TPictureRegistry.h"
#include "formats/RegisterBuiltInFormats.h"
#include "prg/PrgSave.h"
#include "ui/browser/TThumbnailCache.h"
#include "ui/image/TImageForm.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QTimer>
#include <QMdiArea>

#include <algorithm>

#include <gtest/gtest.h>

namespace velkar {
namespace {

// The save dialog's program entry: a Koala picture in a self-starting C64 program.
class TImageFormProgramSaveTest : public ::testing::Test {
protected:
    TImageFormProgramSaveTest() { RegisterBuiltInFormats(PictureRegistry()); }
    ~TImageFormProgramSaveTest() override
    {
        for (TThumbnailCache* cache : m_frame.findChildren<TThumbnailCache*>()) cache->WaitForWorkers();
        PictureRegistry().Clear();
    }

    // Saves the window's picture under name through the dialog, the filter chosen (none when
    // empty); the filters the dialog offered.
    QStringList SaveAs(TImageForm& window, const std::string& name, const QString& filter = {})
    {
        QStringList offered;
        window.SetSaveFileQuestion([&](const TSaveQuestion& question) {
            offered = question.filters;
            return std::optional<TSaveAnswer>(TSaveAnswer{m_dir.Path() / name, filter});
        });
        m_frame.MdiArea()->setActiveSubWindow(&window);
        m_frame.FindAction("SaveBtn")->trigger();
        return offered;
    }

    test::TTempDir m_dir;
    test::TScopedSettingsFile m_settings{test::ReadTextFile(test::ShippedSettingsFile())};
    TMainForm m_frame;
};

// A window showing a Koala picture of stripes in four colours, from a file of that name.
TImageForm* OpenStripes(TMainForm& frame, const std::filesystem::path& folder, const std::string& name = "in.koa")
{
    std::vector<std::uint8_t> koala{0x00, 0x60};
    for (int i = 0; i < 8000; ++i) koala.push_back(i % 2 ? 0xE4 : 0x1B);
    koala.insert(koala.end(), 1000, 0x12);
    koala.insert(koala.end(), 1000, 0x05);
    koala.push_back(0x06);
    WriteFileAtomically(folder / name, koala);
    return qobject_cast<TImageForm*>(frame.OpenPictureWindow(folder / name));
}

TEST_F(TImageFormProgramSaveTest, ProgramHoldsTheKoalaPictureTheSameSaveWrites)
{
    auto* window = OpenStripes(m_frame, m_dir.Path());
    ASSERT_NE(window, nullptr);

    EXPECT_TRUE(SaveAs(*window, "shown.prg").contains(kViewerProgramFilter));
    SaveAs(*window, "same.kla");

    const auto program = ReadWholeFile(m_dir.Path() / "shown.prg");
    const auto picture = ReadWholeFile(m_dir.Path() / "same.kla");
    ASSERT_GT(program.size(), picture.size());
    EXPECT_EQ(program[0] | (program[1] << 8), 0x0801);
    EXPECT_TRUE(std::equal(picture.begin() + 2, picture.end(), program.end() - (picture.size() - 2)));
}

// Every kind of program has its filter, after the formats and in the list's order; the one chosen
// decides the format the picture is converted to and the viewer that shows it.
TEST_F(TImageFormProgramSaveTest, EachProgramFilterWritesThatFormatsPictureInItsViewer)
{
    const auto choices = ViewerProgramChoices();
    ASSERT_GE(choices.size(), 2U);
    std::vector<std::vector<std::uint8_t>> programs;
    for (const TViewerProgramChoice& choice : choices) {
        SCOPED_TRACE(choice.filter);
        const std::string name = std::string("shown") + choice.pictureExtension;
        // Each save from the picture as opened: saving converts the window's picture.
        auto* window = OpenStripes(m_frame, m_dir.Path(), name + ".program.koa");
        auto* twin = OpenStripes(m_frame, m_dir.Path(), name + ".picture.koa");
        ASSERT_NE(window, nullptr);
        ASSERT_NE(twin, nullptr);
        const QStringList offered = SaveAs(*window, name + ".prg", choice.filter);
        ASSERT_GE(offered.size(), static_cast<qsizetype>(choices.size()));
        const QStringList programFilters = offered.mid(offered.size() - static_cast<qsizetype>(choices.size()));
        for (std::size_t i = 0; i < choices.size(); ++i)
            EXPECT_EQ(programFilters[static_cast<qsizetype>(i)], choices[i].filter);
        SaveAs(*twin, name);

        const auto program = ReadWholeFile(m_dir.Path() / (name + ".prg"));
        const auto picture = ReadWholeFile(m_dir.Path() / name);
        EXPECT_EQ(program, ViewerProgramOf(picture, choice.pictureExtension));
        programs.push_back(program);
    }
    EXPECT_NE(programs[0], programs[1]);
}

// A window saved as one kind of program starts its next save dialog at that kind, not at the first
// program filter; a .prg typed under a picture format's filter changes nothing.
TEST_F(TImageFormProgramSaveTest, TheDialogStartsAtTheKindOfProgramChosenLast)
{
    auto* window = OpenStripes(m_frame, m_dir.Path());
    ASSERT_NE(window, nullptr);
    const auto& choices = ViewerProgramChoices();
    ASSERT_GE(choices.size(), 2u);
    const QString fli = choices[1].filter;
    const auto startsAt = [&](const std::string& name, const QString& filter) {
        QString selected;
        window->SetSaveFileQuestion([&](const TSaveQuestion& question) {
            selected = question.selectedFilter;
            return std::optional<TSaveAnswer>(TSaveAnswer{m_dir.Path() / name, filter});
        });
        m_frame.MdiArea()->setActiveSubWindow(window);
        m_frame.FindAction("SaveBtn")->trigger();
        return selected;
    };
    startsAt("first.prg", fli);
    EXPECT_EQ(startsAt("second.prg", "PNG Image (*.png)"), fli);
    EXPECT_EQ(startsAt("third.prg", fli), fli);
    EXPECT_EQ(startsAt("fourth.prg", fli), fli);
}

// A name typed ending in .prg while a picture format's filter is chosen gets the Koala viewer.
TEST_F(TImageFormProgramSaveTest, ProgramNamedUnderAnotherFilterShowsAKoalaPicture)
{
    auto* window = OpenStripes(m_frame, m_dir.Path());
    ASSERT_NE(window, nullptr);
    SaveAs(*window, "typed.prg", "FLI Image (*.fli)");
    SaveAs(*window, "koala.prg", kViewerProgramFilter);
    EXPECT_EQ(ReadWholeFile(m_dir.Path() / "typed.prg"), ReadWholeFile(m_dir.Path() / "koala.prg"));
}

// The file dialog itself: the filter the user picks there reaches the save.
TEST_F(TImageFormProgramSaveTest, TheFileDialogsChosenProgramFilterIsTheOneSaved)
{
    auto* window = OpenStripes(m_frame, m_dir.Path());
    ASSERT_NE(window, nullptr);
    const TViewerProgramChoice& fli = ViewerProgramChoices()[1];
    const QString target = QString::fromStdString((m_dir.Path() / "picked").string());
    bool answered = false;
    QTimer answer;
    answer.setInterval(10);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) return;
        answer.stop();
        answered = dialog->nameFilters().contains(fli.filter);
        dialog->selectNameFilter(fli.filter);
        emit dialog->filterSelected(fli.filter);
        dialog->selectFile(target);
        static_cast<QDialog*>(dialog)->accept();  // QFileDialog::accept, as the Save button calls it
    });
    answer.start();
    m_frame.MdiArea()->setActiveSubWindow(window);
    m_frame.FindAction("SaveBtn")->trigger();
    ASSERT_TRUE(answered);

    // No extension typed: the filter's is added, and the program is the FLI one.
    auto* twin = OpenStripes(m_frame, m_dir.Path(), "twin.koa");
    ASSERT_NE(twin, nullptr);
    SaveAs(*twin, "expected.prg", fli.filter);
    EXPECT_EQ(ReadWholeFile(m_dir.Path() / "picked.prg"), ReadWholeFile(m_dir.Path() / "expected.prg"));
}

}  // namespace
}  // namespace velkar
