#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velkar {

// An INI text file: "[Section]" headers and "Key=Value" lines. Section and key names compare
// case-insensitively; the first of duplicate sections or keys is the one read and written.
// Reading a missing file gives an empty file. Writes change the copy in memory; UpdateFile (also
// run by the destructor) writes the whole file atomically, keeping comments, unknown lines, the
// order of everything and the file's line-end style (CRLF or LF).
//
// Parsed files are cached by path, size and modification time, so each reader may open the file
// anew, as the system's rules ask, without parsing it again; a changed file is read again.
//
// A file may lie over a file of defaults: a key the file lacks is read from the defaults, the
// lists of sections and keys hold both, and every write and erase changes the file alone, so a
// default shows again once the file's own key is gone. Opened by path alone, the user's settings
// file lies over the shipped defaults (DefaultsBeneath) and any other file stands alone.
class TIniFile {
public:
    explicit TIniFile(std::filesystem::path path);
    TIniFile(std::filesystem::path path, const std::filesystem::path& defaults);
    ~TIniFile();
    TIniFile(const TIniFile&) = delete;
    TIniFile& operator=(const TIniFile&) = delete;

    const std::filesystem::path& FileName() const { return m_path; }

    std::string ReadString(std::string_view section, std::string_view key, std::string_view fallback) const;
    // Decimal, "$" hexadecimal or "0x"/"0X" hexadecimal; anything else gives the fallback.
    std::int32_t ReadInteger(std::string_view section, std::string_view key, std::int32_t fallback) const;
    // An integer key: non-zero is true.
    bool ReadBool(std::string_view section, std::string_view key, bool fallback) const;

    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    void WriteInteger(std::string_view section, std::string_view key, std::int32_t value);
    void WriteBool(std::string_view section, std::string_view key, bool value);

    std::vector<std::string> ReadSections() const;
    std::vector<std::string> ReadSection(std::string_view section) const;  // the key names
    bool SectionExists(std::string_view section) const;
    bool ValueExists(std::string_view section, std::string_view key) const;
    void EraseSection(std::string_view section);
    void DeleteKey(std::string_view section, std::string_view key);

    // Writes pending changes; raises EFileError when the file cannot be written.
    void UpdateFile();

    struct TLine;
    using TLines = std::vector<TLine>;
    struct TLookup;

private:
    std::optional<std::size_t> KeyLine(std::string_view section, std::string_view key) const;
    std::vector<std::string> OwnKeys(std::string_view section) const;
    bool OwnSectionExists(std::string_view section) const;

    TLines& Editable();

    std::filesystem::path m_path;
    std::unique_ptr<const TIniFile> m_defaults;  // nullptr: the file stands alone
    std::shared_ptr<const TLines> m_lines;
    std::shared_ptr<TLines> m_edited;  // set once something was written
    std::shared_ptr<const TLookup> m_lookup;  // the unedited file's keys by name
    bool m_crlf = false;
};

// How many INI files this program has written (UpdateFile). A value worked out from a settings file
// is stale once the count moves on or the file's stamp (FileStampOf) changes: the stamp alone can
// miss a rewrite of the same size within one tick of the file system's clock.
std::uint64_t IniWriteCount();

}  // namespace velkar
