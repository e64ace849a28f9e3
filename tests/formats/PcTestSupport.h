#pragma once

#include "core/FileIo.h"
#include "core/TBitmap32.h"
#include "formats/pc/PcPicture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace velkar::test {

namespace colours {
constexpr TColour32 kRed = 0xFFFF0000u;
constexpr TColour32 kGreen = 0xFF00FF00u;
constexpr TColour32 kBlue = 0xFF0000FFu;
constexpr TColour32 kWhite = 0xFFFFFFFFu;
constexpr TColour32 kBlack = 0xFF000000u;
}  // namespace colours

// The message a decoder raises for the bytes ("no error" when it raises none).
template <class TDecode>
std::string DecodeError(TDecode decode, std::span<const std::uint8_t> bytes)
{
    try {
        (void)decode(bytes);
    } catch (const std::exception& error) {
        return error.what();
    }
    return "no error";
}

// A small picture whose every pixel differs from its neighbours: red grows along x, green along y.
inline TBitmap32 MakeGradient(int width, int height)
{
    TBitmap32 picture(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.SetPixel(x, y, Colour32(static_cast<std::uint8_t>(x * 37 + 5), static_cast<std::uint8_t>(y * 51 + 9),
                                            static_cast<std::uint8_t>((x + y) * 23 + 1)));
    return picture;
}

// A picture of exactly count colours (count <= 256), in runs of eight pixels.
inline TBitmap32 MakeFewColours(int width, int height, int count)
{
    TBitmap32 picture(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int i = (y * width + x) / 8 % count;
            picture.SetPixel(x, y, Colour32(static_cast<std::uint8_t>(i * 7), static_cast<std::uint8_t>(255 - i),
                                            static_cast<std::uint8_t>(i * 13 % 256)));
        }
    return picture;
}

// Binary PPM (P6, maxval 255) of a picture: the source the external tools convert from.
inline std::vector<std::uint8_t> EncodeTestPpm(const TBitmap32& picture)
{
    const std::string header = "P6\n" + std::to_string(picture.Width()) + " " + std::to_string(picture.Height()) + "\n255\n";
    std::vector<std::uint8_t> out(header.begin(), header.end());
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x) {
            const TColour32 c = picture.Pixel(x, y);
            out.insert(out.end(), {RedOf(c), GreenOf(c), BlueOf(c)});
        }
    return out;
}

inline bool HasTool(const std::string& name)
{
    return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

inline void RunTool(const std::string& command)
{
    ASSERT_EQ(std::system((command + " >/dev/null 2>&1").c_str()), 0) << command;
}

inline std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& file) { return ReadWholeFile(file); }

inline int MaxChannelDifference(TColour32 a, TColour32 b)
{
    return std::max({std::abs(RedOf(a) - RedOf(b)), std::abs(GreenOf(a) - GreenOf(b)), std::abs(BlueOf(a) - BlueOf(b))});
}

// The largest channel difference between two pictures of one size (255 when the sizes differ).
inline int MaxDifference(const TBitmap32& a, const TBitmap32& b)
{
    if (a.Width() != b.Width() || a.Height() != b.Height()) return 255;
    int worst = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x) worst = std::max(worst, MaxChannelDifference(a.Pixel(x, y), b.Pixel(x, y)));
    return worst;
}

// Every pixel opaque (no uninitialised or transparent pixel left by a reader).
inline bool AllOpaque(const TBitmap32& picture)
{
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x)
            if (AlphaOf(picture.Pixel(x, y)) != 255) return false;
    return true;
}

// The byte of value at position i (0 = least significant); zero beyond its four bytes.
inline std::uint8_t ByteOfValue(std::uint32_t value, int i) { return i < 4 ? static_cast<std::uint8_t>(value >> (8 * i)) : 0; }

// Little- and big-endian byte writers for fixtures: value in the given number of bytes.
inline void PutLe(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i) out.push_back(ByteOfValue(value, i));
}

inline void PutBe(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i) out.push_back(ByteOfValue(value, i));
}

}  // namespace velkar::test
