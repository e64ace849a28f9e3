#include "formats/fli/TFliVariantPic.h"

#include "../FliTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace velkar {
namespace {

using test::TBytes;

// Where one variant keeps its parts, as file offsets.
struct TVariant {
    const char* name;
    std::size_t size;
    std::size_t colourRam, banks, bitmap;
    std::size_t background;  // first line's background (per-line table or the one byte); 0: none
    bool perLine;
};
constexpr TVariant kFliGraph{"a.flg", 17474, 258, 1282, 9474, 2, true};
constexpr TVariant kFliGraphLong{"a.flg", 17666, 258, 1282, 9474, 2, true};
constexpr TVariant kFliEditor{"a.fed", 17665, 258, 1282, 9474, 8, true};
constexpr TVariant kFlimatic{"a.flm", 17410, 2, 1026, 9218, 17281, false};

// Cell 41 (column 1, row 1), line 3: the four bit pairs 00 01 10 11 from left to right; the line
// (y = 11) has background 6, or the picture has background 6.
TBytes CellLineFile(const TVariant& variant)
{
    TBytes file(variant.size, 0);
    file[variant.banks + 3 * 1024 + 41] = 0x2E;
    file[variant.colourRam + 41] = 0xF5;  // only the low nibble counts
    file[variant.bitmap + 8 * 41 + 3] = 0b0001'1011;
    if (variant.perLine) {
        file[variant.background + 11] = 6;
        file[variant.background + 12] = 9;
    } else {
        file[variant.background] = 6;
    }
    return file;
}

void ExpectCellLine(const TByteMap& map, int y)
{
    const std::uint8_t expected[] = {6, 6, 2, 2, 14, 14, 5, 5};
    for (int x = 0; x < 8; ++x) EXPECT_EQ(map.Value(8 + x, y), expected[x]) << x;
}

// The backward packers' form of memory: every byte a literal, escapes as runs of one, the file read
// from its end so the bytes stand in reverse order.
TBytes BackwardPacked(const TBytes& memory, std::uint8_t escape)
{
    TBytes packed;
    for (auto it = memory.rbegin(); it != memory.rend(); ++it) {
        if (*it == escape)
            packed.insert(packed.end(), {escape, 1, escape});
        else
            packed.push_back(*it);
    }
    return TBytes(packed.rbegin(), packed.rend());
}

// Flimatic's packed form: the load address, the packed memory, the escape byte last.
TBytes PackedFlimatic(const TBytes& memory)
{
    TBytes file{0x00, 0x3C};
    const TBytes body = BackwardPacked(memory, 0x77);
    file.insert(file.end(), body.begin(), body.end());
    file.push_back(0x77);
    return file;
}

class TFliVariantPicTest : public test::TFliFormatTest {};

TEST_F(TFliVariantPicTest, RawLayoutsShowTheirCellsAndBackgrounds)
{
    for (const TVariant& variant : {kFliGraph, kFliGraphLong, kFliEditor, kFlimatic}) {
        SCOPED_TRACE(std::string(variant.name) + " " + std::to_string(variant.size));
        TFliVariantPic picture;
        picture.LoadNamedStream(variant.name, CellLineFile(variant));
        EXPECT_EQ(picture.LoadStatus(), TLoadStatus::Ok);
        ASSERT_EQ(picture.GetWidth(), 320);
        ASSERT_EQ(picture.GetHeight(), 200);
        ExpectCellLine(picture.IndexMap(), 11);
        EXPECT_EQ(picture.IndexMap().Value(100, 12), variant.perLine ? 9 : 6);  // the next line's background
        EXPECT_EQ(picture.IndexMap().Value(9, 10), variant.perLine ? 0 : 6);
        EXPECT_EQ(picture.Picture().Pixel(12, 11), ColourOfIndex(LoadDefaultPaletteTable(), 14));
    }
}

TEST_F(TFliVariantPicTest, FlipAndPackedFliGraphUnpackFromTheEnd)
{
    struct TPacked {
        const char* name;
        TVariant layout;
        std::size_t unpackedSize;
    };
    const TVariant flip{"a.fbi", 17218, 2, 1026, 9218, 0, false};
    for (const TPacked& packed : {TPacked{"a.fbi", flip, 17216}, TPacked{"a.flg", kFliGraph, 17472}}) {
        SCOPED_TRACE(packed.name);
        TVariant layout = packed.layout;
        layout.size = packed.unpackedSize + 2;
        TBytes memory = CellLineFile(layout);
        if (!layout.perLine) memory[layout.background] = 0;  // Flip stores no background
        const TBytes body = BackwardPacked(TBytes(memory.begin() + 2, memory.end()), 0x9B);
        TBytes file{0x00, 0x3C, 0x9B};
        file.insert(file.end(), body.begin(), body.end());
        TFliVariantPic picture;
        picture.LoadNamedStream(packed.name, file);
        EXPECT_EQ(picture.LoadStatus(), TLoadStatus::Ok);
        const TByteMap& map = picture.IndexMap();
        const std::uint8_t background = layout.perLine ? 6 : 0;
        const std::uint8_t expected[] = {background, background, 2, 2, 14, 14, 5, 5};
        for (int x = 0; x < 8; ++x) EXPECT_EQ(map.Value(8 + x, 11), expected[x]) << x;

        // Cut in front (the packers read from the end): the first bytes of the memory are lost, flagged.
        file.erase(file.begin() + 3, file.begin() + 40);
        picture.LoadNamedStream(packed.name, file);
        EXPECT_EQ(picture.LoadStatus(), TLoadStatus::Truncated);
        EXPECT_EQ(picture.IndexMap().Value(8, 11), 0);  // FLI Graph's line backgrounds come first
        for (int x = 2; x < 8; ++x) EXPECT_EQ(picture.IndexMap().Value(8 + x, 11), expected[x]) << x;
    }
}

TEST_F(TFliVariantPicTest, PackedFlimaticTakesItsEscapeAndBackgroundFromTheEnd)
{
    TBytes memory(17280, 0);
    memory[1024 + 3 * 1024 + 41] = 0x2E;
    memory[41] = 5;
    memory[9216 + 8 * 41 + 3] = 0b0001'1011;
    memory.back() = 6;  // the background
    TFliVariantPic picture;
    picture.LoadNamedStream("a.flm", PackedFlimatic(memory));
    EXPECT_EQ(picture.LoadStatus(), TLoadStatus::Ok);
    ExpectCellLine(picture.IndexMap(), 11);
}

TEST_F(TFliVariantPicTest, PackedFlimaticWithoutColourRamIsHires)
{
    TBytes memory(17280, 0);
    memory[1024 + 3 * 1024 + 41] = 0x2E;
    memory[9216 + 8 * 41 + 3] = 0b1000'0001;
    TFliVariantPic picture;
    picture.LoadNamedStream("a.flm", PackedFlimatic(memory));
    const std::uint8_t expected[] = {2, 14, 14, 14, 14, 14, 14, 2};
    for (int x = 0; x < 8; ++x) EXPECT_EQ(picture.IndexMap().Value(8 + x, 11), expected[x]) << x;

    // Flip has no hires form: the same memory stays multicolour.
    memory.resize(17216);
    TBytes flip{0x00, 0x3C, 0x77};
    const TBytes flipBody = BackwardPacked(memory, 0x77);
    flip.insert(flip.end(), flipBody.begin(), flipBody.end());
    picture.LoadNamedStream("a.fbi", flip);
    const std::uint8_t multicolour[] = {14, 14, 0, 0, 0, 0, 2, 2};
    for (int x = 0; x < 8; ++x) EXPECT_EQ(picture.IndexMap().Value(8 + x, 11), multicolour[x]) << x;
}

TEST_F(TFliVariantPicTest, EmcShowsLinesFourTo195)
{
    const TVariant emc{"a.emc", 17412, 16386, 2, 8194, 17411, false};
    TFliVariantPic picture;
    picture.LoadNamedStream(emc.name, CellLineFile(emc));
    EXPECT_EQ(picture.LoadStatus(), TLoadStatus::Ok);
    EXPECT_EQ(picture.GetWidth(), 320);
    EXPECT_EQ(picture.GetHeight(), 192);
    ExpectCellLine(picture.IndexMap(), 11 - 4);

    TBytes shortFile = CellLineFile(emc);
    shortFile.resize(12000);
    picture.LoadNamedStream(emc.name, shortFile);
    EXPECT_EQ(picture.LoadStatus(), TLoadStatus::Truncated);
    EXPECT_EQ(picture.GetHeight(), 192);
    EXPECT_EQ(picture.IndexMap().Value(12, 7), 14);
    EXPECT_EQ(picture.IndexMap().Value(8, 7), 0);  // the background byte was cut off
}

TEST_F(TFliVariantPicTest, UnknownNamesAndTinyFilesAreUnrecognised)
{
    TFliVariantPic picture;
    for (const auto& [name, size] : std::vector<std::pair<const char*, std::size_t>>{
             {"a.xyz", 17474}, {"a.fbi", 18}, {"a.flg", 4}, {"a.flm", 5}}) {
        picture.LoadNamedStream(name, TBytes(size, 0x11));
        EXPECT_EQ(picture.LoadStatus(), TLoadStatus::Unrecognised) << name;
        EXPECT_EQ(picture.GetWidth(), 320);
    }
}

TEST_F(TFliVariantPicTest, DamagedFilesNeverCrash)
{
    for (const TVariant& variant : {kFliGraph, kFliEditor, kFlimatic}) {
        TFliVariantPic picture;
        picture.SetFileExtension(std::string(variant.name).substr(1));
        test::ExpectRobustLoads(picture, CellLineFile(variant), 320, 200);
    }
}

}  // namespace
}  // namespace velkar
