#include "../InterlaceTestSupport.h"
#include "core/EVelkarError.h"
#include "core/TPictureRegistry.h"
#include "formats/interlace/TMciPic.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <set>
#include <string>

namespace velkar {
namespace {

using test::MixOfColours;
using test::TBytes;
using TMciPicTest = test::TInterlaceTest;

// File offsets of the two layouts.
struct TMciFileLayout {
    std::uint16_t loadAddress;
    std::size_t firstScreen, secondScreen, firstBitmap, secondBitmap, colourRam, background, size;
};
constexpr TMciFileLayout kMci{0x9C00, 2, 17410, 1026, 9218, 18434, 1002, 19434};
constexpr TMciFileLayout kDrazlace{0x5800, 1026, 1026, 2050, 10242, 2, 10050, 18242};

TBytes MakeFile(const TMciFileLayout& layout, std::uint16_t loadAddress = 0)
{
    TBytes file(layout.size, 0);
    const std::uint16_t address = loadAddress != 0 ? loadAddress : layout.loadAddress;
    file[0] = static_cast<std::uint8_t>(address & 0xFF);
    file[1] = static_cast<std::uint8_t>(address >> 8);
    return file;
}

// Lines 0 and 7 of cell 5 (pixels 40..47): frame 1 shows background, high nibble, low nibble,
// colour RAM; frame 2 the reverse. Frame 2's screen is $35 where the layout has its own.
void PutExampleCell(TBytes& file, const TMciFileLayout& layout)
{
    const std::size_t cell = 5;
    file[layout.secondScreen + cell] = 0x35;
    file[layout.firstScreen + cell] = 0x27;
    for (const std::size_t line : {std::size_t{0}, std::size_t{7}}) {
        file[layout.firstBitmap + 8 * cell + line] = 0b00'01'10'11;
        file[layout.secondBitmap + 8 * cell + line] = 0b11'10'01'00;
    }
    file[layout.colourRam + cell] = 0x0E;
    file[layout.background] = 0x06;
}

TEST_F(TMciPicTest, BothLayoutsDecode)
{
    struct TCase {
        TMciFileLayout layout;
        const char* name;
        std::array<std::uint8_t, 4> second;  // frame 2's colours of the four pairs
    };
    // Drazlace has one screen RAM: frame 2 shows red and yellow from $27 too.
    const std::array<TCase, 2> cases{{{kMci, "a.mci", {14, 5, 3, 6}}, {kDrazlace, "a.drl", {14, 7, 2, 6}}}};
    const std::array<std::uint8_t, 4> first{6, 2, 7, 14};
    for (const TCase& c : cases) {
        TBytes file = MakeFile(c.layout);
        PutExampleCell(file, c.layout);
        const TMciPic picture = test::LoadNamed<TMciPic>(c.name, file);
        EXPECT_EQ(picture.LoadStatus(), TLoadStatus::Ok);
        for (const int y : {0, 7})
            for (int pair = 0; pair < 4; ++pair) {
                EXPECT_EQ(picture.IndexMap().Value(40 + 2 * pair, y), MixOfColours(first[pair], c.second[pair])) << c.name << " " << pair;
                EXPECT_EQ(picture.IndexMap().Value(41 + 2 * pair, y), MixOfColours(first[pair], c.second[pair])) << c.name;
            }
        EXPECT_EQ(picture.IndexMap().Value(100, 150), MixOfColours(6, 6)) << c.name;  // the one background
        test::ExpectDrawnThroughMixTable(picture);
    }
}

TEST_F(TMciPicTest, RecognitionByLoadAddressOfTheLayout)
{
    constexpr TLoadStatus kOk = TLoadStatus::Ok;
    constexpr TLoadStatus kNo = TLoadStatus::Unrecognised;
    // Decoded, but a program's own packer may differ from the layout's: the load says so.
    constexpr TLoadStatus kProgram = TLoadStatus::SelfStartingProgram;
    struct TCase {
        std::uint16_t loadAddress;
        const char* name;
        TLoadStatus status;
    };
    const std::array<TCase, 9> cases{{
        {0x9C00, "a.mci", kOk},
        {0x0801, "a.mci", kProgram},
        {0x5800, "a.mci", kNo},
        {0x5800, "a.drl", kOk},
        {0x0801, "a.dlp", kProgram},
        {0x9C00, "a.drl", kNo},
        {0x9C00, "a.xyz", kOk},  // no layout by name: the load address picks it
        {0x5800, "", kOk},
        {0x0801, "a.xyz", kNo},
    }};
    for (const TCase& c : cases) {
        TBytes file(19434, 0x55);
        file[0] = static_cast<std::uint8_t>(c.loadAddress & 0xFF);
        file[1] = static_cast<std::uint8_t>(c.loadAddress >> 8);
        const TMciPic picture = test::LoadNamed<TMciPic>(c.name, file);
        EXPECT_EQ(picture.LoadStatus(), c.status) << c.name << " " << c.loadAddress;
        EXPECT_EQ(test::AllZero(picture.IndexMap()), c.status == kNo) << c.name << " " << c.loadAddress;
        EXPECT_EQ(picture.GetWidth(), 320);
    }
}

TBytes PackedMci(const TBytes& plain)
{
    TBytes packed(141, 0x11);  // a depacker's bytes before the data
    packed[0] = plain[0];
    packed[1] = plain[1];
    const TBytes data = test::PackEscapeRuns(TBytes(plain.begin() + 2, plain.end()), 0xAD);
    packed.insert(packed.end(), data.begin(), data.end());
    return packed;
}

TBytes PackedDrazlace(const TBytes& plain, std::uint8_t escape)
{
    TBytes packed(16, 0x22);  // the 13 bytes from offset 2 are not read
    packed[0] = plain[0];
    packed[1] = plain[1];
    packed[15] = escape;
    const TBytes data = test::PackEscapeRuns(TBytes(plain.begin() + 2, plain.end()), escape);
    packed.insert(packed.end(), data.begin(), data.end());
    return packed;
}

TEST_F(TMciPicTest, PackedFilesUnpackToTheSamePicture)
{
    TBytes mci = MakeFile(kMci);
    PutExampleCell(mci, kMci);
    mci[kMci.colourRam + 999] = 0xAD;  // an escape byte in the data
    const TBytes packedMci = PackedMci(mci);
    ASSERT_NE(packedMci.size(), mci.size());
    EXPECT_EQ(test::LoadNamed<TMciPic>("a.mci", packedMci).IndexMap(), test::LoadNamed<TMciPic>("a.mci", mci).IndexMap());

    TBytes drazlace = MakeFile(kDrazlace);
    PutExampleCell(drazlace, kDrazlace);
    const TMciPic plain = test::LoadNamed<TMciPic>("a.drl", drazlace);
    for (const char* name : {"a.drl", "a.dlp"})
        EXPECT_EQ(test::LoadNamed<TMciPic>(name, PackedDrazlace(drazlace, 0x9B)).IndexMap(), plain.IndexMap()) << name;
}

TEST_F(TMciPicTest, ADlpFileOfTheUnpackedSizeIsReadUnpacked)
{
    TBytes file = MakeFile(kDrazlace);
    PutExampleCell(file, kDrazlace);
    file[15] = 0x00;  // as an escape byte this would unpack the zeros after it into nothing
    const TMciPic picture = test::LoadNamed<TMciPic>("a.dlp", file);
    EXPECT_EQ(picture.IndexMap().Value(42, 0), MixOfColours(2, 7));
    EXPECT_EQ(picture.IndexMap(), test::LoadNamed<TMciPic>("a.drl", file).IndexMap());
}

TEST_F(TMciPicTest, Move1)
{
    TBytes file = MakeFile(kDrazlace);
    PutExampleCell(file, kDrazlace);
    // Equal frames without Move1: only plain colours.
    TBytes equal = file;
    std::copy_n(equal.begin() + kDrazlace.firstBitmap, 8000, equal.begin() + kDrazlace.secondBitmap);
    const TByteMap plain = test::LoadNamed<TMciPic>("a.drl", equal).IndexMap();
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) ASSERT_EQ(plain.Value(x, y) >> 4, plain.Value(x, y) & 15) << x << "," << y;

    UseOptions(true, 0);
    const TByteMap moved = test::LoadNamed<TMciPic>("a.drl", file).IndexMap();
    EXPECT_EQ(moved.Value(0, 0), MixOfColours(6, 0));   // column 0 mixes with black
    EXPECT_EQ(moved.Value(40, 0), MixOfColours(6, 6));  // frame 2 of pixel 39
    EXPECT_EQ(moved.Value(41, 0), MixOfColours(6, 14));
    EXPECT_EQ(moved.Value(42, 0), MixOfColours(2, 14));
}

TEST_F(TMciPicTest, CreationNeedsAPalette)
{
    test::TScopedSettingsFile noPalette("[Images]\nMove1=0\n");
    EXPECT_THROW(TMciPic(), EConvertError);
}

// ---- Writing

TBytes Written(const TByteMap& map)
{
    return test::WrittenBy<TMciPic>(map);
}

TEST_F(TMciPicTest, WrittenFileLayout)
{
    TByteMap map(320, 200);
    map.Clear(0x13);
    const TBytes file = Written(map);
    ASSERT_EQ(file.size(), 19434u);
    EXPECT_EQ(file[0], 0x00);
    EXPECT_EQ(file[1], 0x9C);
    for (const auto& [from, to] : {std::pair{1003, 1026}, std::pair{9026, 9218}, std::pair{17218, 17410}, std::pair{18410, 18434}})
        for (int unused = from; unused < to; ++unused) ASSERT_EQ(file[static_cast<std::size_t>(unused)], 0) << unused;
}

TEST_F(TMciPicTest, ACellOfOnlyTheBackgroundRank)
{
    TByteMap map(320, 200);
    map.Clear(0xFF);  // no cell needs more than four ranks: the background is rank 15, used everywhere
    const TBytes file = Written(map);
    EXPECT_EQ(file[1002], LumaToC64[15]);
    EXPECT_EQ(file[2 + 123], 0x00);      // frame 1 high and low: rank 0
    EXPECT_EQ(file[17410 + 123], 0x00);  // frame 2 likewise
    EXPECT_EQ(file[18434 + 123], LumaToC64[15]);
}

TEST_F(TMciPicTest, BackgroundScreenNibblesAndColourRamFromTheRankCounts)
{
    TByteMap map(320, 200);
    map.Clear(0x12);
    // Cell 0 uses six ranks: 3 (40 counts), 5 (32), 7 (24), 9 (16), 11 (12), 13 (4).
    std::vector<std::uint8_t> pixels;
    for (const auto& [value, count] : {std::pair{0x33, 20}, std::pair{0x55, 16}, std::pair{0x77, 12}, std::pair{0x99, 8},
                                        std::pair{0xBB, 6}, std::pair{0xDD, 2}})
        pixels.insert(pixels.end(), static_cast<std::size_t>(count), static_cast<std::uint8_t>(value));
    for (int i = 0; i < 64; ++i) map.SetValue(i % 8, i / 8, pixels[static_cast<std::size_t>(i)]);
    const TBytes file = Written(map);
    EXPECT_EQ(file[1002], LumaToC64[3]);  // the only cell with more than four ranks votes
    EXPECT_EQ(file[2 + 0], 16 * LumaToC64[5] + LumaToC64[7]);
    EXPECT_EQ(file[17410 + 0], 16 * LumaToC64[9] + LumaToC64[11]);
    EXPECT_EQ(file[18434 + 0], LumaToC64[13]);
    // The other cells: ranks 1 and 2 tie, the lower first; then only zero counts.
    EXPECT_EQ(file[2 + 1], 16 * LumaToC64[1] + LumaToC64[2]);
    EXPECT_EQ(file[17410 + 1], 0x00);
    EXPECT_EQ(file[18434 + 1], LumaToC64[15]);
}

TEST_F(TMciPicTest, ChooseMciPixel)
{
    const TMixedDistances mix(BuildMixTable());
    const TMciCellRanks cell{.firstHigh = 0, .firstLow = 3, .secondHigh = 7, .secondLow = 3, .colourRam = 14, .background = 15};
    EXPECT_EQ(ChooseMciPixel(0x07, cell, mix), 0x33);  // (0, 7) and (3, 3) look alike: the later wins
    EXPECT_EQ(ChooseMciPixel(0x0E, cell, mix), 0x0E);  // (first high, colour RAM)
    EXPECT_EQ(ChooseMciPixel(0xFE, cell, mix), 0xFE);  // (background, colour RAM)
    EXPECT_EQ(ChooseMciPixel(0xFF, cell, mix), 0xFF);
    // Not among the twelve: (colour RAM, second high) becomes the nearest that is.
    EXPECT_NE(ChooseMciPixel(0xE7, cell, mix), 0xE7);
}

TEST_F(TMciPicTest, ARepresentableMapComesBackUnchanged)
{
    const TByteMap map = test::MapOf(320, 200, [](int x, int) -> std::uint8_t { return (x / 2) % 2 == 0 ? 0x13 : 0x24; });
    EXPECT_EQ(test::LoadNamed<TMciPic>("a.mci", Written(map)).IndexMap(), map);
}

TEST_F(TMciPicTest, AMapTheCountsMisjudgeIsWrittenWithRanksThatShowItUnchanged)
{
    // Every cell: the first frame shows ranks 1 and 2, the second 3 and 4. By count the two most
    // used (1 and 3) would go to the first frame and the next two to the second.
    const std::array<std::uint8_t, 4> pairs{0x13, 0x14, 0x23, 0x13};
    const TMciCellRanks byCount{1, 3, 2, 4, 15, 15};
    ASSERT_NE(ChooseMciPixel(0x23, byCount, FixedMixedDistances()), 0x23);
    TByteMap map(320, 200);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) map.SetValue(x, y, pairs[static_cast<std::size_t>((x / 2 + y) % 4)]);
    EXPECT_EQ(test::LoadNamed<TMciPic>("a.mci", test::WrittenBy<TMciPic>(map, true)).IndexMap(), map);
    // Unless asked to keep it, the writer chooses by count as it always has.
    EXPECT_NE(test::LoadNamed<TMciPic>("a.mci", Written(map)).IndexMap(), map);
}

TEST_F(TMciPicTest, AMapWhoseOddColumnsLeaveTheirPairsIsWrittenByCountAlsoWhenKept)
{
    // The even columns as in the map the counts misjudge, which other colours show as they are;
    // the odd columns of another colour, which no multicolour pixel pair can hold.
    const std::array<std::uint8_t, 4> pairs{0x13, 0x14, 0x23, 0x13};
    TByteMap map(320, 200);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) map.SetValue(x, y, x % 2 == 0 ? pairs[static_cast<std::size_t>((x / 2 + y) % 4)] : 0x00);
    EXPECT_EQ(test::WrittenBy<TMciPic>(map, true), Written(map));
}

TEST_F(TMciPicTest, WrittenPixelsAreCandidatesOfTheirCellAndMove1ShiftsTheSecondFrame)
{
    std::mt19937 random(5);
    TByteMap map(320, 200);
    for (int i = 0; i < 320 * 200; ++i) map.Bits()[i] = static_cast<std::uint8_t>(random());
    const TBytes file = Written(map);
    const TByteMap shown = test::LoadNamed<TMciPic>("a.mci", file).IndexMap();
    const std::uint8_t g = C64ToLuma[file[1002] & 15];
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) {
            const std::size_t cell = static_cast<std::size_t>(40 * (y / 8) + x / 8);
            const std::uint8_t first = file[2 + cell];
            const std::uint8_t second = file[17410 + cell];
            const std::uint8_t ah = C64ToLuma[first >> 4], al = C64ToLuma[first & 15];
            const std::uint8_t bh = C64ToLuma[second >> 4], bl = C64ToLuma[second & 15];
            const std::uint8_t c = C64ToLuma[file[18434 + cell] & 15];
            const std::set<int> candidates{16 * ah + bh, 16 * ah + bl, 16 * ah + c, 16 * ah + g, 16 * al + bh, 16 * al + bl,
                                           16 * al + c,  16 * al + g,  17 * c,      16 * c + g,  16 * g + c,  17 * g};
            ASSERT_TRUE(candidates.contains(shown.Value(x, y))) << x << "," << y;
        }

    UseOptions(true, 0);
    const TByteMap moved = test::LoadNamed<TMciPic>("a.mci", file).IndexMap();
    test::ExpectSecondFrameOneRight(shown, moved);
}

TEST_F(TMciPicTest, SmallerMapsAreEnlargedLargerOnesCut)
{
    const TByteMap small = test::MapOf(100, 50, [](int x, int) -> std::uint8_t { return (x / 2) % 2 == 0 ? 0x13 : 0x24; });
    const TByteMap shown = test::LoadNamed<TMciPic>("a.mci", Written(small)).IndexMap();
    EXPECT_EQ(shown.Value(0, 0), 0x13);
    EXPECT_EQ(shown.Value(98, 49), 0x24);
    EXPECT_EQ(Written(TByteMap(640, 480)).size(), 19434u);
}

TEST_F(TMciPicTest, GoldenMci)
{
    // Cell 500, line 0 (y 96): frame 1 bitmap 11 11 11 11, colour RAM $09; frame 2 screen $12,
    // bitmap 10 10 10 00, background $00.
    test::ExpectGoldenSample<TMciPic>("mci", "dlph__test.mci", {{160, 96, 9, 2}, {162, 96, 9, 2}, {164, 96, 9, 2}, {166, 96, 9, 0}});
    // Cell 660, line 4 (y 132): frame 1 screen $43, bitmap 01 11 11 11, colour RAM $01; frame 2
    // screen $73, bitmap 10 11 11 10.
    test::ExpectGoldenSample<TMciPic>("mci", "dlph__test.mci", {{160, 132, 4, 3}, {162, 132, 1, 1}, {164, 132, 1, 1}, {166, 132, 1, 3}});
}

TEST_F(TMciPicTest, GoldenPackedDrazlace)
{
    // Packed with escape $CB. Cell 414, line 0 (y 80): screen $2A, colour RAM $0F; frame 1
    // bitmap 01 10 10 11, frame 2 10 10 11 11.
    test::ExpectGoldenSample<TMciPic>("drl", "onyx__RAYTRACE.DRL", {{112, 80, 2, 10}, {114, 80, 10, 10}, {116, 80, 10, 15}, {118, 80, 15, 15}});
}

TEST_F(TMciPicTest, EverySampleDecodes)
{
    for (const char* folder : {"mci", "drl"}) {
        const auto dir = test::SamplesDir() / folder;
        if (!std::filesystem::exists(dir)) GTEST_SKIP() << "samples not present";
        for (const auto& entry : std::filesystem::directory_iterator(dir)) {
            TMciPic picture;
            picture.LoadFromFile(entry.path());
            // Self-starting programs decode too, with a word that they may show noise.
            EXPECT_NE(picture.LoadStatus(), TLoadStatus::Unrecognised) << entry.path();
            EXPECT_NE(picture.LoadStatus(), TLoadStatus::Truncated) << entry.path();
            EXPECT_FALSE(test::AllZero(picture.IndexMap())) << entry.path();
        }
    }
}

TEST_F(TMciPicTest, Registration)
{
    TPictureRegistry registry;
    RegisterMciPic(registry);
    test::ExpectRegistered(registry, "TMciPic", {{"mci", "Multicolor-Interlace"}, {"drl", "Drazlace (Mci)"}, {"dlp", "Drazlace (Mci, packed)"}});
}

TEST_F(TMciPicTest, Robustness)
{
    TBytes mci = MakeFile(kMci);
    PutExampleCell(mci, kMci);
    test::ExpectRobust<TMciPic>("a.mci", mci);
    test::ExpectRobust<TMciPic>("a.mci", PackedMci(mci));
    TBytes drazlace = MakeFile(kDrazlace);
    PutExampleCell(drazlace, kDrazlace);
    test::ExpectRobust<TMciPic>("a.dlp", PackedDrazlace(drazlace, 0x9B));
    // A file longer than the raw buffer, all runs: unpacking stops inside the memory image.
    TBytes endless(16, 0);
    endless[1] = 0x58;
    endless[15] = 0x9B;
    for (int run = 0; run < 9000; ++run) endless.insert(endless.end(), {0x9B, 255, 0x44});
    EXPECT_EQ(test::LoadNamed<TMciPic>("a.drl", endless).GetWidth(), 320);
}

}  // namespace
}  // namespace velkar
