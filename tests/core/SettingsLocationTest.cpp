#include "core/SettingsLocation.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace velkar {
namespace {

// Sets an environment variable for one test and puts the old value back.
class TScopedEnv {
public:
    TScopedEnv(const char* name, const char* value) : m_name(name)
    {
        if (const char* old = std::getenv(name)) m_old = old;
        if (value != nullptr)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~TScopedEnv()
    {
        if (m_old)
            ::setenv(m_name, m_old->c_str(), 1);
        else
            ::unsetenv(m_name);
    }

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

TEST(SettingsLocation, MainFileLiesBesideTheExecutable)
{
    SetSettingsFilePath({});
    EXPECT_EQ(SettingsFilePath(), ExecutableFolder() / "velkar.ini");
    EXPECT_TRUE(std::filesystem::exists(ExecutableFolder() / "core_tests"));
}

TEST(SettingsLocation, FrameFileFollowsXdgConfigHome)
{
    SetSettingsFilePath({});
    {
        TScopedEnv xdg("XDG_CONFIG_HOME", "/tmp/cfg");
        EXPECT_EQ(FrameSettingsFilePath(), std::filesystem::path("/tmp/cfg/velkar/velkar.ini"));
    }
    TScopedEnv xdg("XDG_CONFIG_HOME", "");
    TScopedEnv home("HOME", "/home/artist");
    EXPECT_EQ(FrameSettingsFilePath(), std::filesystem::path("/home/artist/.config/velkar/velkar.ini"));
}

TEST(SettingsLocation, OverrideServesBothFiles)
{
    SetSettingsFilePath("/tmp/other.ini");
    EXPECT_EQ(SettingsFilePath(), std::filesystem::path("/tmp/other.ini"));
    EXPECT_EQ(FrameSettingsFilePath(), std::filesystem::path("/tmp/other.ini"));
    SetSettingsFilePath({});
}

}  // namespace
}  // namespace velkar
