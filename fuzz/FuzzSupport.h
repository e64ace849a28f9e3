#pragma once

// The settings every picture fuzz target runs with: one palette and the Images options, one
// settings file per option set so that each input can pick one.

#include "core/SettingsLocation.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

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

}  // namespace velkar::fuzz
