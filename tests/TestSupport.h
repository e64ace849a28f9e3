#pragma once

#include "core/SettingsLocation.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace velkar::test {

// How long a test waits for what another thread or the file system watchers deliver (a folder's
// rows, thumbnails, a removed folder): far more than a passing run ever needs, so that a slow or
// busy machine does not fail it. A passing run stops waiting the moment the condition holds.
constexpr int kEventWaitMs = 30000;

// A fresh folder under the system's temporary folder, removed with everything in it.
class TTempDir {
public:
    TTempDir()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "velkar-test-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a temporary folder");
        m_path = pattern;
    }
    ~TTempDir()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    TTempDir(const TTempDir&) = delete;
    TTempDir& operator=(const TTempDir&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    std::filesystem::path operator/(const std::string& name) const { return m_path / name; }

private:
    std::filesystem::path m_path;
};

inline void WriteTextFile(const std::filesystem::path& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
}

inline std::string ReadTextFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Points the program's settings file at a file of the test's own for the test's lifetime.
class TScopedSettingsFile {
public:
    explicit TScopedSettingsFile(const std::string& text) : m_path(m_dir / "velkar.ini")
    {
        WriteTextFile(m_path, text);
        SetSettingsFilePath(m_path);
    }
    ~TScopedSettingsFile() { SetSettingsFilePath({}); }
    const std::filesystem::path& Path() const { return m_path; }

private:
    TTempDir m_dir;
    std::filesystem::path m_path;
};

// The velkar.ini the program ships, as the tests' default settings.
inline std::filesystem::path ShippedSettingsFile() { return VELKAR_SHIPPED_INI; }

inline std::filesystem::path SamplesDir() { return VELKAR_SAMPLES_DIR; }

}  // namespace velkar::test
