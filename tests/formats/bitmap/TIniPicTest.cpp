#include "../IniPicFixtures.h"
#include "TestSupport.h"
#include "core/EVelkarError.h"
#include "core/TPictureRegistry.h"
#include "formats/RegisterBuiltInFormats.h"
#include "formats/bitmap/TIniPic.h"

#include <gtest/gtest.h>

namespace velkar {
namespace {

using test::KoalaBody;
using test::LoadNamed;
using test::SettingsWithFormats;
using test::TBytes;
using test::TScopedSettingsFile;

// A single-bitmap multicolour layout with every part at its own place; the header keys vary.
std::string PartsBody(const std::string& header)
{
    return "FileExt=.tst\n" + header +
           "\nBitmap1Yes=1\nBitmap1=20\nVRam1Yes=1\nVRAm1=40\nCRamYes=1\nCRAm=60\nBRam1Yes=1\nBRAm1=80\n"
           "Pixels160=1\n";
}

// Long enough for the whole bitmap, which overlaps the other parts.
constexpr std::size_t kPartsFileSize = 8100;

// Where the reader finds each part of the PartsBody layout, as a file offset.
struct TPositionCase {
    const char* name;
    std::string header;
    std::size_t bitmap, video, colour, background;
};

class TIniPicPositions : public testing::TestWithParam<TPositionCase> {};

// Pixel pair 0 of line 0 shows the part its two bits select: 10 the video RAM's low nibble, 01
// its high nibble, 11 the colour RAM, 00 the background.
TEST_P(TIniPicPositions, EachPartIsReadAtItsOffset)
{
    const TPositionCase& c = GetParam();
    const TScopedSettingsFile settings(SettingsWithFormats({PartsBody(c.header)}));
    TBytes file(kPartsFileSize, 0);
    file[c.bitmap] = 0b10'01'11'00;
    file[c.video] = 0x57;
    file[c.colour] = 0xF3;  // only the low nibble counts
    file[c.background] = 0x2A;
    const TIniPic picture = LoadNamed("p.tst", file);
    ASSERT_EQ(picture.LoadStatus(), TLoadStatus::Ok);
    const TByteMap& map = picture.IndexMap();
    EXPECT_EQ(map.Value(0, 0), 7);
    EXPECT_EQ(map.Value(1, 0), 7);
    EXPECT_EQ(map.Value(2, 0), 5);
    EXPECT_EQ(map.Value(4, 0), 3);
    EXPECT_EQ(map.Value(6, 0), 10);
    EXPECT_EQ(picture.Picture().Pixel(4, 0), test::TestPaletteColour(3));
}

INSTANTIATE_TEST_SUITE_P(
    Headers, TIniPicPositions,
    testing::Values(
        TPositionCase{"LoadAddress", "LoadAdressYes=1\nLoadAdress=0", 20, 40, 60, 81},
        TPositionCase{"NoLoadAddress", "", 18, 38, 58, 81},
        // The data start right after the header; the background shifts with them in its own way.
        TPositionCase{"HeaderLength5WithLoadAddress", "LoadAdressYes=1\nLoadAdress=0\nHeaderLength=5", 23, 43, 63, 84},
        TPositionCase{"HeaderLength5", "HeaderLength=5", 23, 43, 63, 86},
        // Only the low byte of HeaderLength counts: 258 is a header of two bytes.
        TPositionCase{"HeaderLength258", "HeaderLength=258", 20, 40, 60, 83}),
    [](const testing::TestParamInfo<TPositionCase>& info) { return info.param.name; });

// The two-bitmap layout: screen banks, colour RAM and line backgrounds count from other offsets.
std::string TwoBitmapBody(const std::string& header, const std::string& extra = "")
{
    return "FileExt=.two\n" + header +
           "\nBitmap1Yes=1\nBitmap1=2\nBitmap2Yes=1\nBitmap2=8002\nVRam1Yes=1\nVRAm1=16002\nVRam2Yes=1\n"
           "VRAm2=24194\nCRamYes=1\nCRAm=32386\nBRam1Yes=1\nBRAm1=33386\nPixels160=1\n" +
           extra;
}

struct TTwoBitmapCase {
    const char* name;
    std::string header;
    std::int64_t shift;  // file offset minus key value of the single-bitmap parts
    std::int64_t bankShift, colourShift, backgroundShift;
};

class TIniPicTwoBitmapPositions : public testing::TestWithParam<TTwoBitmapCase> {};

TEST_P(TIniPicTwoBitmapPositions, BanksColourAndLineBackgrounds)
{
    const TTwoBitmapCase& c = GetParam();
    const TScopedSettingsFile settings(SettingsWithFormats({TwoBitmapBody(c.header)}));
    TBytes file(34000, 0);
    auto at = [&](std::int64_t key, std::int64_t shift) -> std::uint8_t& {
        return file[static_cast<std::size_t>(key + shift)];
    };
    // Line 9 is line 1 of cell row 1: bank 1, cell 40.
    const int y = 9;
    at(2 + 8 * 40 + 1, c.shift) = 0b10'00'11'00;      // frame 1: low nibble, bg, colour RAM, bg
    at(8002 + 8 * 40 + 1, c.shift) = 0b01'01'01'00;   // frame 2: high nibble, high nibble, high nibble, bg
    at(16002 + 1 * 1024 + 40, c.bankShift) = 0x02;     // frame 1 bank 1: low nibble red
    at(24194 + 1 * 1024 + 40, c.bankShift) = 0x70;     // frame 2 bank 1: high nibble yellow
    at(32386 + 40, c.colourShift) = 0x05;              // green
    at(33386 + y, c.backgroundShift) = 0x06;           // blue
    const TIniPic picture = LoadNamed("p.two", file);
    ASSERT_TRUE(picture.HoldsMixedColours());
    const TByteMap& map = picture.IndexMap();
    const auto mixed = [](int first, int second) { return 16 * C64ToLuma[first] + C64ToLuma[second]; };
    EXPECT_EQ(map.Value(0, y), mixed(2, 7));
    EXPECT_EQ(map.Value(1, y), mixed(2, 7));
    EXPECT_EQ(map.Value(2, y), mixed(6, 7));
    EXPECT_EQ(map.Value(4, y), mixed(5, 7));
    EXPECT_EQ(map.Value(6, y), mixed(6, 6));
    EXPECT_EQ(picture.Picture().Pixel(4, y), BuildMixTable()[static_cast<std::size_t>(mixed(5, 7))]);
}

INSTANTIATE_TEST_SUITE_P(
    Headers, TIniPicTwoBitmapPositions,
    testing::Values(TTwoBitmapCase{"LoadAddress", "LoadAdressYes=1\nLoadAdress=0", 0, 1, 1, 2},
                    TTwoBitmapCase{"NoLoadAddress", "", -2, -1, -1, 0}),
    [](const testing::TestParamInfo<TTwoBitmapCase>& info) { return info.param.name; });

TEST(TIniPic, TwoBitmapLineBackgroundsOneByteAndOneColour)
{
    // Without a load address: background of line y at BRAm1 + y, from FromLine on at BRAm2 + y - FromLine;
    // OneByte: BRAm1 for all lines; OneCRam: the byte at CRAm - 2 for every cell.
    const std::string lines = "BRam2Yes=1\nBRAm2=33600\nFromLine=100\n";
    TBytes file(34000, 0);
    file[33386 + 99] = 0x04;
    file[33600 + 0] = 0x08;
    file[32386 - 2] = 0x0D;
    file[32386 - 1] = 0x01;
    file[2 - 2] = 0xC0;  // frame 1, pixel pair 0 of line 0: colour RAM
    {
        const TScopedSettingsFile settings(SettingsWithFormats({TwoBitmapBody("", lines)}));
        const TIniPic picture = LoadNamed("p.two", file);
        EXPECT_EQ(picture.IndexMap().Value(0, 99), 16 * C64ToLuma[4] + C64ToLuma[4]);
        EXPECT_EQ(picture.IndexMap().Value(0, 100), 16 * C64ToLuma[8] + C64ToLuma[8]);
        EXPECT_EQ(picture.IndexMap().Value(0, 0), 16 * C64ToLuma[1] + C64ToLuma[0]);
    }
    {
        const TScopedSettingsFile settings(SettingsWithFormats({TwoBitmapBody("", lines + "OneByte=1\nOneCRam=1\n")}));
        file[33386] = 0x0E;
        const TIniPic picture = LoadNamed("p.two", file);
        EXPECT_EQ(picture.IndexMap().Value(0, 150), 16 * C64ToLuma[14] + C64ToLuma[14]);
        EXPECT_EQ(picture.IndexMap().Value(0, 0), 16 * C64ToLuma[13] + C64ToLuma[14]);
    }
}

TEST(TIniPic, TwoBitmapsAtAnotherWidthReadAPairAtEveryPixel)
{
    // PixelsX 8: every x reads the pair x, x + 1 and writes pixels x and x + 1.
    const TScopedSettingsFile settings(SettingsWithFormats(
        {"FileExt=.tw8\nBitmap1Yes=1\nBitmap1=2\nBitmap2Yes=1\nBitmap2=100\nVRam1Yes=1\nVRAm1=201\nVRam2Yes=1\n"
         "VRAm2=301\nBRam1Yes=1\nBRAm1=400\nPixelsVarYes=1\nPixelsX=8\nPixelsY=8\n"}));
    TBytes file(9000, 0);
    file[0] = 0b0000'0001;  // frame 1: only pixel 7 set
    file[200] = 0x52;       // frame 1, bank 0, cell 0: high nibble green, low nibble red
    file[400] = 0x06;       // background of line 0: blue
    const TIniPic picture = LoadNamed("p.tw8", file);
    ASSERT_EQ(picture.IndexMap().Width(), 8);
    const auto mixed = [](int first, int second) { return 16 * C64ToLuma[first] + C64ToLuma[second]; };
    EXPECT_EQ(picture.IndexMap().Value(5, 0), mixed(6, 6));  // pair 0, 0: background
    EXPECT_EQ(picture.IndexMap().Value(6, 0), mixed(5, 6));  // pair 0, 1: high nibble
    EXPECT_EQ(picture.IndexMap().Value(7, 0), mixed(2, 6));  // pair 1, 0 (pixel 8 is 0): low nibble
}

TEST(TIniPic, TwoBitmapPictureIsShownThroughTheMixedColourTable)
{
    const TScopedSettingsFile settings(SettingsWithFormats({TwoBitmapBody(""), KoalaBody()}));
    const TIniPic interlaced = LoadNamed("p.two", TBytes(34000, 0));
    const TIniPicView mixed = IniPicView(interlaced);
    EXPECT_FALSE(mixed.paletteMapped);
    EXPECT_EQ(mixed.colourCount, 136);
    EXPECT_EQ(mixed.pictureMode, 3);
    EXPECT_EQ(IniPicViewColours(mixed, LoadDefaultPaletteTable()), BuildMixTable());

    const TIniPic single = LoadNamed("p.koa", test::KoalaFile());
    const TIniPicView plain = IniPicView(single);
    EXPECT_TRUE(plain.paletteMapped);
    EXPECT_EQ(plain.colourCount, 4);
    EXPECT_EQ(plain.pictureMode, 0);
    EXPECT_EQ(IniPicViewColours(plain, LoadDefaultPaletteTable())[3], test::TestPaletteColour(3));
}

// A hires picture without a load address or colours: bit 1 shows black (the video RAM's high
// nibble is 0), bit 0 white (the background stands in for the low nibble), so the first cell row's
// pixels spell out the unpacked bytes 0..319.
std::string PackedBody(const std::string& packing)
{
    return "FileExt=.pck\nBitmap1Yes=1\nBitmap1=2\nPixels320=1\n" + packing;
}

TBytes UnpackedBytes(const TIniPic& picture, std::size_t count)
{
    TBytes bytes;
    for (std::size_t k = 0; k < count; ++k) {
        const int cell = static_cast<int>(k / 8);
        const int line = static_cast<int>(k % 8);
        std::uint8_t byte = 0;
        for (int bit = 0; bit < 8; ++bit)
            byte = static_cast<std::uint8_t>((byte << 1) | (picture.IndexMap().Value(8 * cell + bit, line) == 0));
        bytes.push_back(byte);
    }
    return bytes;
}

struct TPackCase {
    const char* name;
    std::string packing;
    TBytes file;
    TBytes unpacked;
};

class TIniPicPacking : public testing::TestWithParam<TPackCase> {};

TEST_P(TIniPicPacking, Unpacks)
{
    const TPackCase& c = GetParam();
    const TScopedSettingsFile settings(SettingsWithFormats({PackedBody(c.packing)}));
    const TIniPic picture = LoadNamed("p.pck", c.file);
    EXPECT_EQ(UnpackedBytes(picture, c.unpacked.size()), c.unpacked);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, TIniPicPacking,
    testing::Values(
        TPackCase{"ValueThenCount", "Packd=1\nIfPackByte=1\nPackByte=$FE", {0x11, 0xFE, 0x22, 0x03, 0x33},
                  {0x11, 0x22, 0x22, 0x22, 0x33, 0x00}},
        TPackCase{"CountZeroWritesNothing", "Packd=1\nIfPackByte=1\nPackByte=$FE", {0x11, 0xFE, 0x22, 0x00, 0x33},
                  {0x11, 0x33, 0x00}},
        TPackCase{"CountThenValue", "Packd=1\nPackByteFirst=1\nIfPackByte=1\nPackByte=$FE",
                  {0x11, 0xFE, 0x03, 0x22, 0x33}, {0x11, 0x22, 0x22, 0x22, 0x33, 0x00}},
        // Without IfPackByte the escape byte is 0.
        TPackCase{"EscapeZero", "Packd=1", {0x00, 0x44, 0x02, 0x55}, {0x44, 0x44, 0x55, 0x00}},
        // A run cut short by the end of the file reads its missing bytes as 0.
        TPackCase{"RunAtTheEnd", "Packd=1\nIfPackByte=1\nPackByte=$FE", {0x11, 0xFE, 0x22}, {0x11, 0x00}},
        // The marker at position 1 equals CheckPackByte: not packed, even though Packd is set.
        TPackCase{"PackIfMarkerSaysUnpacked", "Packd=1\nIfPackByte=1\nPackByte=$FE\nPackIf=1\nPackByteNum=1\nCheckPackByte=$11",
                  {0x11, 0xFE, 0x22, 0x03}, {0x11, 0xFE, 0x22, 0x03}},
        TPackCase{"PackIfMarkerSaysPacked", "IfPackByte=1\nPackByte=$FE\nPackIf=1\nPackByteNum=1\nCheckPackByte=$99",
                  {0x11, 0xFE, 0x22, 0x03}, {0x11, 0x22, 0x22, 0x22}},
        // Both escape keys: the escape byte is read from the file (position 2 holds $EE).
        TPackCase{"EscapeFromTheFile", "Packd=1\nIfPackByte=1\nPackByte=$FE\nIfPackOffset=1\nPackOffset=2",
                  {0x11, 0xEE, 0x07, 0x02, 0xFE}, {0x11, 0x07, 0x07, 0xFE}}),
    [](const testing::TestParamInfo<TPackCase>& info) { return info.param.name; });

TEST(TIniPic, LengthAndLoadAddressChecks)
{
    const TScopedSettingsFile settings(SettingsWithFormats({KoalaBody()}));
    TBytes file = test::KoalaFile();
    file[2] = 0xFF;  // pixels 0..7 of line 0 show the colour RAM
    file[9002] = 0x07;
    EXPECT_EQ(LoadNamed("p.koa", file).IndexMap().Value(0, 0), 7);

    TBytes longer = file;
    longer.push_back(0);
    const TIniPic tooLong = LoadNamed("p.koa", longer);
    EXPECT_EQ(tooLong.LoadStatus(), TLoadStatus::Unrecognised);
    EXPECT_EQ(tooLong.IndexMap().Width(), 320);
    EXPECT_EQ(tooLong.IndexMap().Value(0, 0), 0);
    EXPECT_EQ(tooLong.Picture().Pixel(0, 0), kOpaqueBlack);

    TBytes otherAddress = file;
    otherAddress[1] = 0x40;
    EXPECT_EQ(LoadNamed("p.koa", otherAddress).LoadStatus(), TLoadStatus::Unrecognised);
}

TEST(TIniPic, LoadAddressZeroAcceptsAnyButSkipsTwoBytes)
{
    const TScopedSettingsFile settings(SettingsWithFormats({PartsBody("LoadAdressYes=1\nLoadAdress=0")}));
    TBytes file(kPartsFileSize, 0);
    file[0] = 0x34;
    file[1] = 0x12;
    file[20] = 0xC0;
    file[60] = 0x09;
    const TIniPic picture = LoadNamed("p.tst", file);
    EXPECT_EQ(picture.LoadStatus(), TLoadStatus::Ok);
    EXPECT_EQ(picture.IndexMap().Value(0, 0), 9);
}

// A tolerant Koala description: any load address, a further length, a load address for saving.
std::string TolerantKoalaBody(const std::string& fileExt)
{
    std::string body = KoalaBody(fileExt);
    const std::string strict = "LoadAdress=$6000\n";
    body.replace(body.find(strict), strict.size(), "LoadAdress=0\nSaveLoadAdress=$6000\nFileLengths=10006, 10002\n");
    return body;
}

TEST(TIniPic, FurtherLengthsAndAnyLoadAddressReadAsTheCanonicalFile)
{
    const TScopedSettingsFile settings(SettingsWithFormats({TolerantKoalaBody(".koa")}));
    TBytes canonical = test::KoalaFile();
    canonical[2] = 0b11'10'01'00;
    canonical[8002] = 0x2A;
    canonical[9002] = 0x07;
    canonical[10002] = 0x06;
    const TIniPic expected = LoadNamed("p.koa", canonical);
    ASSERT_EQ(expected.IndexMap().Value(0, 0), 7);

    struct TCase {
        const char* what;
        std::size_t length;
        std::uint16_t loadAddress;
        TLoadStatus status;
    };
    const TCase cases[] = {
        {"another load address", 10003, 0x2F38, TLoadStatus::Ok},
        {"load address 0", 10003, 0x0000, TLoadStatus::Ok},
        {"three bytes more", 10006, 0x4000, TLoadStatus::Ok},
        // The background byte is missing: shown as far as the file goes, flagged.
        {"one byte short", 10002, 0x6000, TLoadStatus::Truncated},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        TBytes file = canonical;
        file.resize(c.length, 0x99);
        file[0] = static_cast<std::uint8_t>(c.loadAddress & 0xFF);
        file[1] = static_cast<std::uint8_t>(c.loadAddress >> 8);
        const TIniPic picture = LoadNamed("p.koa", file);
        EXPECT_EQ(picture.LoadStatus(), c.status);
        EXPECT_TRUE(picture.ReadAsFileExt().empty());
        if (c.status == TLoadStatus::Ok) {
            EXPECT_EQ(picture.IndexMap(), expected.IndexMap());
        } else {
            EXPECT_EQ(picture.IndexMap().Value(6, 0), 0);  // background: not in the file
            EXPECT_EQ(picture.IndexMap().Value(0, 0), 7);  // the colour RAM is
        }
    }
    TBytes unlisted = canonical;
    unlisted.push_back(0);
    EXPECT_EQ(LoadNamed("p.koa", unlisted).LoadStatus(), TLoadStatus::Unrecognised);
}

TEST(TIniPic, AFileWithoutItsLoadAddressIsReadByItsOwnLayout)
{
    const TScopedSettingsFile settings(SettingsWithFormats({TolerantKoalaBody(".koa"), KoalaBody(".kob")}));
    TBytes canonical = test::KoalaFile();
    canonical[0] = 0x00;
    canonical[1] = 0x60;
    canonical[2] = 0b11'10'01'00;
    canonical[8002] = 0x2A;
    canonical[9002] = 0x07;
    canonical[10002] = 0x06;
    const TBytes headerless(canonical.begin() + 2, canonical.end());
    ASSERT_EQ(headerless.size(), 10001u);
    for (const char* name : {"p.koa", "p.kob"}) {  // any load address, or the one the section asks for
        SCOPED_TRACE(name);
        const TIniPic picture = LoadNamed(name, headerless);
        EXPECT_EQ(picture.LoadStatus(), TLoadStatus::Ok);
        EXPECT_EQ(picture.IndexMap(), LoadNamed(name, canonical).IndexMap());
        EXPECT_EQ(picture.IndexMap().Value(0, 0), 7);
        EXPECT_EQ(picture.ReadAsFileExt(), std::filesystem::path(name).extension().string());
        EXPECT_EQ(picture.ReadAsName(), "Koala, without load address");
    }
    // Three bytes short is no such file.
    EXPECT_EQ(LoadNamed("p.kob", TBytes(canonical.begin() + 3, canonical.end())).LoadStatus(),
              TLoadStatus::Unrecognised);
}

TEST(TIniPic, MalformedFurtherLengthsRaiseTheConversionError)
{
    std::string body = KoalaBody(".koa");
    body += "FileLengths=10006,ten\n";
    const TScopedSettingsFile settings(SettingsWithFormats({body}));
    EXPECT_THROW(LoadNamed("p.koa", test::KoalaFile()), EConvertError);
}

TEST(TIniPic, AFixedVideoByteColoursABitmapWithoutVideoRam)
{
    const TScopedSettingsFile settings(SettingsWithFormats({"FileExt=.hb\nBitmap1Yes=1\nBitmap1=2\nPixels320=1\nVRamValue=$10\n",
                                                            "FileExt=.hc\nBitmap1Yes=1\nBitmap1=2\nPixels320=1\n"}));
    TBytes file(8000, 0);
    file[0] = 0b1000'0000;
    const TIniPic whiteOnBlack = LoadNamed("p.hb", file);
    EXPECT_EQ(whiteOnBlack.IndexMap().Value(0, 0), 1);
    EXPECT_EQ(whiteOnBlack.IndexMap().Value(1, 0), 0);
    // Without the key: the background (white) for clear bits, black for set ones.
    const TIniPic blackOnWhite = LoadNamed("p.hc", file);
    EXPECT_EQ(blackOnWhite.IndexMap().Value(0, 0), 0);
    EXPECT_EQ(blackOnWhite.IndexMap().Value(1, 0), 1);
}

TEST(TIniPic, AMisnamedFileIsReadAsTheLayoutItsLengthNames)
{
    // A hires layout of 9002 bytes under two names, and a multicolour one of 9003 bytes.
    const std::string hires = "LoadAdressYes=1\nLoadAdress=0\nFileLengthYes=1\nFileLength=9002\nBitmap1Yes=1\n"
                              "Bitmap1=2\nVRam1Yes=1\nVRAm1=8002\nPixels320=1\n";
    const std::string multicolour = "LoadAdressYes=1\nLoadAdress=0\nFileLengthYes=1\nFileLength=9003\nBitmap1Yes=1\n"
                                    "Bitmap1=2\nVRam1Yes=1\nVRAm1=8002\nPixels160=1\n";
    const TScopedSettingsFile settings(SettingsWithFormats(
        {TolerantKoalaBody(".koa"), "FileExt=.hr1\nName=Hires one\n" + hires, "FileExt=.hr2\nName=Hires two\n" + hires,
         "FileExt=.mc\nName=Multi\n" + multicolour, "FileExt=.mc2\nName=Multi two\n" + multicolour + "CRamYes=1\nCRAm=2\n",
         "FileExt=.any\nName=Any length\n" + multicolour.substr(0, multicolour.find("FileLengthYes"))}));
    TBytes hiresFile(9002, 0);
    hiresFile[2] = 0x80;
    hiresFile[8002] = 0x52;
    const TIniPic expected = LoadNamed("p.hr1", hiresFile);
    const TIniPic misnamed = LoadNamed("p.koa", hiresFile);
    EXPECT_EQ(misnamed.LoadStatus(), TLoadStatus::Ok);
    EXPECT_EQ(misnamed.ReadAsFileExt(), ".hr1");  // the first of two sections with the same layout
    EXPECT_EQ(misnamed.ReadAsName(), "Hires one");
    EXPECT_EQ(misnamed.IndexMap(), expected.IndexMap());
    EXPECT_EQ(misnamed.IndexMap().Value(0, 0), 5);

    // 9003 bytes fit two layouts that differ: nothing is guessed.
    const TIniPic ambiguous = LoadNamed("p.koa", TBytes(9003, 0x11));
    EXPECT_EQ(ambiguous.LoadStatus(), TLoadStatus::Unrecognised);
    EXPECT_TRUE(ambiguous.ReadAsFileExt().empty());
    // A length no section names.
    EXPECT_EQ(LoadNamed("p.koa", TBytes(4000, 0x11)).LoadStatus(), TLoadStatus::Unrecognised);
    // A file its own section accepts is read by it, whatever else its length fits.
    TBytes koala = test::KoalaFile();
    EXPECT_TRUE(LoadNamed("p.koa", koala).ReadAsFileExt().empty());
}

TEST(TIniPic, LongExtensionsAreRegisteredWholeAndCut)
{
    const TScopedSettingsFile settings(SettingsWithFormats({TolerantKoalaBody(".koala")}));
    TPictureRegistry registry;
    RegisterIniFormats(registry);
    ASSERT_EQ(registry.Formats().size(), 2u);
    EXPECT_EQ(registry.Formats()[0].extension, "koa");
    EXPECT_EQ(registry.Formats()[1].extension, "koala");
    TBytes file = test::KoalaFile();
    file[9002] = 0x07;
    file[2] = 0xFF;
    EXPECT_EQ(LoadNamed("p.KOALA", file).IndexMap().Value(0, 0), 7);
}

struct TSizeCase {
    const char* name;
    std::string size;
    int width, height;
};

class TIniPicSizes : public testing::TestWithParam<TSizeCase> {};

TEST_P(TIniPicSizes, DisplaySize)
{
    const TSizeCase& c = GetParam();
    const TScopedSettingsFile settings(SettingsWithFormats({"FileExt=.siz\nBitmap1Yes=1\nBitmap1=2\n" + c.size}));
    TBytes file(9000, 0xFF);
    file[0] = 16;
    file[1] = 8;
    file[2] = 255;
    const TIniPic picture = LoadNamed("p.siz", file);
    EXPECT_EQ(picture.IndexMap().Width(), c.width);
    EXPECT_EQ(picture.IndexMap().Height(), c.height);
    EXPECT_EQ(picture.Picture().Width(), c.width);
    EXPECT_EQ(picture.GetWidth(), 320);
    EXPECT_EQ(picture.GetHeight(), 200);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, TIniPicSizes,
    testing::Values(TSizeCase{"Multicolour", "Pixels160=1", 320, 200},
                    TSizeCase{"BothMeanMulticolour", "Pixels160=1\nPixels320=1", 320, 200},
                    TSizeCase{"Hires", "Pixels320=1", 320, 200}, TSizeCase{"NoSizeKey", "", 0, 200},
                    TSizeCase{"Variable", "PixelsVarYes=1\nPixelsX=256\nPixelsY=96", 256, 96},
                    TSizeCase{"VariableMulticolour", "PixelsVarYes=1\nPixelsX=160\nPixelsY=80", 320, 80},
                    TSizeCase{"VariableBeyondTheScreen", "PixelsVarYes=1\nPixelsX=400\nPixelsY=300", 320, 200},
                    // Smaller than the decoded area: the pixels outside are left out.
                    TSizeCase{"FromTheFile", "Pixels160=1\nPixelsOffsetYes=1\nPixOffsetX=1\nPixOffsetY=2", 16, 8},
                    TSizeCase{"FromTheFileClipped", "Pixels320=1\nPixelsOffsetYes=1\nPixOffsetX=3\nPixOffsetY=3", 255, 200}),
    [](const testing::TestParamInfo<TSizeCase>& info) { return info.param.name; });

TEST(TIniPic, MulticolourPixelsAreDoubledAndHiresRowsFollowTheWidth)
{
    {
        const TScopedSettingsFile settings(SettingsWithFormats({PartsBody("")}));
        TBytes file(200, 0);
        file[18] = 0b00'11'00'00;
        file[58] = 0x0B;
        const TIniPic picture = LoadNamed("p.tst", file);
        EXPECT_EQ(picture.IndexMap().Value(1, 0), 0);
        EXPECT_EQ(picture.IndexMap().Value(2, 0), 11);
        EXPECT_EQ(picture.IndexMap().Value(3, 0), 11);
        EXPECT_EQ(picture.IndexMap().Value(4, 0), 0);
    }
    // A 256-pixel-wide hires bitmap has 32 cells per row: the second cell row starts at byte 256.
    const TScopedSettingsFile settings(
        SettingsWithFormats({"FileExt=.hir\nBitmap1Yes=1\nBitmap1=2\nVRam1Yes=1\nVRAm1=3002\nPixelsVarYes=1\n"
                             "PixelsX=256\nPixelsY=200\n"}));
    TBytes file(4000, 0);
    file[32 * 8] = 0x80;
    file[3000 + 40] = 0x3E;  // cell 40 (row 1, column 0) of the 40-wide video RAM
    const TIniPic picture = LoadNamed("p.hir", file);
    EXPECT_EQ(picture.IndexMap().Value(0, 8), 3);
    EXPECT_EQ(picture.IndexMap().Value(1, 8), 14);
}

TEST(TIniPic, WithoutBackgroundOrVideoRamTheBackgroundIsWhite)
{
    const TScopedSettingsFile settings(SettingsWithFormats({"FileExt=.bmp1\nBitmap1Yes=1\nBitmap1=2\nPixels160=1\n"}));
    TBytes file(8000, 0);
    file[0] = 0b00'10'01'11;
    const TIniPic picture = LoadNamed("p.bmp1", file);
    EXPECT_EQ(picture.IndexMap().Value(0, 0), 1);  // background
    EXPECT_EQ(picture.IndexMap().Value(2, 0), 1);  // low nibble: the background
    EXPECT_EQ(picture.IndexMap().Value(4, 0), 0);  // high nibble: 0
    EXPECT_EQ(picture.IndexMap().Value(6, 0), 0);  // no colour RAM: 0
}

TEST(TIniPic, OneColourRamColourForEveryCell)
{
    const TScopedSettingsFile settings(SettingsWithFormats({PartsBody("") + "OneCRam=1\n"}));
    TBytes file(1200, 0);
    file[58] = 0x0C;
    file[59] = 0x01;
    file[18 + 8 * 1] = 0xC0;  // cell 1
    EXPECT_EQ(LoadNamed("p.tst", file).IndexMap().Value(8, 0), 12);
}

TEST(TIniPic, ChoosingTheSection)
{
    const std::string second = "FileExt=.KOA\nName=Second\nLoadAdressYes=1\nLoadAdress=$4000\nBitmap1Yes=1\n"
                               "Bitmap1=2\nPixels320=1\n";
    const TScopedSettingsFile settings(SettingsWithFormats({KoalaBody(), second}));
    // Several sections for one extension: the last one counts (here the hires one at $4000).
    TBytes file(100, 0);
    file[1] = 0x40;
    file[2] = 0x80;
    const TIniPic picture = LoadNamed("PIC.Koa", file);
    EXPECT_EQ(picture.FileExtension(), ".Koa");
    EXPECT_EQ(picture.LoadStatus(), TLoadStatus::Truncated);  // the bitmap runs past the file's end
    EXPECT_EQ(picture.IndexMap().Value(0, 0), 0);
    EXPECT_EQ(picture.IndexMap().Value(1, 0), 1);

    const TIniPic unmatched = LoadNamed("p.xyz", file);
    EXPECT_EQ(unmatched.LoadStatus(), TLoadStatus::Unrecognised);
    EXPECT_EQ(unmatched.Picture().Width(), 0);
    EXPECT_EQ(unmatched.IndexMap().Height(), 0);
    EXPECT_EQ(unmatched.GetWidth(), 320);
    EXPECT_FALSE(unmatched.GetEmpty());
}

TEST(TIniPic, RequiredNumberKeysRaiseTheConversionError)
{
    struct TKeyCase {
        std::string body;
        std::string message;
    };
    const TKeyCase cases[] = {
        {"FileExt=.bad\nLoadAdressYes=1\nPixels160=1\n", "'' is not a valid integer value"},
        {"FileExt=.bad\nBitmap1Yes=1\nBitmap1=$2G\nPixels160=1\n", "'$2G' is not a valid integer value"},
        {"FileExt=.bad\nPackIf=1\nPackByteNum=1\nPixels160=1\n", "'' is not a valid integer value"},
        {"FileExt=.bad\nHeaderLength=0x10\nPixels160=1\n", "'0x10' is not a valid integer value"},
    };
    for (const TKeyCase& c : cases) {
        const TScopedSettingsFile settings(SettingsWithFormats({c.body}));
        try {
            LoadNamed("p.bad", TBytes(100, 0));
            ADD_FAILURE() << c.body;
        } catch (const EConvertError& error) {
            EXPECT_EQ(std::string(error.what()), c.message) << c.body;
        }
    }
}

TEST(TIniPic, BeyondTheScreenNothingIsWrittenOutOfBounds)
{
    // Huge sizes and positions far outside the data: every read is 0, every write clipped.
    const TScopedSettingsFile settings(SettingsWithFormats(
        {"FileExt=.big\nBitmap1Yes=1\nBitmap1=$7FFFFFFF\nBitmap2Yes=1\nBitmap2=-100000\nVRam1Yes=1\nVRAm1=-5\n"
         "VRam2Yes=1\nVRAm2=$7FFFFFF0\nCRamYes=1\nCRAm=$80000000\nBRam1Yes=1\nBRAm1=$7FFFFFFF\nBRam2Yes=1\n"
         "BRAm2=$7FFFFFFF\nFromLine=300\nPixelsVarYes=1\nPixelsX=$7FFFFFFF\nPixelsY=$7FFFFFFF\n"}));
    const TIniPic picture = LoadNamed("p.big", TBytes(70000, 0xFF));
    EXPECT_EQ(picture.IndexMap().Width(), 320);
    EXPECT_EQ(picture.IndexMap().Height(), 200);
}

TEST(TIniPic, RegistersEachSectionsExtension)
{
    const TScopedSettingsFile settings(SettingsWithFormats({KoalaBody(".koala"), KoalaBody(".fli"), KoalaBody("")}));
    TPictureRegistry registry;
    RegisterBuiltInFormats(registry);
    const TPictureFormat* koala = registry.FindExtension("koa");
    ASSERT_NE(koala, nullptr);
    EXPECT_EQ(koala->className, "TIniPic");
    EXPECT_EQ(koala->description, "Koala");
    ASSERT_NE(registry.FindExtension("fli"), nullptr);
    EXPECT_EQ(registry.FindExtension("fli")->className, "TIniPic");
    EXPECT_EQ(registry.FindExtension(""), nullptr);

    const TScopedSettingsFile none(test::TestPaletteText() + "[Formats]\nNum=0\n");
    TPictureRegistry empty;
    RegisterIniFormats(empty);
    EXPECT_TRUE(empty.Formats().empty());
}

}  // namespace
}  // namespace velkar
