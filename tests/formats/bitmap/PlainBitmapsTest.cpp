// The plain bitmap programs: hires and multicolour memory dumps told apart by their length.
#include "../FormatTestSupport.h"
#include "formats/bitmap/TCduPaintPic.h"
#include "formats/bitmap/TCentauriLogoPic.h"
#include "formats/bitmap/TCheesePic.h"
#include "formats/bitmap/TDolphinEdPic.h"
#include "formats/bitmap/TGarfieldPic.h"
#include "formats/bitmap/THiresBitmapPic.h"
#include "formats/bitmap/THiresEditorPic.h"
#include "formats/bitmap/TImageSystemPic.h"
#include "formats/bitmap/TPicasso64Pic.h"
#include "formats/bitmap/TRainbowPainterPic.h"
#include "formats/bitmap/TRunPaintMonoPic.h"
#include "formats/bitmap/TStarPainterPic.h"

#include <algorithm>
#include <functional>
#include <optional>

namespace velkar {
namespace {

using test::Decoded;
using test::IndexRow;
using test::TBytes;

class PlainBitmapsTest : public test::TPictureTest {};

// What a test reads of a decoded picture.
struct TResult {
    TByteMap map;
    TLoadStatus status;
    std::string className;
};
using TDecode = std::function<TResult(const TBytes&)>;

template <class TPic>
TDecode DecodeAs()
{
    return [](const TBytes& bytes) {
        const TPic picture = Decoded<TPic>(bytes);
        EXPECT_EQ(picture.Picture().Width(), picture.IndexMap().Width());
        return TResult{picture.IndexMap(), picture.LoadStatus(), picture.ClassName()};
    };
}

TBytes Row(const TByteMap& map, int y, int x = 0, int count = 8)
{
    return TBytes(map.ScanLine(y) + x, map.ScanLine(y) + x + count);
}

bool AllZero(const TByteMap& map)
{
    return std::all_of(map.Bits(), map.Bits() + map.Width() * map.Height(), [](std::uint8_t v) { return v == 0; });
}

// A multicolour file: cell 0 shows all four pairs on its first line, cell 41 (row 1, column 1) one
// pair of colour RAM on its line 3, so a wrong offset or stride shows.
struct TMulticolourCase {
    const char* name;
    TDecode decode;
    std::size_t size, bitmap, screen, colour;
    std::optional<std::size_t> background;
};

TBytes MulticolourFile(const TMulticolourCase& c)
{
    TBytes file(c.size, 0);
    file[c.bitmap] = 0b00'01'10'11;
    file[c.screen] = 0x52;
    file[c.colour] = 0xF7;  // only the low nibble counts
    file[c.bitmap + 8 * 41 + 3] = 0b11'00'00'00;
    file[c.colour + 41] = 0x04;
    if (c.background) file[*c.background] = 0xE6;
    return file;
}

std::vector<TMulticolourCase> MulticolourCases()
{
    return {
        {"cdu", DecodeAs<TCduPaintPic>(), 10277, 275, 8275, 9275, 10275},
        {"che", DecodeAs<TCheesePic>(), 20482, 2, 16898, 18434, 20479},
        {"cwg", DecodeAs<TGarfieldPic>(), 10007, 2, 8002, 9002, 10002},
        {"dol 10050", DecodeAs<TDolphinEdPic>(), 10050, 2050, 1026, 2, 2026},
        {"dol 10241", DecodeAs<TDolphinEdPic>(), 10241, 2050, 1026, 2, 2026},
        {"dol 10242", DecodeAs<TDolphinEdPic>(), 10242, 2050, 1026, 2, 2026},
        {"p64", DecodeAs<TPicasso64Pic>(), 10050, 2050, 1026, 2, 2049},
        {"rp", DecodeAs<TRainbowPainterPic>(), 10242, 1026, 2, 9218, std::nullopt},
    };
}

TEST_F(PlainBitmapsTest, MulticolourLayouts)
{
    for (const TMulticolourCase& c : MulticolourCases()) {
        SCOPED_TRACE(c.name);
        const TResult result = c.decode(MulticolourFile(c));
        const std::uint8_t bg = c.background ? 6 : 0;
        EXPECT_EQ(result.status, TLoadStatus::Ok);
        ASSERT_EQ(result.map.Width(), 320);
        ASSERT_EQ(result.map.Height(), 200);
        EXPECT_EQ(Row(result.map, 0), (TBytes{bg, bg, 5, 5, 2, 2, 7, 7}));
        EXPECT_EQ(Row(result.map, 11, 8), (TBytes{4, 4, bg, bg, bg, bg, bg, bg}));
        EXPECT_EQ(Row(result.map, 1), TBytes(8, bg));
    }
}

TEST_F(PlainBitmapsTest, CentauriLogoHasFourColoursForTheWholePicture)
{
    TBytes file(8194, 0);
    file[2] = 0b00'01'10'11;
    file[2 + 7999] = 0b11'10'01'00;  // the last line of the last cell
    file[8002] = 0x52;
    file[8003] = 0xF7;
    file[8004] = 0x06;
    const auto picture = Decoded<TCentauriLogoPic>(file);
    EXPECT_EQ(picture.LoadStatus(), TLoadStatus::Ok);
    EXPECT_EQ(IndexRow(picture, 0), (TBytes{6, 6, 5, 5, 2, 2, 7, 7}));
    EXPECT_EQ(IndexRow(picture, 199, 312), (TBytes{7, 7, 2, 2, 5, 5, 6, 6}));
}

// A hires file: the first line of cell 0 has bits 1010 0000, every line of cell 41 is set.
struct THiresCase {
    const char* name;
    TDecode decode;
    std::size_t size, bitmap;
    std::optional<std::size_t> screen;
    std::uint8_t setBit, clearBit;  // without screen RAM
};

TBytes HiresFile(const THiresCase& c)
{
    TBytes file(c.size, 0);
    file[c.bitmap] = 0b1010'0000;
    for (int line = 0; line < 8; ++line) file[c.bitmap + 8 * 41 + line] = 0xFF;
    if (c.screen) {
        file[*c.screen] = 0x1E;
        file[*c.screen + 41] = 0x52;
    }
    return file;
}

std::vector<THiresCase> HiresCases()
{
    return {
        {"hbm 8002", DecodeAs<THiresBitmapPic>(), 8002, 2, std::nullopt, 1, 0},
        {"hbm 8194", DecodeAs<THiresBitmapPic>(), 8194, 2, std::nullopt, 1, 0},
        {"gih", DecodeAs<TRunPaintMonoPic>(), 8002, 2, std::nullopt, 0, 1},
        {"het 9026", DecodeAs<THiresEditorPic>(), 9026, 1026, 2, 0, 0},
        {"het 9217", DecodeAs<THiresEditorPic>(), 9217, 1026, 2, 0, 0},
        {"het 9218", DecodeAs<THiresEditorPic>(), 9218, 1026, 2, 0, 0},
        {"het 9346", DecodeAs<THiresEditorPic>(), 9346, 1026, 2, 0, 0},
        {"ish", DecodeAs<TImageSystemPic>(), 9194, 2, 8194, 0, 0},
    };
}

TEST_F(PlainBitmapsTest, HiresLayouts)
{
    for (const THiresCase& c : HiresCases()) {
        SCOPED_TRACE(c.name);
        const TResult result = c.decode(HiresFile(c));
        EXPECT_EQ(result.status, TLoadStatus::Ok);
        ASSERT_EQ(result.map.Width(), 320);
        ASSERT_EQ(result.map.Height(), 200);
        // With screen RAM a set bit shows the high nibble (1), a clear bit the low nibble (14).
        const std::uint8_t set = c.screen ? 1 : c.setBit;
        const std::uint8_t clear = c.screen ? 14 : c.clearBit;
        EXPECT_EQ(Row(result.map, 0), (TBytes{set, clear, set, clear, clear, clear, clear, clear}));
        EXPECT_EQ(Row(result.map, 15, 8), TBytes(8, c.screen ? 5 : c.setBit));
    }
}

// The length decides: an accepted length decodes, a shorter file is cut (its part shown), any
// other length shows black.
TEST_F(PlainBitmapsTest, TheFileLengthChoosesTheLayout)
{
    struct TCase {
        const char* name;
        TDecode decode;
        std::size_t size;
        std::size_t length;
        TLoadStatus status;
    };
    const TCase cases[] = {
        {"hbm cut", DecodeAs<THiresBitmapPic>(), 8002, 5, TLoadStatus::Truncated},
        {"hbm between", DecodeAs<THiresBitmapPic>(), 8194, 8100, TLoadStatus::Unrecognised},
        {"hbm longer", DecodeAs<THiresBitmapPic>(), 8194, 8195, TLoadStatus::Unrecognised},
        {"dol cut", DecodeAs<TDolphinEdPic>(), 10242, 10049, TLoadStatus::Truncated},
        {"dol between", DecodeAs<TDolphinEdPic>(), 10242, 10240, TLoadStatus::Unrecognised},
        {"che longer", DecodeAs<TCheesePic>(), 20482, 20483, TLoadStatus::Unrecognised},
        {"cle cut", DecodeAs<TCentauriLogoPic>(), 8194, 8004, TLoadStatus::Truncated},
        {"cle longer", DecodeAs<TCentauriLogoPic>(), 8194, 8195, TLoadStatus::Unrecognised},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A first bitmap byte of all pairs %11 and colour everywhere else: black only when rejected.
        TBytes file(c.length, 0x33);
        const TResult result = c.decode(file);
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.map.Width(), 320);
        EXPECT_EQ(AllZero(result.map), c.status == TLoadStatus::Unrecognised);
    }
}

TEST_F(PlainBitmapsTest, CutFileShowsItsPartAndBlackAfterIt)
{
    TBytes file(8002, 0xFF);
    file.resize(2 + 8 * 40);  // the first cell row
    const auto picture = Decoded<THiresBitmapPic>(file);
    EXPECT_EQ(picture.LoadStatus(), TLoadStatus::Truncated);
    EXPECT_EQ(IndexRow(picture, 7, 312), TBytes(8, 1));
    EXPECT_EQ(IndexRow(picture, 8), TBytes(8, 0));
}

// Doodle's packer as Doodle writes it: $FE, value, count for runs and for $FE itself.
TBytes PackDoodleRuns(const TBytes& data)
{
    TBytes packed;
    for (std::size_t i = 0; i < data.size();) {
        std::size_t run = 1;
        while (i + run < data.size() && data[i + run] == data[i] && run < 255) ++run;
        if (run >= 4 || data[i] == 0xFE) {
            packed.insert(packed.end(), {0xFE, data[i], static_cast<std::uint8_t>(run)});
        } else {
            packed.insert(packed.end(), data.begin() + static_cast<std::ptrdiff_t>(i),
                          data.begin() + static_cast<std::ptrdiff_t>(i + run));
        }
        i += run;
    }
    return packed;
}

TEST_F(PlainBitmapsTest, HiresEditorPackedFiles)
{
    TBytes memory(9024, 0);
    memory[0] = 0x1E;      // screen RAM of cell 0
    memory[41] = 0xFE;     // the escape value itself, as a run of one
    memory[1024] = 0xA0;   // bitmap, first line of cell 0
    for (int line = 0; line < 8; ++line) memory[1024 + 8 * 41 + line] = 0x0F;
    TBytes file{0x00, 0x5C};
    const TBytes packed = PackDoodleRuns(memory);
    file.insert(file.end(), packed.begin(), packed.end());
    const auto picture = Decoded<THiresEditorPic>(file);
    EXPECT_EQ(picture.LoadStatus(), TLoadStatus::Ok);
    EXPECT_EQ(IndexRow(picture, 0), (TBytes{1, 14, 1, 14, 14, 14, 14, 14}));
    EXPECT_EQ(IndexRow(picture, 8, 8), (TBytes{14, 14, 14, 14, 15, 15, 15, 15}));

    // A count of 0 writes nothing: the next byte is the first of the screen RAM.
    const auto zeroRun = Decoded<THiresEditorPic>(TBytes{0x00, 0x5C, 0xFE, 0x77, 0x00, 0x1E});
    EXPECT_EQ(zeroRun.LoadStatus(), TLoadStatus::Truncated);
    EXPECT_EQ(zeroRun.IndexMap().Value(0, 0), 14);
}

TEST_F(PlainBitmapsTest, StarPainterTakesItsSizeFromTheFile)
{
    // 2 x 1 characters: the first pixel set (black), the last pixel of the second character set.
    TBytes file{2, 1};
    file.resize(2 + 16, 0);
    file[2] = 0x80;
    file[2 + 8 + 7] = 0x01;
    const auto picture = Decoded<TStarPainterPic>(file);
    EXPECT_EQ(picture.LoadStatus(), TLoadStatus::Ok);
    EXPECT_EQ(picture.GetWidth(), 16);
    EXPECT_EQ(picture.GetHeight(), 8);
    EXPECT_EQ(IndexRow(picture, 0, 0, 3), (TBytes{0, 1, 1}));
    EXPECT_EQ(IndexRow(picture, 7, 13, 3), (TBytes{1, 1, 0}));

    file.pop_back();
    EXPECT_EQ(Decoded<TStarPainterPic>(file).LoadStatus(), TLoadStatus::Truncated);
    for (const TBytes& empty : {TBytes{}, TBytes{0, 5, 1, 2}, TBytes{5, 0}}) {
        const auto none = Decoded<TStarPainterPic>(empty);
        EXPECT_EQ(none.LoadStatus(), TLoadStatus::Unrecognised);
        EXPECT_EQ(none.GetWidth(), 0);
    }
    // The largest picture there can be: 255 x 255 characters.
    TBytes largest{255, 255};
    largest.resize(2 + 255 * 255 * 8, 0xFF);
    const auto big = Decoded<TStarPainterPic>(largest);
    EXPECT_EQ(big.GetWidth(), 2040);
    EXPECT_EQ(big.IndexMap().Value(2039, 2039), 0);
}

TEST_F(PlainBitmapsTest, SavesTheFileBack)
{
    const TBytes file = HiresFile(HiresCases().front());
    TBytes saved;
    Decoded<THiresBitmapPic>(file).SaveToStream(saved);
    ASSERT_GE(saved.size(), file.size());
    EXPECT_TRUE(std::equal(file.begin(), file.end(), saved.begin()));
}

TEST_F(PlainBitmapsTest, SurvivesDamage)
{
    for (const TMulticolourCase& c : MulticolourCases()) {
        SCOPED_TRACE(c.name);
        const TBytes file = MulticolourFile(c);
        for (const std::size_t length : {std::size_t{0}, std::size_t{1}, c.size / 2, c.size - 1, c.size + 1}) {
            TBytes cut = file;
            cut.resize(length, 0xFF);
            EXPECT_FALSE(c.decode(cut).map.Empty());
        }
    }
    test::ExpectSurvivesDamage<THiresEditorPic>(TBytes{0x00, 0x5C, 0xFE, 0x11, 0xFF, 0xFE, 0x22, 0x00, 0x33}, 1);
    test::ExpectSurvivesDamage<TStarPainterPic>(TBytes{3, 2, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, 1);
    test::ExpectSurvivesDamage<TCentauriLogoPic>(TBytes(8194, 0x1B), 211);
}

// The FNV-1a hash of an index map: a pixel-exact fingerprint of a real picture.
std::uint32_t MapHash(const TByteMap& map)
{
    std::uint32_t hash = 2166136261u;
    for (int i = 0; i < map.Width() * map.Height(); ++i) hash = (hash ^ map.Bits()[i]) * 16777619u;
    return hash;
}

TEST_F(PlainBitmapsTest, RealFiles)
{
    struct TCase {
        const char* path;
        const char* className;
        TLoadStatus status;
        int whitePixels;
        std::uint32_t hash;
    };
    const TCase cases[] = {
        {"hbm/onyx__test.hbm", "THiresBitmapPic", TLoadStatus::Ok, 20550, 1561876583u},
        {"hpi/onyx__AMBER.HBM", "THiresBitmapPic", TLoadStatus::Ok, 19112, 4041075867u},
        {"hpi/onyx__test.fgs", "THiresBitmapPic", TLoadStatus::Ok, 1346, 1466876503u},
        {"gih/onyx__GFUCHS.gih", "TRunPaintMonoPic", TLoadStatus::Ok, 46839, 3044528506u},
        {"rp/dlph__Cyber30a-x.rp", "TRainbowPainterPic", TLoadStatus::Ok, 456, 2159812395u},
    };
    int loaded = 0;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.path);
        const auto picture = test::LoadSample(c.path);
        if (!picture) continue;
        ++loaded;
        EXPECT_STREQ(picture->ClassName(), c.className);
        EXPECT_EQ(picture->LoadStatus(), c.status);
        const TByteMap& map = picture->IndexMap();
        ASSERT_EQ(map.Width(), 320);
        ASSERT_EQ(map.Height(), 200);
        EXPECT_EQ(std::count(map.Bits(), map.Bits() + 320 * 200, 1), c.whitePixels);
        EXPECT_EQ(MapHash(map), c.hash);
    }
    if (loaded == 0) GTEST_SKIP() << "no samples";
}

// Demo data with the extension, shorter than a bitmap: shown as the cut bitmap it would be, black
// where the file has ended.
TEST_F(PlainBitmapsTest, ShortDemoDataIsACutBitmap)
{
    const auto picture = test::LoadSample("hbm/nl__ransom.hbm");
    if (!picture) GTEST_SKIP() << "no samples";
    EXPECT_EQ(picture->LoadStatus(), TLoadStatus::Truncated);
    EXPECT_EQ(IndexRow(*picture, 199, 0, 320), TBytes(320, 0));
    EXPECT_FALSE(AllZero(picture->IndexMap()));
}

// The Rainbow Painter sample is a picture that also exists as a Koala file: both show the same.
TEST_F(PlainBitmapsTest, RainbowPainterSampleMatchesItsKoalaTwin)
{
    const auto rainbow = test::LoadSample("rp/dlph__Cyber30a-x.rp");
    const auto koala = test::LoadSample("koa/dlph__Cyber30a-x.koa");
    if (!rainbow || !koala) GTEST_SKIP() << "no samples";
    EXPECT_TRUE(rainbow->IndexMap() == koala->IndexMap());
}

TEST_F(PlainBitmapsTest, EverySampleSurvivesDamage)
{
    for (const char* path : {"hbm/onyx__test.hbm", "gih/onyx__GFUCHS.gih"}) {
        const auto sample = test::Sample(path);
        if (sample.empty()) continue;
        SCOPED_TRACE(path);
        test::ExpectSurvivesDamage<THiresBitmapPic>(ReadWholeFile(sample), 401);
    }
    const auto rainbow = test::Sample("rp/dlph__Cyber30a-x.rp");
    if (!rainbow.empty()) test::ExpectSurvivesDamage<TRainbowPainterPic>(ReadWholeFile(rainbow), 509);
}

}  // namespace
}  // namespace velkar
