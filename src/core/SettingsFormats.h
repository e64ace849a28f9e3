#pragma once

#include "core/TIniFile.h"

#include <string>
#include <vector>

namespace velkar {

// The count of Format<n> sections: Formats/Num, kept in one byte by its users, so at most 255.
constexpr int kMaxSettingsFormats = 255;
int ReadSettingsFormatCount(const TIniFile& ini);

// What the registry takes from one Format<n> section.
struct TSettingsFormatRow {
    int number = 0;           // n of Format<n>
    std::string name;         // Name
    std::string fileExt;      // FileExt as written, with its dot
    std::string extension;    // characters 2..4 of FileExt: the extension after the dot, cut to three
};

std::vector<TSettingsFormatRow> ReadSettingsFormatRows(const TIniFile& ini);

}  // namespace velkar
