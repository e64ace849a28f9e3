#include "../IniPicFixtures.h"
#include "TestSupport.h"
#include "core/EVelkarError.h"
#include "core/SettingsFormats.h"
#include "formats/HiresCells.h"
#include "formats/bitmap/TIniFormat.h"
#include "formats/bitmap/TIniPic.h"

#include <gtest/gtest.h>

#include <random>

namespace velkar {
namespace {

using test::LoadNamed;
using test::SettingsWithFormats;
using test::TBytes;
using test::TScopedSettingsFile;

// Doodle's layout, with the video RAM before the bitmap: a misplaced part cannot pass.
const std::string kDoodleBody =
    "FileExt=.dd\nName=Doodle\nSaveable=1\nLoadAdressYes=1\nLoadAdress=0\nSaveLoadAdress=$5C00\nFileLengthYes=1\n"
    "FileLength=9218\nBitmap1Yes=1\nBitmap1=1026\nVRam1Yes=1\nVRAm1=2\nPixels320=1\n";
// A bitmap alone, every cell colour 5 on black.
const std::string kMonoBody =
    "FileExt=.hpi\nName=Mono\nSaveable=1\nLoadAdressYes=1\nLoadAdress=0\nSaveLoadAdress=$2000\nFileLengthYes=1\n"
    "FileLength=8002\nBitmap1Yes=1\nBitmap1=2\nPixels320=1\nVRamValue=$50\n";

// Two colours of the sixteen in every cell, picked at random, in random pixels.
TByteMap HiresMap(std::uint32_t seed)
{
    std::mt19937 random(seed);
    std::vector<std::array<std::uint8_t, 2>> cells(1000);
    for (auto& cell : cells) cell = {static_cast<std::uint8_t>(random() % 16), static_cast<std::uint8_t>(random() % 16)};
    TByteMap map(320, 200);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) map.SetValue(x, y, cells[static_cast<std::size_t>(x / 8 + 40 * (y / 8))][random() % 2]);
    return map;
}

TBytes Written(const TByteMap& map, const std::string& extension)
{
    TIniPic writer;
    writer.IndexMap() = map;
    writer.SetFileExtension(extension);
    TBytes file;
    writer.SaveToStream(file);
    return file;
}

TEST(TIniPicHiresSave, EveryShippedHiresFormatReadsBackTheMap)
{
    const TScopedSettingsFile settings(test::ReadTextFile(test::ShippedSettingsFile()));
    const TIniFile ini(test::ShippedSettingsFile());
    int saved = 0;
    for (const TSettingsFormatRow& row : ReadSettingsFormatRows(ini)) {
        if (!ini.ReadBool(IniFormatSectionName(row.number), "Saveable", false) || !IsHiresIniFormat(ini, row.number)) continue;
        SCOPED_TRACE(row.fileExt);
        const TIniWriteFormat layout = ReadIniWriteFormat(ini, row.number);
        TByteMap map = HiresMap(static_cast<std::uint32_t>(row.number));
        // A layout without video RAM shows its fixed two colours only.
        if (!layout.videoYes)
            for (int y = 0; y < 200; ++y)
                for (int x = 0; x < 320; ++x)
                    map.SetValue(x, y, map.Value(x, y) % 2 == 0 ? layout.fixedVideo & 15 : layout.fixedVideo >> 4);
        const TBytes file = Written(map, row.fileExt);
        ASSERT_EQ(static_cast<std::int64_t>(file.size()), layout.fileLength);
        EXPECT_EQ(file[0], layout.loadAddressLow);
        EXPECT_EQ(file[1], layout.loadAddressHigh);
        EXPECT_NE(layout.loadAddressHigh, 0) << "a hires layout without the load address to save with";
        const TIniPic back = LoadNamed("again" + row.fileExt, file);
        EXPECT_EQ(back.LoadStatus(), TLoadStatus::Ok);
        EXPECT_TRUE(back.ReadAsFileExt().empty());
        EXPECT_EQ(back.IndexMap(), map);
        ++saved;
    }
    EXPECT_GE(saved, 5) << "Art Studio, Hires bitmap, Doodle, Interpaint, Hi-Eddi";
}

TEST(TIniPicHiresSave, BitmapAndVideoGoWhereTheReaderLooks)
{
    const TScopedSettingsFile settings(SettingsWithFormats({kDoodleBody}));
    TByteMap map(320, 200);
    map.Clear(7);
    // Cell 0: colour 2 first (clear bits), then 9 (set bits) in the top line's right half; cell 1
    // plain colour 5.
    for (int x = 0; x < 8; ++x) map.SetValue(x, 0, x < 4 ? 2 : 9);
    for (int y = 1; y < 8; ++y)
        for (int x = 0; x < 8; ++x) map.SetValue(x, y, 2);
    for (int y = 0; y < 8; ++y)
        for (int x = 8; x < 16; ++x) map.SetValue(x, y, 5);
    const TBytes file = Written(map, ".DD");  // the extension's letter case does not matter
    ASSERT_EQ(file.size(), 9218u);
    EXPECT_EQ(file[0], 0x00);
    EXPECT_EQ(file[1], 0x5C);
    EXPECT_EQ(file[2], 0x92);  // video RAM at offset 2: set bits 9, clear bits 2
    EXPECT_EQ(file[3], 0x55);  // a cell of one colour holds it in both nibbles
    EXPECT_EQ(file[1026], 0x0F);  // bitmap at 1026: the top line's right half set
    EXPECT_EQ(file[1027], 0x00);
    EXPECT_EQ(file[1026 + 8], 0x00);
    EXPECT_EQ(LoadNamed("p.dd", file).IndexMap(), map);
}

TEST(TIniPicHiresSave, AThirdColourTakesTheNearerOfTheCellsTwo)
{
    // The test palette orders colours by index: 3 lies nearer to 0, 8 nearer to 10.
    const TScopedSettingsFile settings(SettingsWithFormats({kDoodleBody}));
    TByteMap map(320, 200);
    const std::uint8_t line[8] = {0, 10, 3, 8, 0, 0, 10, 10};
    for (int x = 0; x < 8; ++x) map.SetValue(x, 0, line[x]);
    const TBytes file = Written(map, ".dd");
    EXPECT_EQ(file[2], 0xA0);
    EXPECT_EQ(file[1026], 0b0101'0011);
    EXPECT_FALSE(IsHiresMap(map));
}

TEST(TIniPicHiresSave, ALayoutWithoutVideoRamShowsItsFixedPair)
{
    const TScopedSettingsFile settings(SettingsWithFormats({kMonoBody}));
    TByteMap map(320, 200);
    map.Clear(0);
    const std::uint8_t line[4] = {5, 0, 4, 2};  // 4 is nearer to 5, 2 to black (0)
    for (int x = 0; x < 4; ++x) map.SetValue(x, 0, line[x]);
    const TBytes file = Written(map, ".hpi");
    ASSERT_EQ(file.size(), 8002u);
    EXPECT_EQ(file[1], 0x20);
    EXPECT_EQ(file[2], 0b1010'0000);
    TByteMap shown = map;
    shown.SetValue(2, 0, 5);
    shown.SetValue(3, 0, 0);
    EXPECT_EQ(LoadNamed("p.hpi", file).IndexMap(), shown);
    EXPECT_TRUE(IsHiresMap(shown, 0x50));
    EXPECT_FALSE(IsHiresMap(shown, 0x10));
    EXPECT_TRUE(IsHiresMap(shown));
    EXPECT_FALSE(IsHiresMap(map));
}

TEST(TIniPicHiresSave, ASmallerMapIsPutTopLeftOnBlack)
{
    const TScopedSettingsFile settings(SettingsWithFormats({kDoodleBody}));
    TByteMap map(12, 9);
    map.Clear(6);
    const TByteMap back = LoadNamed("p.dd", Written(map, ".dd")).IndexMap();
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) ASSERT_EQ(back.Value(x, y), x < 12 && y < 9 ? 6 : 0) << x << "," << y;
}

TEST(TIniPicHiresSave, TheHeaderMovesThePartsAsTheReaderReadsThem)
{
    for (const char* header : {"LoadAdressYes=1", "LoadAdressYes=0", "LoadAdressYes=1\nHeaderLength=6",
                               "LoadAdressYes=0\nHeaderLength=3"}) {
        SCOPED_TRACE(header);
        const std::string body = std::string("FileExt=.raw\nSaveable=1\nLoadAdress=$2000\nFileLength=9010\n") + header +
                                 "\nBitmap1Yes=1\nBitmap1=2\nVRam1Yes=1\nVRAm1=8002\nPixels320=1\n";
        const TScopedSettingsFile settings(SettingsWithFormats({body}));
        const TByteMap map = HiresMap(5);
        const TBytes file = Written(map, ".raw");
        ASSERT_EQ(file.size(), 9010u);
        EXPECT_EQ(LoadNamed("p.raw", file).IndexMap(), map);
    }
}

TEST(TIniPicHiresSave, FileLengthCutsAndLimits)
{
    const std::string cut = "FileExt=.cut\nLoadAdress=$2000\nFileLength=8500\nBitmap1=2\nVRam1Yes=1\nVRAm1=8002\nPixels320=1\n";
    const std::string huge = "FileExt=.huge\nLoadAdress=$2000\nFileLength=65538\nBitmap1=2\nVRam1Yes=1\nVRAm1=8002\nPixels320=1\n";
    const TScopedSettingsFile settings(SettingsWithFormats({cut, huge}));
    const TBytes file = Written(HiresMap(2), ".cut");
    ASSERT_EQ(file.size(), 8500u);  // the video RAM cut after 498 cells
    EXPECT_EQ(file[1], 0x20);
    EXPECT_THROW(Written(HiresMap(2), ".huge"), EVelkarError);
}

TEST(TIniPicHiresSave, KeysOfTheHiresLayout)
{
    // No colour RAM or background is needed; the bitmap and, with VRam1Yes, the video RAM are.
    const std::string noBitmap = "FileExt=.a\nLoadAdress=$2000\nFileLength=9002\nVRam1Yes=1\nVRAm1=8002\nPixels320=1\n";
    const std::string noVideo = "FileExt=.b\nLoadAdress=$2000\nFileLength=9002\nBitmap1=2\nVRam1Yes=1\nPixels320=1\n";
    const std::string plain = "FileExt=.c\nLoadAdress=$2000\nFileLength=9002\nBitmap1=2\nVRam1Yes=1\nVRAm1=8002\nPixels320=1\n";
    const TScopedSettingsFile settings(SettingsWithFormats({noBitmap, noVideo, plain}));
    EXPECT_THROW(Written(TByteMap(320, 200), ".a"), EConvertError);
    EXPECT_THROW(Written(TByteMap(320, 200), ".b"), EConvertError);
    EXPECT_EQ(Written(HiresMap(1), ".c").size(), 9002u);
    const TIniFile ini(SettingsFilePath());
    EXPECT_TRUE(IsHiresIniFormat(ini, 3));
}

TEST(TIniPicHiresSave, OnlySingleBitmapsOf320PixelsAreHiresLayouts)
{
    const TScopedSettingsFile settings(SettingsWithFormats({
        "FileExt=.a\nPixels320=1\n",
        "FileExt=.b\nPixels320=1\nPixels160=1\n",
        "FileExt=.c\nPixelsVarYes=1\nPixelsX=320\nPixelsY=96\n",
        "FileExt=.d\nPixels320=1\nBitmap2Yes=1\n",
        "FileExt=.e\n",
    }));
    const TIniFile ini(SettingsFilePath());
    const bool expected[] = {true, false, true, false, false};
    for (int n = 1; n <= 5; ++n) EXPECT_EQ(IsHiresIniFormat(ini, n), expected[n - 1]) << n;
}

}  // namespace
}  // namespace velkar
