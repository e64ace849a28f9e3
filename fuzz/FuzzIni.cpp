// Any bytes as a settings file: parsing, every kind of read, a write and the re-read must neither
// crash nor lose a written value.
#include "core/C64Colours.h"
#include "core/SettingsFormats.h"
#include "core/TIniFile.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

// Puts each input into one settings file, reads it back through TIniFile, adds a key and saves,
// then aborts unless a second TIniFile finds that key. The folder is made on the first call and
// reused for later inputs.
std::filesystem::path FuzzFolder()
{
    static const std::filesystem::path folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "velkar-fuzz-ini-XXXXXX").string();
        // mkdtemp overwrites the six X's in place, so pattern holds the real folder name
        // afterwards.
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        return std::filesystem::path(pattern);
    }();
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto path = FuzzFolder() / "velkar.ini";
    {
        // The inner scope closes the stream, so the bytes are flushed before TIniFile opens the
        // path.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    {
        velkar::TIniFile ini(path);
        for (const std::string& section : ini.ReadSections())
            for (const std::string& key : ini.ReadSection(section)) {
                (void)ini.ReadInteger(section, key, 0);
                (void)ini.ReadBool(section, key, false);
            }
        (void)velkar::ReadSettingsFormatRows(ini);
        // Palette strings from arbitrary input may be refused by an exception, which counts as a
        // normal outcome.
        try {
            (void)velkar::BuildPaletteTable(velkar::ReadDefaultPaletteStrings(ini));
        } catch (const std::exception&) {
        }
        ini.WriteString("Fuzz", "Key", "value");
        ini.UpdateFile();
    }
    // Read from the file by a new object; a lost key yields the default "", which differs from
    // "value" and aborts.
    const velkar::TIniFile reread(path);
    if (reread.ReadString("Fuzz", "Key", "") != "value") std::abort();
    return 0;
}
