#include "TestSupport.h"
#include "app/TMainForm.h"
#include "core/FileIo.h"
#include "core/TPictureRegistry.h"
#include "formats/RegisterBuiltInFormats.h"
#include "prg/PrgSave.h"
#include "ui/browser/TThumbnailCache.h"
#include "ui/image/TImageForm.h"

#include <QAction>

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

    // Saves the window's picture under name through the dialog; the filters the dialog offered.
    QStringList SaveAs(TImageForm& window, const std::string& name)
    {
        QStringList offered;
        window.SetSaveFileQuestion([&](const TSaveQuestion& question) {
            offered = question.filters;
            return std::optional<std::filesystem::path>(m_dir.Path() / name);
        });
        m_frame.FindAction("SaveBtn")->trigger();
        return offered;
    }

    test::TTempDir m_dir;
    test::TScopedSettingsFile m_settings{test::ReadTextFile(test::ShippedSettingsFile())};
    TMainForm m_frame;
};

TEST_F(TImageFormProgramSaveTest, ProgramHoldsTheKoalaPictureTheSameSaveWrites)
{
    // A Koala picture of stripes in four colours.
    std::vector<std::uint8_t> koala{0x00, 0x60};
    for (int i = 0; i < 8000; ++i) koala.push_back(i % 2 ? 0xE4 : 0x1B);
    koala.insert(koala.end(), 1000, 0x12);
    koala.insert(koala.end(), 1000, 0x05);
    koala.push_back(0x06);
    WriteFileAtomically(m_dir.Path() / "in.koa", koala);
    auto* window = qobject_cast<TImageForm*>(m_frame.OpenPictureWindow(m_dir.Path() / "in.koa"));
    ASSERT_NE(window, nullptr);

    EXPECT_TRUE(SaveAs(*window, "shown.prg").contains(kViewerProgramFilter));
    SaveAs(*window, "same.kla");

    const auto program = ReadWholeFile(m_dir.Path() / "shown.prg");
    const auto picture = ReadWholeFile(m_dir.Path() / "same.kla");
    ASSERT_GT(program.size(), picture.size());
    EXPECT_EQ(program[0] | (program[1] << 8), 0x0801);
    EXPECT_TRUE(std::equal(picture.begin() + 2, picture.end(), program.end() - (picture.size() - 2)));
}

}  // namespace
}  // namespace velkar
