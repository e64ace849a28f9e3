/*
 * Reads and edits a settings file while keeping its lines, comments and blanks included. A
 * process-wide cache holds parsed files by path and file stamp, and TIniFile objects share its
 * immutable lines and index. The first edit gives an object its own copy of the lines and drops
 * the index, after which its look-ups scan. Reads of missing keys fall through to an optional
 * defaults object. Edits stay in memory until UpdateFile or the destructor writes them, and the
 * cache then forgets the path.
 */
#include "core/TIniFile.h"

#include "core/FileIo.h"
#include "core/NumberText.h"
#include "core/SettingsLocation.h"

#include <atomic>
#include <map>
#include <mutex>
#include <unordered_map>
#include <optional>

namespace velkar {

// One line of the file. Saving writes text back, so comments, blank lines and lines that cannot be
// parsed survive as Other; name and value serve look-ups only.
struct TIniFile::TLine {
    enum class TKind { Other, Section, Key };
    TKind kind = TKind::Other;
    std::string text;   // the line as it stands in the file (without its line end)
    std::string name;   // section name or key name, trimmed
    std::string value;  // key value, trimmed
};

// Where the first section of each name starts and where each of its keys stands: every picture
// object reads its palette through here when it is made, so look-ups must not scan the file.
struct TIniFile::TLookup {
    std::unordered_map<std::string, std::size_t> sections;  // lower-case name -> header line
    std::unordered_map<std::string, std::size_t> keys;      // lower-case "section\nkey" -> key line
};

namespace {

using TLine = TIniFile::TLine;
using TLines = TIniFile::TLines;
using TKind = TIniFile::TLine::TKind;

using TLookup = TIniFile::TLookup;

// One parse result, shared by the cache and the objects reading that file. Both parts are const
// because a change in place would show up in every holder.
struct TParsedFile {
    std::shared_ptr<const TLines> lines;
    std::shared_ptr<const TLookup> lookup;
    bool crlf = false;
};

// The newline cannot occur in a name parsed from a file, since lines are split at it, so two
// different section and key pairs never join to the same text.
std::string LookupKey(std::string_view section, std::string_view key)
{
    return ToLowerAscii(section) + '\n' + ToLowerAscii(key);
}

std::shared_ptr<const TLookup> BuildLookup(const TLines& lines)
{
    auto lookup = std::make_shared<TLookup>();
    std::string current;
    // True while the current section is the first of its name. Keys before any header or in a
    // repeated section are left out, and emplace keeps the first of duplicate keys, so the index
    // answers as FindKey does.
    bool firstOfName = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const TLine& line = lines[i];
        if (line.kind == TIniFile::TLine::TKind::Section) {
            current = ToLowerAscii(line.name);
            firstOfName = lookup->sections.emplace(current, i).second;
        } else if (line.kind == TIniFile::TLine::TKind::Key && firstOfName) {
            lookup->keys.emplace(current + '\n' + ToLowerAscii(line.name), i);
        }
    }
    return lookup;
}

// The pointers are never null, so a missing file needs no special case in the readers.
TParsedFile EmptyFile()
{
    return TParsedFile{std::make_shared<TLines>(), std::make_shared<TLookup>(), false};
}

TLine ParseLine(std::string_view raw)
{
    TLine line;
    line.text = std::string(raw);
    const std::string trimmed = TrimAscii(raw);
    if (trimmed.empty() || trimmed.front() == ';' || trimmed.front() == '#') return line;
    if (trimmed.front() == '[') {
        const auto close = trimmed.find(']');
        // A "[" line without "]" stays Other. For "[Formats]" close is 8, and substr(1, 7) takes
        // the name.
        if (close != std::string::npos) {
            line.kind = TKind::Section;
            line.name = TrimAscii(std::string_view(trimmed).substr(1, close - 1));
        }
        return line;
    }
    const auto equals = trimmed.find('=');
    // The first "=" splits the line, so "a = b=c" has the name "a" and the value "b=c". A line
    // that begins with "=" has no name and stays Other.
    if (equals == std::string::npos || equals == 0) return line;
    line.kind = TKind::Key;
    line.name = TrimAscii(std::string_view(trimmed).substr(0, equals));
    line.value = TrimAscii(std::string_view(trimmed).substr(equals + 1));
    return line;
}

TParsedFile ParseText(std::string_view text)
{
    auto lines = std::make_shared<TLines>();
    TParsedFile parsed;
    std::size_t start = 0;
    // A line end at the end of the text adds no empty line: "a\nb" and "a\nb\n" both give two
    // lines.
    while (start < text.size()) {
        auto end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view raw = text.substr(start, end - start);
        if (!raw.empty() && raw.back() == '\r') {
            raw.remove_suffix(1);
            // The first line alone decides the line end that UpdateFile later writes for the whole
            // file.
            if (lines->empty()) parsed.crlf = true;
        }
        lines->push_back(ParseLine(raw));
        start = end + 1;
    }
    parsed.lookup = BuildLookup(*lines);
    parsed.lines = std::move(lines);
    return parsed;
}

// Parsed files by path; picture objects are made on the thumbnail thread too.
class TIniCache {
public:
    TParsedFile Load(const std::filesystem::path& path)
    {
        // Taken before the read: if the file changes in between, the entry carries the older stamp
        // and the next Load parses again.
        const auto stamp = FileStampOf(path);
        if (!stamp) return EmptyFile();
        const std::string key = path.string();
        {
            // The lock covers the look-up but not the reading and parsing, so a slow file does not
            // hold up other threads. Two threads may parse the same file at once; the later result
            // replaces the earlier.
            std::lock_guard lock(m_mutex);
            const auto found = m_entries.find(key);
            if (found != m_entries.end() && found->second.stamp == *stamp) return found->second.file;
        }
        TParsedFile parsed;
        try {
            const auto bytes = ReadWholeFile(path);
            parsed = ParseText(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        } catch (const std::exception&) {
            // A failed read is not cached, so the next Load tries again.
            return EmptyFile();
        }
        std::lock_guard lock(m_mutex);
        m_entries[key] = TEntry{*stamp, parsed};
        return parsed;
    }

    void Forget(const std::filesystem::path& path)
    {
        std::lock_guard lock(m_mutex);
        m_entries.erase(path.string());
    }

private:
    struct TEntry {
        TFileStamp stamp;
        TParsedFile file;
    };
    std::mutex m_mutex;
    std::map<std::string, TEntry> m_entries;
};

TIniCache& Cache()
{
    static TIniCache cache;
    return cache;
}

// Successful writes by all TIniFile objects in the process; atomic because the objects may live on
// different threads.
std::atomic<std::uint64_t> g_writeCount{0};

// Index of the first header of the section, or lines.size().
std::size_t FindSection(const TLines& lines, std::string_view section)
{
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].kind == TKind::Section && EqualsIgnoreCase(lines[i].name, section)) return i;
    return lines.size();
}

// One past the section's last line (the next header or the end).
std::size_t SectionEnd(const TLines& lines, std::size_t header)
{
    std::size_t i = header + 1;
    while (i < lines.size() && lines[i].kind != TKind::Section) ++i;
    return i;
}

// The scanning counterpart of the index, for lines that have been edited: first section of the
// name, first matching key in it.
std::optional<std::size_t> FindKey(const TLines& lines, std::string_view section, std::string_view key)
{
    const std::size_t header = FindSection(lines, section);
    if (header == lines.size()) return std::nullopt;
    const std::size_t end = SectionEnd(lines, header);
    for (std::size_t i = header + 1; i < end; ++i)
        if (lines[i].kind == TKind::Key && EqualsIgnoreCase(lines[i].name, key)) return i;
    return std::nullopt;
}

// Names compare case-insensitively: a name already listed in another letter case is not added.
void AppendOnce(std::vector<std::string>& names, const std::string& name)
{
    for (const auto& known : names)
        if (EqualsIgnoreCase(known, name)) return;
    names.push_back(name);
}

TLine MakeKeyLine(std::string_view key, std::string_view value)
{
    // Parsing the new line trims name and value just as a reload would, so a value written as " 5
    // " reads back as "5" before and after saving.
    return ParseLine(std::string(key) + "=" + std::string(value));
}

}  // namespace

// path is copied, not moved, because the order in which the two arguments are evaluated is
// unspecified and DefaultsBeneath needs it intact.
TIniFile::TIniFile(std::filesystem::path path) : TIniFile(path, DefaultsBeneath(path)) {}

TIniFile::TIniFile(std::filesystem::path path, const std::filesystem::path& defaults) : m_path(std::move(path))
{
    // The empty second path ends the chain: a defaults object has no defaults of its own. The test
    // uses m_path, as path has been moved from.
    if (!defaults.empty() && defaults != m_path) m_defaults = std::make_unique<const TIniFile>(defaults, std::filesystem::path());
    const TParsedFile parsed = Cache().Load(m_path);
    m_lines = parsed.lines;
    m_lookup = parsed.lookup;
    m_crlf = parsed.crlf;
}

// Writes pending edits. An exception leaving a destructor would end the program, so a caller that
// must learn of a failed write calls UpdateFile itself first.
TIniFile::~TIniFile()
{
    try {
        UpdateFile();
    } catch (const std::exception&) {
        // A settings write that fails on close is not reported: the window state is simply lost.
    }
}

TIniFile::TLines& TIniFile::Editable()
{
    // The current lines may be shared with the cache and other objects, hence the copy. The index
    // goes because insertions and removals shift the line numbers it holds.
    if (!m_edited) {
        m_edited = std::make_shared<TLines>(*m_lines);
        m_lines = m_edited;
        m_lookup.reset();
    }
    return *m_edited;
}

std::optional<std::size_t> TIniFile::KeyLine(std::string_view section, std::string_view key) const
{
    if (!m_lookup) return FindKey(*m_lines, section, key);
    const auto found = m_lookup->keys.find(LookupKey(section, key));
    if (found == m_lookup->keys.end()) return std::nullopt;
    return found->second;
}

std::string TIniFile::ReadString(std::string_view section, std::string_view key, std::string_view fallback) const
{
    // A key that is present but empty counts as found: the result is an empty string, not the
    // value from the defaults.
    if (const auto index = KeyLine(section, key)) return (*m_lines)[*index].value;
    return m_defaults ? m_defaults->ReadString(section, key, fallback) : std::string(fallback);
}

std::int32_t TIniFile::ReadInteger(std::string_view section, std::string_view key, std::int32_t fallback) const
{
    std::string text = ReadString(section, key, "");
    // "0x1F" becomes "$1F", the hexadecimal form StrToIntDef accepts; a bare "0x" is left alone.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) text = "$" + text.substr(2);
    return StrToIntDef(text, fallback);
}

bool TIniFile::ReadBool(std::string_view section, std::string_view key, bool fallback) const
{
    // Nonzero numbers count as true; words such as "true" are not integers and give the fallback.
    return ReadInteger(section, key, fallback ? 1 : 0) != 0;
}

void TIniFile::WriteString(std::string_view section, std::string_view key, std::string_view value)
{
    // Comes first, so even writing the value already present marks the file as edited. The index
    // is gone from here on, which is why FindKey is used below.
    TLines& lines = Editable();
    if (const auto index = FindKey(lines, section, key)) {
        // The key keeps the spelling it has in the file, whatever letter case the caller used.
        lines[*index] = MakeKeyLine(lines[*index].name, value);
        return;
    }
    std::size_t header = FindSection(lines, section);
    if (header == lines.size()) {
        // Sets the new section apart with a blank line, unless the file is empty or already ends
        // in one.
        if (!lines.empty() && !TrimAscii(lines.back().text).empty()) lines.push_back(ParseLine(""));
        lines.push_back(ParseLine("[" + std::string(section) + "]"));
        lines.push_back(MakeKeyLine(key, value));
        return;
    }
    // After the section's last non-blank line, so the blank line before the next section stays.
    std::size_t insertAt = SectionEnd(lines, header);
    while (insertAt > header + 1 && TrimAscii(lines[insertAt - 1].text).empty()) --insertAt;
    // With the header at 0, keys at 1 and 2, a blank at 3 and the next header at 4, insertAt drops
    // from 4 to 3.
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(insertAt), MakeKeyLine(key, value));
}

void TIniFile::WriteInteger(std::string_view section, std::string_view key, std::int32_t value)
{
    WriteString(section, key, std::to_string(value));
}

void TIniFile::WriteBool(std::string_view section, std::string_view key, bool value)
{
    WriteString(section, key, value ? "1" : "0");
}

// Names in the file's order, then those only the defaults have; each name once.
std::vector<std::string> TIniFile::ReadSections() const
{
    std::vector<std::string> names;
    for (const TLine& line : *m_lines)
        if (line.kind == TKind::Section) AppendOnce(names, line.name);
    if (m_defaults)
        for (const std::string& name : m_defaults->ReadSections()) AppendOnce(names, name);
    return names;
}

std::vector<std::string> TIniFile::ReadSection(std::string_view section) const
{
    std::vector<std::string> keys = OwnKeys(section);
    if (m_defaults)
        for (const std::string& key : m_defaults->ReadSection(section)) AppendOnce(keys, key);
    return keys;
}

std::vector<std::string> TIniFile::OwnKeys(std::string_view section) const
{
    std::vector<std::string> keys;
    const std::size_t header = FindSection(*m_lines, section);
    if (header == m_lines->size()) return keys;
    const std::size_t end = SectionEnd(*m_lines, header);
    for (std::size_t i = header + 1; i < end; ++i)
        if ((*m_lines)[i].kind == TKind::Key) keys.push_back((*m_lines)[i].name);
    return keys;
}

bool TIniFile::SectionExists(std::string_view section) const
{
    return OwnSectionExists(section) || (m_defaults && m_defaults->SectionExists(section));
}

bool TIniFile::OwnSectionExists(std::string_view section) const
{
    return FindSection(*m_lines, section) != m_lines->size();
}

bool TIniFile::ValueExists(std::string_view section, std::string_view key) const
{
    return KeyLine(section, key).has_value() || (m_defaults && m_defaults->ValueExists(section, key));
}

void TIniFile::EraseSection(std::string_view section)
{
    // Tested before Editable, so erasing an absent section does not cause a write. Sections of the
    // defaults are not touched and stay visible to reads.
    if (!OwnSectionExists(section)) return;
    TLines& lines = Editable();
    const std::size_t header = FindSection(lines, section);
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(header),
                lines.begin() + static_cast<std::ptrdiff_t>(SectionEnd(lines, header)));
}

// Removes the line from this file only; afterwards reads give the value from the defaults again,
// if they have one.
void TIniFile::DeleteKey(std::string_view section, std::string_view key)
{
    if (!KeyLine(section, key)) return;
    TLines& lines = Editable();
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(*FindKey(lines, section, key)));
}

void TIniFile::UpdateFile()
{
    if (!m_edited) return;
    const char* lineEnd = m_crlf ? "\r\n" : "\n";
    std::string text;
    for (const TLine& line : *m_edited) {
        text += line.text;
        text += lineEnd;
    }
    std::error_code ignored;  // a folder that cannot be made fails the write below
    std::filesystem::create_directories(m_path.parent_path(), ignored);
    // If this throws, m_edited is still set, so a later call or the destructor tries again.
    WriteFileAtomically(m_path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    // Forces a fresh parse at the next Load, even if the new file's stamp equals the cached one.
    Cache().Forget(m_path);
    ++g_writeCount;
    // m_lines still holds the saved lines, so this object reads on unchanged, and its next edit
    // starts from a new copy.
    m_edited.reset();
}

std::uint64_t IniWriteCount() { return g_writeCount; }

}  // namespace velkar
