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

}  // namespace

std::filesystem::path ExecutableFolder()
{
    std::error_code error;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return std::filesystem::current_path(error);
    return exe.parent_path();
}

std::filesystem::path SettingsFilePath()
{
    auto overridden = OverridePath();
    if (!overridden.empty()) return overridden;
    return ExecutableFolder() / kSettingsFileName;
}

void SetSettingsFilePath(std::filesystem::path path)
{
    std::lock_guard lock(Override().mutex);
    Override().path = std::move(path);
}

std::filesystem::path FrameSettingsFilePath()
{
    auto overridden = OverridePath();
    if (!overridden.empty()) return overridden;
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    std::filesystem::path base;
    if (configHome != nullptr && *configHome != '\0') {
        base = configHome;
    } else {
        const char* home = std::getenv("HOME");
        base = std::filesystem::path(home != nullptr ? home : ".") / ".config";
    }
    return base / "velkar" / kSettingsFileName;
}

}  // namespace velkar
