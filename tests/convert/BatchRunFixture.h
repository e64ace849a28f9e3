/*
 * Gives each batch test its own settings, a freshly filled format registry and an in and an out
 * folder on disk. A test can write sources with Picture, aim the settings at the out folder, run
 * with the recording callbacks and then look at the files, m_log and m_progress. The registry
 * outlives the fixture, so it is emptied both before and after a test.
 */
#pragma once

// A batch run over small PC pictures made in a temporary folder, with the shipped settings and one
// settings format (.koa).

#include "ConvertTestSupport.h"
#include "TestSupport.h"
#include "convert/TBatchRun.h"
#include "core/FileIo.h"
#include "core/TPictureRegistry.h"
#include "formats/IniPicFixtures.h"
#include "formats/pc/PcPictureWriters.h"
#include "formats/RegisterBuiltInFormats.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace velkar::test {

inline std::string BatchSettingsText()
{
    std::string text = ReadTextFile(ShippedSettingsFile());
    // Everything from the heading to the end of the text goes, not just that section; without the
    // heading, find gives npos and the whole text stays.
    text = text.substr(0, text.find("[Formats]"));
    return text + "[Formats]\nNum=1\n[Format1]\n" + KoalaBody(".koa");
}

class BatchRunTest : public ::testing::Test {
protected:
    BatchRunTest() : m_settings(BatchSettingsText())
    {
        PictureRegistry().Clear();
        RegisterBuiltInFormats(PictureRegistry());
        std::filesystem::create_directories(m_dir / "in");
        std::filesystem::create_directories(m_dir / "out");
    }
    ~BatchRunTest() override { PictureRegistry().Clear(); }

    std::string Picture(const std::string& name, int width = 64, int height = 40)
    {
        const auto path = m_dir / "in" / name;
        // The extension of name picks the encoding, and the result is dereferenced at once, so it
        // must be one EncodePcPicture can write.
        const auto bytes = EncodePcPicture(GradientPicture(width, height), path.extension().string());
        WriteFileAtomically(path, *bytes);
        return path.string();
    }

    TBatchSettings Settings(const std::string& formatText, bool settingsFormat = false)
    {
        TBatchSettings settings;
        settings.outputFolder = m_dir / "out";
        settings.format = TBatchFormat{formatText, settingsFormat, {}};
        return settings;
    }

    TBatchCallbacks Logging()
    {
        TBatchCallbacks callbacks;
        // Both callbacks hold this, so they must not outlive the fixture; a second run in the same
        // test appends to the same lists.
        callbacks.log = [this](const std::string& line) { m_log.push_back(line); };
        callbacks.progress = [this](int position, int maximum) { m_progress.emplace_back(position, maximum); };
        return callbacks;
    }

    std::string Out(const std::string& name) const { return (m_dir / "out" / name).string(); }

    TScopedSettingsFile m_settings;
    TTempDir m_dir;
    std::vector<std::string> m_log;
    std::vector<std::pair<int, int>> m_progress;
};

}  // namespace velkar::test
