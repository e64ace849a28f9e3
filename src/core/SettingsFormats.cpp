/*
 * Turns the numbered Format<n> sections of a settings file into rows, one for each number up to
 * the clamped count; a section that is absent still gives a row, with empty strings.
 */
#include "core/SettingsFormats.h"

#include <algorithm>

namespace velkar {

int ReadSettingsFormatCount(const TIniFile& ini)
{
    return std::clamp(ini.ReadInteger("Formats", "Num", 0), 0, kMaxSettingsFormats);
}

std::vector<TSettingsFormatRow> ReadSettingsFormatRows(const TIniFile& ini)
{
    std::vector<TSettingsFormatRow> rows;
    const int count = ReadSettingsFormatCount(ini);
    for (int n = 1; n <= count; ++n) {
        const std::string section = "Format" + std::to_string(n);
        TSettingsFormatRow row;
        row.number = n;
        row.name = ini.ReadString(section, "Name", "");
        row.fileExt = ini.ReadString(section, "FileExt", "");
        // The size test also keeps substr(1) from throwing on an empty value; ".jpeg" gives "jpe".
        row.extension = row.fileExt.size() > 1 ? row.fileExt.substr(1, 3) : std::string();
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace velkar
