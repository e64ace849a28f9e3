/*
 * Drives the main form's palette import and export through a file dialog, then checks the palette
 * box, the settings file and the written palette file. The answer to the dialog is queued before
 * the action is triggered, because the dialog holds up trigger() until it closes.
 */
#include "FakePictureWindow.h"
#include "TestSupport.h"
#include "app/TMainForm.h"
#include "core/TIniFile.h"
#include "core/VicePalette.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QMdiArea>
#include <QTimer>

#include <gtest/gtest.h>

namespace velkar {
namespace {

// The next file dialog that opens is answered with this file (looked for a limited number of times,
// so that a dialog that never comes leaves no timer behind for long).
void AnswerNextFileDialog(const std::filesystem::path& file, int triesLeft = 200)
{
    // The timer fires from the event loop the open dialog runs. With 200 tries left it looks at
    // most 201 times, the last with triesLeft at 0. The path is captured by value, as the caller's
    // reference may be gone by then.
    QTimer::singleShot(0, [file, triesLeft] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) {
            if (triesLeft > 0) AnswerNextFileDialog(file, triesLeft - 1);  // not shown yet
            return;
        }
        dialog->selectFile(QString::fromStdString(file.string()));
        // accept() is protected in QFileDialog but public in QDialog, so the call goes through the
        // base class and still reaches the override.
        static_cast<QDialog*>(dialog)->accept();
    });
}

TC64Colours GreyRamp()
{
    TC64Colours colours{};
    // Runs from (0, 0, 15) to (240, 240, 255). Blue differs from red, so swapping the two would
    // show in a comparison.
    for (int c = 0; c < 16; ++c) colours[c] = Colour32(c * 16, c * 16, c * 16 + 15);
    return colours;
}

class PaletteFileButtonsTest : public ::testing::Test {
protected:
    test::TTempDir m_folder;
    test::TScopedSettingsFile m_settings{"[Palettes]\nNum=1\n[Palette1]\nName=First\n"};
};

TEST_F(PaletteFileButtonsTest, ImportAddsThePaletteToTheBoxAndShowsTheActivePictureInIt)
{
    TMainForm frame;
    auto* picture = new test::TFakePictureWindow;
    frame.MdiArea()->addSubWindow(picture);
    picture->show();
    frame.MdiArea()->setActiveSubWindow(picture);
    const auto file = m_folder.Path() / "Grey Ramp.vpl";
    WriteVicePaletteFile(file, GreyRamp());

    AnswerNextFileDialog(file);
    frame.FindAction("ImportPaletteBtn")->trigger();

    ASSERT_EQ(frame.PaletteBox()->count(), 2);
    EXPECT_EQ(frame.PaletteBox()->itemText(1), "Grey Ramp");
    EXPECT_EQ(frame.PaletteBox()->currentIndex(), 1);
    // Compares the whole list, so the command must arrive exactly once and alone.
    EXPECT_EQ(picture->calls, QStringList{"PaletteBoxChange"});
    const TIniFile ini(m_settings.Path());
    // The box counts from 0 and the settings file from 1, so box entry 1 is palette 2.
    EXPECT_EQ(PaletteTableToColours(BuildPaletteTable(ReadPaletteStrings(ini, 2))), GreyRamp());
}

TEST_F(PaletteFileButtonsTest, ExportWritesTheBoxsPalette)
{
    {
        TIniFile ini(m_settings.Path());
        AppendPalette(ini, "Second", GreyRamp());
    }
    TMainForm frame;
    frame.PaletteBox()->clear();
    frame.PaletteBox()->addItems({"First", "Second"});
    frame.PaletteBox()->setCurrentIndex(1);
    const auto file = m_folder.Path() / "out.vpl";

    AnswerNextFileDialog(file);
    frame.FindAction("ExportPaletteBtn")->trigger();

    EXPECT_EQ(ReadVicePaletteFile(file), GreyRamp());
}

}  // namespace
}  // namespace velkar
