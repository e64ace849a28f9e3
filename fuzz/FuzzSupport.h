#pragma once

// The settings every picture fuzz target runs with: one palette and the Images options, one
// settings file per option set so that each input can pick one.

#include "core/SettingsLocation.h"
#include "core/TGraphic.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <span>
#include <string>
#include <unistd.h>
#include <vector>

namespace velkar::fuzz {

struct TFuzzOptions {
    bool move1;
    int fliBug;
};

// Points the settings file at one of four option sets: Move1 on or off, FLIBug 0..2 and 1.
inline void UseFuzzSettings(std::size_t choice)
{
    static const std::filesystem::path folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "velkar-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        return std::filesystem::path(pattern);
    }();
    constexpr TFuzzOptions kOptions[] = {{true, 1}, {false, 0}, {true, 2}, {false, 1}};
    const std::size_t index = choice % 4;
    const auto path = folder / ("velkar" + std::to_string(index) + ".ini");
    if (!std::filesystem::exists(path)) {
        std::ofstream out(path, std::ios::binary);
        out << "[Palettes]\nNum=1\nDefaultNum=1\n[Palette1]\nName=Fuzz\n";
        for (int c = 0; c < 16; ++c) out << "c" << c << "=$00" << (c % 2 ? "FF" : "00") << "8040\n";
        out << "[Images]\nMove1=" << (kOptions[index].move1 ? 1 : 0) << "\nFLIBug=" << kOptions[index].fliBug << "\n";
    }
    SetSettingsFilePath(path);
}

// Decodes bytes under one of the names (the input's size picks it, so mutations reach them all);
// the load must give a 320 x 200 picture. For one input in 256 (the writers are far slower than
// the readers) the decoded map is written and must read back as a file of writtenSize bytes.
template <class TPic>
void DecodeAndRewrite(std::span<const std::uint8_t> bytes, std::initializer_list<const char*> names,
                      std::size_t writtenSize, const char* writtenName)
{
    TPic picture;
    picture.LoadNamedStream(names.begin()[bytes.size() % names.size()], bytes);
    if (picture.IndexMap().Width() != 320 || picture.IndexMap().Height() != 200) std::abort();
    if (picture.Picture().Width() != 320 || picture.Picture().Height() != 200) std::abort();
    if (writtenSize == 0 || bytes.size() % 256 != 0) return;
    std::vector<std::uint8_t> written;
    picture.SaveToStream(written);
    if (written.size() != writtenSize) std::abort();
    TPic reread;
    reread.LoadNamedStream(writtenName, written);
    if (reread.LoadStatus() != TLoadStatus::Ok) std::abort();
}

}  // namespace velkar::fuzz
