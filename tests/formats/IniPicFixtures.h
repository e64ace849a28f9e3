#pragma once

// Settings files and tiny files for the settings-defined format tests.

#include "core/C64Colours.h"
#include "formats/bitmap/TIniPic.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace velkar::test {

using TBytes = std::vector<std::uint8_t>;

// A palette whose colour of C64 index i is red 0x10 + i, so a picture's pixel names its index.
inline std::string TestPaletteText()
{
    std::string text = "[Palettes]\nNum=1\nDefaultNum=1\n[Palette1]\nName=Test\n";
    for (int i = 0; i < 16; ++i) {
        char line[32];
        std::snprintf(line, sizeof line, "c%d=$000000%02X\n", i, 0x10 + i);
        text += line;
    }
    return text;
}
constexpr TColour32 TestPaletteColour(std::uint8_t index) { return Colour32(static_cast<std::uint8_t>(0x10 + index), 0, 0); }

// The settings file with the test palette and one Format<n> section per body, numbered from 1.
inline std::string SettingsWithFormats(const std::vector<std::string>& bodies)
{
    std::string text = TestPaletteText() + "[Formats]\nNum=" + std::to_string(bodies.size()) + "\n";
    for (std::size_t n = 0; n < bodies.size(); ++n)
        text += "[Format" + std::to_string(n + 1) + "]\n" + bodies[n] + "\n";
    return text;
}

// The Koala Painter layout: load address $6000, 10003 bytes.
inline std::string KoalaBody(const std::string& fileExt = ".koa")
{
    return "FileExt=" + fileExt +
           "\nName=Koala\nSaveable=1\nLoadAdressYes=1\nLoadAdress=$6000\nFileLengthYes=1\nFileLength=10003\n"
           "Bitmap1Yes=1\nBitmap1=2\nVRam1Yes=1\nVRAm1=8002\nCRamYes=1\nCRAm=9002\nBRam1Yes=1\nBRAm1=10001\n"
           "Pixels160=1\n";
}

constexpr std::size_t kKoalaSize = 10003;

inline TBytes KoalaFile()
{
    TBytes file(kKoalaSize, 0);
    file[1] = 0x60;
    return file;
}

inline TIniPic LoadNamed(const std::string& fileName, const TBytes& bytes)
{
    TIniPic picture;
    picture.LoadNamedStream(fileName, bytes);
    return picture;
}

}  // namespace velkar::test
