/*
 * Checks where the settings file and its shipped defaults are looked for. The answer depends on
 * process-wide state, namely the path given to SetSettingsFilePath and the environment, so each
 * test clears the override before or after its checks and changes variables only through
 * TScopedEnv.
 */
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
        // Copied before the variable changes, because setenv and unsetenv may invalidate the
        // pointer that getenv returned.
        if (const char* old = std::getenv(name)) m_old = old;
        if (value != nullptr)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~TScopedEnv()
    {
        // No old value means the variable was unset, which is not the same as set to an empty
        // text.
        if (m_old)
            ::setenv(m_name, m_old->c_str(), 1);
        else
            ::unsetenv(m_name);
    }

private:
    // Only the pointer is kept, so the name must outlive the object, as a string literal does.
    const char* m_name;
    std::optional<std::string> m_old;
};

TEST(SettingsLocation, UsersFileFollowsXdgConfigHome)
{
    SetSettingsFilePath({});
    {
        TScopedEnv xdg("XDG_CONFIG_HOME", "/tmp/cfg");
        EXPECT_EQ(SettingsFilePath(), std::filesystem::path("/tmp/cfg/velkar/velkar.ini"));
    }
    // An empty XDG_CONFIG_HOME counts as unset, and the path falls back to .config under HOME.
    TScopedEnv xdg("XDG_CONFIG_HOME", "");
    TScopedEnv home("HOME", "/home/artist");
    EXPECT_EQ(SettingsFilePath(), std::filesystem::path("/home/artist/.config/velkar/velkar.ini"));
}

TEST(SettingsLocation, ShippedDefaultsLieBesideTheExecutableAndUnderTheUsersFileOnly)
{
    SetSettingsFilePath({});
    // This ties the test to the name of its own executable.
    EXPECT_TRUE(std::filesystem::exists(ExecutableFolder() / "core_tests"));
    EXPECT_EQ(DefaultSettingsFilePath(), ExecutableFolder() / "velkar.ini");
    EXPECT_EQ(DefaultsBeneath(SettingsFilePath()), ExecutableFolder() / "velkar.ini");
    EXPECT_TRUE(DefaultsBeneath("/tmp/some-other.ini").empty());
}

TEST(SettingsLocation, OverrideIsTheOnlyFile)
{
    SetSettingsFilePath("/tmp/other.ini");
    EXPECT_EQ(SettingsFilePath(), std::filesystem::path("/tmp/other.ini"));
    EXPECT_TRUE(DefaultSettingsFilePath().empty());
    EXPECT_TRUE(DefaultsBeneath("/tmp/other.ini").empty());
    SetSettingsFilePath({});
}

}  // namespace
}  // namespace velkar
