#include "core/SettingsLocation.h"

#include <cstdlib>
#include <mutex>
#include <system_error>

namespace velkar {
namespace {

constexpr const char* kSettingsFileName = "velkar.ini";

struct TOverride {
    std::mutex mutex;
    std::filesystem::path path;
};

TOverride& Override()
{
    static TOverride state;
    return state;
}

std::filesystem::path OverridePath()
{
    std::lock_guard lock(Override().mutex);
    return Override().path;
}

// $XDG_CONFIG_HOME, or ~/.config when it is unset or empty.
std::filesystem::path ConfigHome()
{
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    if (configHome != nullptr && *configHome != '\0') return configHome;
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home != nullptr ? home : ".") / ".config";
}

std::filesystem::path UserSettingsFilePath() { return ConfigHome() / "velkar" / kSettingsFileName; }

}  // namespace

std::filesystem::path ExecutableFolder()
{
    // Every settings file opened asks for it (the shipped defaults lie beside the executable), and a
    // picture object opens the settings when it is made: the link is read once, as the running
    // executable does not move.
    static const std::filesystem::path folder = [] {
        std::error_code error;
        const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
        if (error) return std::filesystem::current_path(error);
        return exe.parent_path();
    }();
    return folder;
}

std::filesystem::path SettingsFilePath()
{
    auto overridden = OverridePath();
    if (!overridden.empty()) return overridden;
    return UserSettingsFilePath();
}

void SetSettingsFilePath(std::filesystem::path path)
{
    std::lock_guard lock(Override().mutex);
    Override().path = std::move(path);
}

std::filesystem::path ShippedDataFolder()
{
    const std::filesystem::path folder = ExecutableFolder();
    std::error_code error;
    if (std::filesystem::exists(folder / kSettingsFileName, error)) return folder;
    return folder.parent_path() / "share" / "velkar";
}

std::filesystem::path DefaultSettingsFilePath()
{
    if (!OverridePath().empty()) return {};
    return ShippedDataFolder() / kSettingsFileName;
}

std::filesystem::path DefaultsBeneath(const std::filesystem::path& file)
{
    if (!OverridePath().empty() || file != UserSettingsFilePath()) return {};
    return DefaultSettingsFilePath();
}

}  // namespace velkar
