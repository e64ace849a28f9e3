#pragma once

#include <filesystem>

namespace velkar {

// The folder of the running executable (from /proc/self/exe).
std::filesystem::path ExecutableFolder();

// The main settings file: velkar.ini beside the executable, unless overridden (velkar-cli --ini,
// tests). Set the override at start-up only, before any picture object exists.
std::filesystem::path SettingsFilePath();
void SetSettingsFilePath(std::filesystem::path path);

// The frame window's own file (its Pos keys and its MainForm section):
// $XDG_CONFIG_HOME/velkar/velkar.ini, by default ~/.config/velkar/velkar.ini. With an override of
// the main file in force, the override serves for this file too.
std::filesystem::path FrameSettingsFilePath();

}  // namespace velkar
