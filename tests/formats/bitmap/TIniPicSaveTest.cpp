#include "../IniPicFixtures.h"
#include "TestSupport.h"
#include "core/EVelkarError.h"
#include "formats/bitmap/TIniPic.h"

#include <gtest/gtest.h>

namespace velkar {
namespace {

using test::KoalaBody;
using test::LoadNamed;
using test::SettingsWithFormats;
using test::TBytes;
using test::TScopedSettingsFile;

// A multicolour map that a C64 can show: per cell the background and up to three colours of its
// own, in pixel pairs.
TByteMap MulticolourMap(std::uint8_t background)
{
    TByteMap map(320, 200);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; x += 2) {
            const int cell = x / 8 + 40 * (y / 8);
            const int pick = (x / 2 + y + cell) % 4;
            const std::uint8_t colour =
                pick == 0 ? background : static_cast<std::uint8_t>((cell * 3 + pick * 5) % 16);
            map.SetValue(x, y, colour);
            map.SetValue(x + 1, y, colour);
        }
    return map;
}

TIniPic Writer(const TByteMap& map, std::uint8_t background, const std::string& extension)
{
    TIniPic writer;
    writer.IndexMap() = map;
    writer.SetBackgroundColour(background);
    writer.SetFileExtension(extension);
    return writer;
}

TEST(TIniPicSave, KoalaRoundTrip)
{
    const TScopedSettingsFile settings(SettingsWithFormats({KoalaBody()}));
    const TByteMap map = MulticolourMap(6);
    TBytes file;
    Writer(map, 6, ".KOA").SaveToStream(file);  // the extension's letter case does not matter
    ASSERT_EQ(file.size(), test::kKoalaSize);
    EXPECT_EQ(file[0], 0x00);
    EXPECT_EQ(file[1], 0x60);
    EXPECT_EQ(file[10002], 6);
    const TIniPic reread = LoadNamed("p.koa", file);
    EXPECT_EQ(reread.LoadStatus(), TLoadStatus::Ok);
    EXPECT_EQ(reread.IndexMap(), map);
}

TEST(TIniPicSave, TheSavedLoadAddressIsWrittenWhereOneIsGiven)
{
    std::string tolerant = test::KoalaBody(".kany");
    tolerant.replace(tolerant.find("LoadAdress=$6000"), 16, "LoadAdress=0\nSaveLoadAdress=$6000");
    const test::TScopedSettingsFile settings(test::SettingsWithFormats({tolerant, test::KoalaBody(".koa")}));
    for (const char* extension : {".kany", ".koa"}) {
        TIniPic writer;
        writer.SetFileExtension(extension);
        writer.IndexMap().SetSize(320, 200);
        writer.IndexMap().Clear(3);
        writer.SetBackgroundColour(0);
        test::TBytes file;
        writer.SaveToStream(file);
        ASSERT_EQ(file.size(), test::kKoalaSize) << extension;
        EXPECT_EQ(file[0], 0x00) << extension;
        EXPECT_EQ(file[1], 0x60) << extension;
        EXPECT_EQ(test::LoadNamed(std::string("again") + extension, file).IndexMap(), writer.IndexMap()) << extension;
    }
}

TEST(TIniPicSave, CellSlots)
{
    const TScopedSettingsFile settings(SettingsWithFormats({KoalaBody()}));
    TByteMap map(320, 200);
    map.Clear(9);
    // Cell 1, line 0: pairs 7, 9 (background), 2, 7; line 1: 4, then a fourth colour 5.
    const std::uint8_t line0[4] = {7, 9, 2, 7};
    const std::uint8_t line1[4] = {4, 5, 9, 9};
    for (int k = 0; k < 4; ++k) {
        map.SetValue(8 + 2 * k, 0, line0[k]);
        map.SetValue(8 + 2 * k, 1, line1[k]);
    }
    TBytes file;
    Writer(map, 9, ".koa").SaveToStream(file);
    // Cell 0 holds only the background: bitmap 0, video RAM 9 + 16 * 9, colour RAM 9.
    EXPECT_EQ(file[2], 0);
    EXPECT_EQ(file[8002], 0x99);
    EXPECT_EQ(file[9002], 9);
    // Cell 1: 7 takes the first slot (10), 2 the second (01), 4 the third (11); 5 shows as background.
    EXPECT_EQ(file[2 + 8], 0b10'00'01'10);
    EXPECT_EQ(file[2 + 9], 0b11'00'00'00);
    EXPECT_EQ(file[8003], 7 + 16 * 2);
    EXPECT_EQ(file[9003], 4);
}

TEST(TIniPicSave, FileLengthCutsAndLimits)
{
    const std::string shortKoala = "FileExt=.kshort\nLoadAdress=$6000\nFileLength=9500\nBitmap1=2\nVRam1=8002\n"
                                   "CRam=9002\nBRam1=10001\n";
    const std::string huge = "FileExt=.khuge\nLoadAdress=$6000\nFileLength=65538\nBitmap1=2\nVRam1=8002\n"
                             "CRam=9002\nBRam1=10001\n";
    const std::string largest = "FileExt=.kmax\nLoadAdress=$6000\nFileLength=65537\nBitmap1=2\nVRam1=8002\n"
                                "CRam=9002\nBRam1=65535\n";
    const TScopedSettingsFile settings(SettingsWithFormats({shortKoala, huge, largest}));
    const TByteMap map = MulticolourMap(0);
    TBytes file;
    Writer(map, 3, ".kshort").SaveToStream(file);
    ASSERT_EQ(file.size(), 9500u);  // colour RAM cut after 498 cells, no background
    EXPECT_EQ(file[1], 0x60);       // LoadAdressYes is true unless the section says otherwise

    Writer(map, 3, ".kmax").SaveToStream(file);
    ASSERT_EQ(file.size(), 65537u);
    EXPECT_EQ(file[65536], 3);
    EXPECT_THROW(Writer(map, 3, ".khuge").SaveToStream(file), EVelkarError);

    file.assign(5, 1);
    Writer(map, 3, ".none").SaveToStream(file);
    EXPECT_TRUE(file.empty());
}

TEST(TIniPicSave, EveryPartGoesWhereTheReaderLooks)
{
    struct THeaderCase {
        std::string header;
        std::size_t backgroundOffset;
    };
    // BRAm1 is 10009: the background lies at BRAm1 + 1 for the usual headers, and moves with the
    // data start by the reader's rules for the others.
    const THeaderCase cases[] = {
        {"LoadAdressYes=1", 10010},
        {"LoadAdressYes=0", 10010},
        {"LoadAdressYes=1\nHeaderLength=6", 10014},
        {"LoadAdressYes=0\nHeaderLength=3", 10013},
    };
    for (const THeaderCase& c : cases) {
        SCOPED_TRACE(c.header);
        const std::string body = "FileExt=.raw\nSaveable=1\nLoadAdress=$6000\nFileLength=10020\n" + c.header +
                                 "\nBitmap1Yes=1\nBitmap1=2\nVRam1Yes=1\nVRAm1=8002\nCRamYes=1\nCRAm=9002\n"
                                 "BRam1Yes=1\nBRAm1=10009\nPixels160=1\n";
        const TScopedSettingsFile settings(SettingsWithFormats({body}));
        const TByteMap map = MulticolourMap(11);
        TBytes file;
        Writer(map, 11, ".raw").SaveToStream(file);
        ASSERT_EQ(file.size(), 10020u);
        EXPECT_EQ(file[c.backgroundOffset], 11);
        EXPECT_EQ(LoadNamed("p.raw", file).IndexMap(), map);
    }
}

TEST(TIniPicSave, MalformedKeysRaiseTheConversionError)
{
    const std::string shortAddress = "FileExt=.a\nLoadAdress=$600\nFileLength=100\nBitmap1=2\nVRam1=2\nCRam=2\nBRam1=2\n";
    const std::string noColour = "FileExt=.b\nLoadAdress=$6000\nFileLength=100\nBitmap1=2\nVRam1=2\nBRam1=2\n";
    const TScopedSettingsFile settings(SettingsWithFormats({shortAddress, noColour}));
    TBytes file;
    EXPECT_THROW(Writer(TByteMap(320, 200), 0, ".a").SaveToStream(file), EConvertError);
    EXPECT_THROW(Writer(TByteMap(320, 200), 0, ".b").SaveToStream(file), EConvertError);
}

TEST(TIniPicSave, ASmallerMapCountsAsBlack)
{
    const TScopedSettingsFile settings(SettingsWithFormats({KoalaBody()}));
    TByteMap map(160, 200);
    map.Clear(5);
    TBytes file;
    Writer(map, 2, ".koa").SaveToStream(file);
    EXPECT_EQ(file[2], 0b10'10'10'10);  // black took the first slot
    EXPECT_EQ(file[8002], 0x20);        // black and the background in the unused second slot
}

}  // namespace
}  // namespace velkar
