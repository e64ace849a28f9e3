#pragma once

// Fixtures shared by the tests of the interlaced picture classes.

#include "FormatTestSupport.h"
#include "TestSupport.h"
#include "core/C64Colours.h"
#include "core/TByteMap.h"
#include "core/TGraphic.h"
#include "core/TPictureRegistry.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace velkar::test {


// A settings file with one palette and the given Images options.
inline std::string InterlaceSettings(bool move1, int fliBug)
{
    return "[Palettes]\nNum=1\nDefaultNum=1\n[Palette1]\nName=Test\n"
           "c0=$00000000\nc1=$00FFFFFF\nc2=$002B3768\nc3=$00B2A470\nc4=$00863D6F\nc5=$00438D58\n"
           "c6=$00792835\nc7=$006FC7B8\nc8=$00254F6F\nc9=$00003943\nc10=$0059679A\nc11=$00444444\n"
           "c12=$006C6C6C\nc13=$0084D29A\nc14=$00B55E6C\nc15=$00959595\n"
           "[Images]\nMove1=" +
           std::string(move1 ? "1" : "0") + "\nFLIBug=" + std::to_string(fliBug) + "\n";
}

// The mixed-colour index of two C64 colours shown in the first and the second frame.
constexpr std::uint8_t MixOfColours(std::uint8_t first, std::uint8_t second)
{
    return static_cast<std::uint8_t>(16 * C64ToLuma[first] + C64ToLuma[second]);
}

// Tests that pick the Images options: Move1 off and FLIBug 0 unless a test says otherwise.
class TInterlaceTest : public ::testing::Test {
protected:
    void SetUp() override { UseOptions(false, 0); }
    void UseOptions(bool move1, int fliBug)
    {
        m_settings.reset();  // its destructor resets the settings path
        m_settings = std::make_unique<TScopedSettingsFile>(InterlaceSettings(move1, fliBug));
    }

private:
    std::unique_ptr<TScopedSettingsFile> m_settings;
};

template <class TPic>
TPic LoadNamed(const std::string& name, const TBytes& bytes)
{
    TPic picture;
    picture.LoadNamedStream(name, bytes);
    return picture;
}

// The picture must be the index map drawn through the mixed-colour table.
inline void ExpectDrawnThroughMixTable(const TGraphic& picture)
{
    const TMixTable mix = BuildMixTable();
    const TByteMap& map = picture.IndexMap();
    ASSERT_EQ(picture.Picture().Width(), map.Width());
    ASSERT_EQ(picture.Picture().Height(), map.Height());
    for (int y = 0; y < map.Height(); y += 7)
        for (int x = 0; x < map.Width(); x += 3) ASSERT_EQ(picture.Picture().Pixel(x, y), mix[map.Value(x, y)]);
}

inline bool AllZero(const TByteMap& map)
{
    for (int i = 0; i < map.Width() * map.Height(); ++i)
        if (map.Bits()[i] != 0) return false;
    return true;
}

// Robustness: every short length up to a few hundred bytes, then every stride-th length, and
// single flipped bytes along the file: each must end in a 320 x 200 picture, never a crash.
template <class TPic>
void ExpectRobust(const std::string& name, const TBytes& file)
{
    std::vector<std::size_t> lengths;
    for (std::size_t n = 0; n < std::min<std::size_t>(file.size(), 300); ++n) lengths.push_back(n);
    for (std::size_t n = 300; n < file.size(); n += 769) lengths.push_back(n);
    for (const std::size_t n : lengths) {
        TPic picture;
        picture.LoadNamedStream(name, TBytes(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(n)));
        ASSERT_EQ(picture.GetWidth(), 320) << n;
        ASSERT_EQ(picture.IndexMap().Height(), 200) << n;
    }
    for (std::size_t i = 0; i < file.size(); i += 97) {
        TBytes flipped = file;
        flipped[i] ^= 0xFF;
        TPic picture;
        picture.LoadNamedStream(name, flipped);
        ASSERT_EQ(picture.GetHeight(), 200) << i;
    }
}

inline std::filesystem::path SampleFile(const std::string& folder, const std::string& name)
{
    return SamplesDir() / folder / name;
}

inline TByteMap MapOf(int width, int height, std::uint8_t (*pixel)(int x, int y))
{
    TByteMap map(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) map.SetValue(x, y, pixel(x, y));
    return map;
}

// The file a fresh writer makes of map, keeping a map it can show as it is when asked.
template <class TPic>
TBytes WrittenBy(const TByteMap& map, bool keepShowableMap = false)
{
    TPic writer;
    writer.IndexMap() = map;
    writer.SetKeepShowableMap(keepShowableMap);
    TBytes file;
    writer.SaveToStream(file);
    return file;
}

// moved shows every second-frame colour of shown one pixel further right, black entering at column 0.
inline void ExpectSecondFrameOneRight(const TByteMap& shown, const TByteMap& moved)
{
    for (int y = 0; y < shown.Height(); ++y)
        for (int x = 0; x < shown.Width(); ++x) {
            const std::uint8_t second = x > 0 ? shown.Value(x - 1, y) & 15 : 0;
            ASSERT_EQ(moved.Value(x, y), (shown.Value(x, y) & 0xF0) | second) << x << "," << y;
        }
}

// The registry holds exactly these (extension, description) rows of the class, in this order.
inline void ExpectRegistered(const TPictureRegistry& registry, const std::string& className,
                             const std::vector<std::pair<std::string, std::string>>& rows)
{
    ASSERT_EQ(registry.Formats().size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(registry.Formats()[i].extension, rows[i].first);
        EXPECT_EQ(registry.Formats()[i].description, rows[i].second);
        EXPECT_EQ(registry.Formats()[i].className, className);
    }
}

struct TGoldenPixel {
    int x, y;
    std::uint8_t first, second;  // C64 colours of the two frames
};

// A real file loads by name, fully, and shows the pixels read off its bytes by hand (both pixels
// of each pair).
template <class TPic>
void ExpectGoldenSample(const std::string& folder, const std::string& name, const std::vector<TGoldenPixel>& pixels)
{
    const auto path = SampleFile(folder, name);
    if (!std::filesystem::exists(path)) GTEST_SKIP() << "samples not present";
    TPic picture;
    picture.LoadFromFile(path);
    EXPECT_EQ(picture.LoadStatus(), TLoadStatus::Ok) << name;
    EXPECT_EQ(std::string(picture.ClassName()), TPic::kClassName);
    EXPECT_EQ(picture.GetWidth(), 320);
    EXPECT_EQ(picture.GetHeight(), 200);
    for (const TGoldenPixel& p : pixels) {
        EXPECT_EQ(picture.IndexMap().Value(p.x, p.y), MixOfColours(p.first, p.second)) << name << " " << p.x << "," << p.y;
        EXPECT_EQ(picture.IndexMap().Value(p.x + 1, p.y), MixOfColours(p.first, p.second)) << name;
    }
    ExpectDrawnThroughMixTable(picture);
}

}  // namespace velkar::test
