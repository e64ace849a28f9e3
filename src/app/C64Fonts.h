#pragma once

#include <QStringList>

#include <filesystem>

namespace velkar {

// The two C64 fonts of the D64 directory list: the bitmap face "CBM-Directory-Charset/qz!" (file
// "cbmdir.fon") and the outline face "CBM-64" (file "cbm.ttf"), built into the program.
inline constexpr const char* kDirectoryFontFamily = "CBM-Directory-Charset/qz!";
inline constexpr const char* kOutlineFontFamily = "CBM-64";

// For each font that is not installed: writes its file into the folder when it is not there yet
// (a folder the user cannot write to is passed over), then makes it available to this run only,
// from the file or else from the built-in copy. Returns the families that were added.
QStringList InstallC64Fonts(const std::filesystem::path& folder);

}  // namespace velkar
