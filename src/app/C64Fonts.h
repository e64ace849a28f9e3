#pragma once

#include "ui/C64FontNames.h"

#include <QStringList>

#include <filesystem>

namespace velkar {

// For each font that is not installed: writes its file into the folder when it is not there yet
// (a folder the user cannot write to is passed over), then makes it available to this run only,
// from the built-in copy or else from the file. Returns the families that were added.
QStringList InstallC64Fonts(const std::filesystem::path& folder);

}  // namespace velkar
