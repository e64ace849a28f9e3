#pragma once

#include <QString>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

class QAction;
class QComboBox;
class QWidget;

namespace velkar {

class TIniFile;

// Keeps a window's placement and a list of its control values in one section of a settings file,
// the way the windows have always stored their state: the placement as "Flags", "ShowCmd",
// "PixelsPerInch", "MinMaxPos" and "NormPos" ("left,top,right,bottom"), each listed value under its
// "Control.Property" key ("ca.Checked", "PaletteBox.Text"); booleans as "1"/"0".
class TFormStorage {
public:
    TFormStorage(std::filesystem::path iniFile, std::string section);

    // What is stored, by the key it is stored under.
    void AddChecked(const std::string& key, QAction* action);
    void AddText(const std::string& key, QComboBox* box);
    void AddValue(const std::string& key, std::function<QString()> read, std::function<void(const QString&)> write);

    // Writes the placement (when window is given) and every listed value.
    void Save(const QWidget* window) const;
    // Restores what the section holds; keys that are absent leave the control as it is.
    void Restore(QWidget* window) const;

    const std::filesystem::path& FileName() const { return m_iniFile; }

private:
    struct TStoredValue {
        std::string key;
        std::function<QString()> read;
        std::function<void(const QString&)> write;
    };

    void SavePlacement(TIniFile& ini, const QWidget& window) const;
    void RestorePlacement(const TIniFile& ini, QWidget& window) const;

    std::filesystem::path m_iniFile;
    std::string m_section;
    std::vector<TStoredValue> m_values;
};

}  // namespace velkar
