#pragma once

#include <filesystem>

namespace velkar {

// The folder of the running executable (from /proc/self/exe).
std::filesystem::path ExecutableFolder();

// The settings file every part of the program reads and writes: the user's own
// $XDG_CONFIG_HOME/velkar/velkar.ini (by default ~/.config/velkar/velkar.ini), which holds what the
// user changed (window states, browser and batch choices) and reads through, key by key, to the
// shipped defaults below. An override (velkar-cli --ini, tests) replaces both: that one file is
// read and written and nothing else. Set the override at start-up only, before any picture object
// exists.
std::filesystem::path SettingsFilePath();
void SetSettingsFilePath(std::filesystem::path path);

// The folder of the files shipped with the program (velkar.ini, the C64 fonts): the executable's
// own folder when velkar.ini is there (the build tree), else the installation's share/velkar.
std::filesystem::path ShippedDataFolder();

// The velkar.ini shipped with the program: beside the executable (the build tree), else in the
// installation's share/velkar folder. Read as the defaults, never written. Empty while an override
// is in force.
std::filesystem::path DefaultSettingsFilePath();

// The defaults that a file opened by this path reads through to: the shipped file for the user's
// settings file, nothing for any other file.
std::filesystem::path DefaultsBeneath(const std::filesystem::path& file);

}  // namespace velkar
