#include "../InterlaceTestSupport.h"
#include "core/FileIo.h"
#include "core/TPictureRegistry.h"
#include "formats/interlace/TIfliPic.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace velkar {
namespace {

using test::MixOfColours;
using test::TBytes;

// File offsets of the two layouts.
struct TIfliFileLayout {
    std::size_t firstBanks, firstBitmap, colourRam, secondBanks, secondBitmap, upperBackgrounds;
    int lowerFirstLine;
    std::size_t lowerBackgrounds;
    std::size_t size;
};
constexpr TIfliFileLayout kFunpainter{18, 8210, 16402, 17402, 25594, 16218, 100, 33594, 33694};
constexpr TIfliFileLayout kGunpaint{2, 8194, 16386, 17410, 25602, 16209, 177, 17410 + 1000, 33603};

std::size_t BackgroundAt(const TIfliFileLayout& layout, int y)
{
    return y < layout.lowerFirstLine ? layout.upperBackgrounds + static_cast<std::size_t>(y)
                                     : layout.lowerBackgrounds + static_cast<std::size_t>(y - layout.lowerFirstLine);
}

TBytes MakeFile(const TIfliFileLayout& layout)
{
    TBytes file(layout.size, 0);
    if (layout.size == kFunpainter.size) {
        file[0] = 0xF0;
        file[1] = 0x3F;
        const std::string signature = "FUNPAINT (MT) ";
        std::copy(signature.begin(), signature.end(), file.begin() + 2);
    } else {
        file[1] = 0x40;
    }
    return file;
}

void SetBackgrounds(TBytes& file, const TIfliFileLayout& layout, std::uint8_t colour)
{
    for (int y = 0; y < 200; ++y) file[BackgroundAt(layout, y)] = colour;
}

// Line 0 of cell 5 (pixels 40..47 of row 0): frame 1 shows background, high (red), low (yellow),
// colour RAM (light blue); frame 2 colour RAM, low (green), high (cyan), background. The
// background of line 0 is blue.
void PutExampleCellLine(TBytes& file, const TIfliFileLayout& layout, std::size_t cell = 5)
{
    file[layout.firstBanks + cell] = 0x27;
    file[layout.firstBitmap + 8 * cell] = 0b00'01'10'11;
    file[layout.secondBanks + cell] = 0x35;
    file[layout.secondBitmap + 8 * cell] = 0b11'10'01'00;
    file[layout.colourRam + cell] = 0x0E;
    file[BackgroundAt(layout, 0)] = 0x06;
}
constexpr std::array<std::uint8_t, 4> kExampleFirst{6, 2, 7, 14};
constexpr std::array<std::uint8_t, 4> kExampleSecond{14, 5, 3, 6};

using TIfliPicTest = test::TInterlaceTest;

TEST_F(TIfliPicTest, BothLayoutsDecodeScreenNibblesColourRamAndBackground)
{
    for (const auto& [layout, name] : {std::pair{kFunpainter, "a.fp2"}, std::pair{kGunpaint, "a.gun"}}) {
        TBytes file = MakeFile(layout);
        PutExampleCellLine(file, layout);
        const TIfliPic picture = test::LoadNamed<TIfliPic>(name, file);
        EXPECT_EQ(picture.LoadStatus(), TLoadStatus::Ok) << name;
        for (int pair = 0; pair < 4; ++pair) {
            const std::uint8_t expected = MixOfColours(kExampleFirst[pair], kExampleSecond[pair]);
            EXPECT_EQ(picture.IndexMap().Value(40 + 2 * pair, 0), expected) << name << " pair " << pair;
            EXPECT_EQ(picture.IndexMap().Value(41 + 2 * pair, 0), expected) << name << " pair " << pair;
        }
        EXPECT_EQ(picture.IndexMap().Value(48, 0), MixOfColours(6, 6)) << name;  // background in both frames
        EXPECT_EQ(picture.IndexMap().Value(40, 1), 0) << name;                   // line 1: black background
        test::ExpectDrawnThroughMixTable(picture);
    }
}

TEST_F(TIfliPicTest, LineBackgroundsComeFromBothBackgroundAreas)
{
    for (const auto& [layout, name] : {std::pair{kFunpainter, "a.fp2"}, std::pair{kGunpaint, "a.gun"}}) {
        for (const int y : {0, 99, 100, 176, 177, 199}) {
            TBytes file = MakeFile(layout);
            file[BackgroundAt(layout, y)] = 0x07;
            const TIfliPic picture = test::LoadNamed<TIfliPic>(name, file);
            EXPECT_EQ(picture.IndexMap().Value(100, y), MixOfColours(7, 7)) << name << " line " << y;
            EXPECT_EQ(picture.IndexMap().Value(100, y == 0 ? 1 : y - 1), 0) << name << " line " << y;
        }
    }
}

TEST_F(TIfliPicTest, Move1ShowsTheSecondFrameOnePixelLeft)
{
    TBytes file = MakeFile(kFunpainter);
    SetBackgrounds(file, kFunpainter, 0x06);
    PutExampleCellLine(file, kFunpainter);

    const TIfliPic plain = test::LoadNamed<TIfliPic>("a.fp2", file);
    EXPECT_EQ(plain.IndexMap().Value(0, 0), MixOfColours(6, 6));
    EXPECT_EQ(plain.IndexMap().Value(42, 0), MixOfColours(2, 5));

    UseOptions(true, 0);
    const TIfliPic moved = test::LoadNamed<TIfliPic>("a.fp2", file);
    EXPECT_EQ(moved.IndexMap().Value(0, 0), MixOfColours(6, 0));  // column 0 mixes with black
    EXPECT_EQ(moved.IndexMap().Value(40, 0), MixOfColours(6, 6));  // frame 2 of pixel 39
    EXPECT_EQ(moved.IndexMap().Value(41, 0), MixOfColours(6, 14));
    EXPECT_EQ(moved.IndexMap().Value(42, 0), MixOfColours(2, 14));
    EXPECT_EQ(moved.IndexMap().Value(43, 0), MixOfColours(2, 5));
}

TEST_F(TIfliPicTest, FliBugColumns)
{
    struct TCase {
        int fliBug;
        std::array<std::uint8_t, 4> shown;  // the four pairs of column 0 (both frames alike)
    };
    // Bits 01, 10, 11, 00: high nibble red, low nibble yellow, colour RAM light blue, background blue.
    const std::array<TCase, 4> cases{{
        {0, {MixOfColours(2, 2), MixOfColours(7, 7), MixOfColours(14, 14), MixOfColours(6, 6)}},
        {1, {MixOfColours(9, 9), MixOfColours(9, 9), MixOfColours(14, 14), MixOfColours(6, 6)}},
        {2, {0, 0, 0, 0}},
        {3, {MixOfColours(2, 2), MixOfColours(7, 7), MixOfColours(14, 14), MixOfColours(6, 6)}},
    }};
    TBytes file = MakeFile(kFunpainter);
    SetBackgrounds(file, kFunpainter, 0x06);
    for (const std::size_t cell : {std::size_t{0}, std::size_t{3}}) {
        for (const std::size_t bank : {kFunpainter.firstBanks, kFunpainter.secondBanks}) file[bank + cell] = 0x27;
        for (const std::size_t bitmap : {kFunpainter.firstBitmap, kFunpainter.secondBitmap})
            file[bitmap + 8 * cell] = 0b01'10'11'00;
        file[kFunpainter.colourRam + cell] = 0x0E;
    }
    for (const TCase& c : cases) {
        UseOptions(false, c.fliBug);
        const TIfliPic picture = test::LoadNamed<TIfliPic>("a.fp2", file);
        for (int pair = 0; pair < 4; ++pair) {
            EXPECT_EQ(picture.IndexMap().Value(2 * pair + 1, 0), c.shown[pair]) << "FLIBug " << c.fliBug;
            // Column 24 lies outside the FLI-bug columns and always shows what is stored.
            EXPECT_EQ(picture.IndexMap().Value(24 + 2 * pair, 0), cases[0].shown[pair]) << "FLIBug " << c.fliBug;
        }
        EXPECT_EQ(picture.IndexMap().Value(23, 5), c.fliBug == 2 ? 0 : MixOfColours(6, 6));
    }
}

TEST_F(TIfliPicTest, FunpainterFilesShowBlackBackgrounds)
{
    TBytes file = MakeFile(kFunpainter);
    SetBackgrounds(file, kFunpainter, 0x06);
    PutExampleCellLine(file, kFunpainter);
    for (const std::string name : {"a.fun", "A.FUN"}) {
        const TIfliPic picture = test::LoadNamed<TIfliPic>(name, file);
        EXPECT_EQ(picture.FileExtension(), name.substr(1));  // letter case kept
        EXPECT_EQ(picture.IndexMap().Value(100, 100), 0) << name;
        EXPECT_EQ(picture.IndexMap().Value(40, 0), MixOfColours(0, 14)) << name;  // bits 00 in frame 1
        EXPECT_EQ(picture.IndexMap().Value(42, 0), MixOfColours(2, 5)) << name;
    }
    EXPECT_EQ(test::LoadNamed<TIfliPic>("A.FP2", file).IndexMap().Value(100, 100), MixOfColours(6, 6));
}

TEST_F(TIfliPicTest, UnpackedFunpainterIsReadWhateverItsLength)
{
    TBytes file = MakeFile(kFunpainter);
    PutExampleCellLine(file, kFunpainter);
    const TIfliPic exact = test::LoadNamed<TIfliPic>("a.fp2", file);

    TBytes longer = file;
    longer.resize(file.size() + 1000, 0xAA);
    const TIfliPic fromLonger = test::LoadNamed<TIfliPic>("a.fp2", longer);
    EXPECT_EQ(fromLonger.IndexMap(), exact.IndexMap());
    EXPECT_EQ(fromLonger.LoadStatus(), TLoadStatus::Ok);

    const TBytes shorter(file.begin(), file.begin() + 9000);
    const TIfliPic fromShorter = test::LoadNamed<TIfliPic>("a.fp2", shorter);
    EXPECT_EQ(fromShorter.LoadStatus(), TLoadStatus::Truncated);
    EXPECT_EQ(fromShorter.IndexMap().Value(42, 0), MixOfColours(2, 0));  // frame 2 lies beyond the end
}

TEST_F(TIfliPicTest, PackedFunpainterUnpacksFromOffset18WithoutTheLastTwoBytes)
{
    TBytes plain = MakeFile(kFunpainter);
    SetBackgrounds(plain, kFunpainter, 0x0B);
    PutExampleCellLine(plain, kFunpainter);
    PutExampleCellLine(plain, kFunpainter, 999);

    TBytes packed(plain.begin(), plain.begin() + 18);
    packed[16] = 1;
    packed[17] = 0xFE;
    const TBytes data = test::PackEscapeRuns(TBytes(plain.begin() + 18, plain.end()), 0xFE);
    packed.insert(packed.end(), data.begin(), data.end());
    packed.insert(packed.end(), {0x12, 0x34});
    EXPECT_EQ(test::LoadNamed<TIfliPic>("a.fp2", packed).IndexMap(), test::LoadNamed<TIfliPic>("a.fp2", plain).IndexMap());

    // Runs up to the background of line 0, then two bytes: they are the packer's trailer, not data.
    TBytes trailer(packed.begin(), packed.begin() + 18);
    for (int run = 0; run < 63; ++run) trailer.insert(trailer.end(), {0xFE, 255, 0x00});
    trailer.insert(trailer.end(), {0xFE, 135, 0x00, 0x06, 0x06});
    EXPECT_EQ(test::LoadNamed<TIfliPic>("a.fp2", trailer).IndexMap().Value(0, 0), 0);
    trailer.insert(trailer.end(), {0x00, 0x00});
    EXPECT_EQ(test::LoadNamed<TIfliPic>("a.fp2", trailer).IndexMap().Value(0, 0), MixOfColours(6, 6));
}

TEST_F(TIfliPicTest, RecognitionByFirstByteOrGunpaintSize)
{
    struct TCase {
        std::size_t size;
        std::uint8_t firstByte;
        const char* name;
        bool recognised;
    };
    const std::array<TCase, 7> cases{{
        {33603, 0x00, "a.gun", true},
        {33603, 0x37, "a.gun", true},  // the Gunpaint load address is not checked
        {33602, 0x00, "a.gun", false},
        {33604, 0x00, "a.gun", false},
        {33700, 0xF0, "a.gun", true},
        {33694, 0x00, "a.fp2", false},
        {100, 0xF0, "a.fp2", true},
    }};
    for (const TCase& c : cases) {
        TBytes file(c.size, 0x55);  // every pixel would show a colour
        file[0] = c.firstByte;
        const TIfliPic picture = test::LoadNamed<TIfliPic>(c.name, file);
        EXPECT_EQ(picture.LoadStatus() != TLoadStatus::Unrecognised, c.recognised) << c.size << " " << c.name;
        if (!c.recognised) {
            EXPECT_TRUE(test::AllZero(picture.IndexMap())) << c.size;
        }
        EXPECT_EQ(picture.GetWidth(), 320);
        EXPECT_EQ(picture.GetHeight(), 200);
        test::ExpectDrawnThroughMixTable(picture);
    }
}

TEST_F(TIfliPicTest, OtherExtensionsReadTheGunpaintLayout)
{
    TBytes file = MakeFile(kGunpaint);
    PutExampleCellLine(file, kGunpaint);
    for (const char* name : {"a.gun", "a.xyz", "A.GUN"})
        EXPECT_EQ(test::LoadNamed<TIfliPic>(name, file).IndexMap().Value(42, 0), MixOfColours(2, 5)) << name;
}

// ---- Writing

// Pairs alternate between two mixed colours that change from cell to cell, from rank sets chosen
// so that no two of a line's candidates share a mixed colour: every line is shown as it is.
std::uint8_t RepresentablePixel(int x, int y)
{
    const int cell = (y / 8) * 40 + x / 8;
    if ((x / 2) % 2 == 0) return static_cast<std::uint8_t>(16 * (1 + cell % 2) + (cell / 2 % 2 == 0 ? 8 : 10));
    return static_cast<std::uint8_t>(16 * (4 + cell % 3) + 12 + (cell + y) % 3);
}

TBytes Written(const TByteMap& map)
{
    return test::WrittenBy<TIfliPic>(map);
}

TEST_F(TIfliPicTest, WrittenFileLayout)
{
    const TBytes file = Written(test::MapOf(320, 200, RepresentablePixel));
    ASSERT_EQ(file.size(), 33694u);
    EXPECT_EQ(file[0], 0xF0);
    EXPECT_EQ(file[1], 0x3F);
    EXPECT_EQ(std::string(file.begin() + 2, file.begin() + 16), "FUNPAINT (MT) ");
    EXPECT_EQ(file[16], 0);  // not packed
    EXPECT_EQ(file[17], 0);
    for (std::size_t unused = 16210; unused < 16218; ++unused) EXPECT_EQ(file[unused], 0);
    for (std::size_t unused = 16318; unused < 16402; ++unused) EXPECT_EQ(file[unused], 0);
    for (std::size_t cell = 1000; cell < 1024; ++cell) EXPECT_EQ(file[18 + cell], 0);  // bank tails
}

TEST_F(TIfliPicTest, LineBackgroundIsTheRankMostUsedWhereSegmentsNeedMoreThanFourRanks)
{
    TByteMap map(320, 200);
    map.Clear(0x12);  // two ranks per segment: no line needs a background
    // Line 3, segment 2: ranks 1..7, rank 7 twice as often as the others.
    const std::array<std::uint8_t, 8> busy{0x12, 0x12, 0x34, 0x34, 0x56, 0x56, 0x77, 0x77};
    std::copy(busy.begin(), busy.end(), map.ScanLine(3) + 16);
    // Line 150: two segments of ranks 2..6; ranks 2 and 6 tie, the higher wins.
    const std::array<std::uint8_t, 8> tie{0x23, 0x45, 0x62, 0x36, 0x26, 0x26, 0x26, 0x26};
    std::copy(tie.begin(), tie.end(), map.ScanLine(150));
    std::copy(tie.begin(), tie.end(), map.ScanLine(150) + 296);
    const TBytes file = Written(map);
    EXPECT_EQ(file[16218 + 0], LumaToC64[15]);
    EXPECT_EQ(file[16218 + 3], LumaToC64[7]);
    EXPECT_EQ(file[33594 + 50], LumaToC64[6]);
    EXPECT_EQ(file[33594 + 99], LumaToC64[15]);
}

TEST_F(TIfliPicTest, ColourRamRankOfACell)
{
    TByteMap map(320, 200);
    map.Clear(0x12);
    // Cell 1, line 0: first-frame ranks 3, 4, 5, 5 need the colour RAM (three ranks, none the
    // line's background, rank 1); rank 5 wins. Second-frame ranks 1, 1, 1, 1 do not.
    for (const auto& [x, value] : {std::pair{8, 0x31}, std::pair{10, 0x41}, std::pair{12, 0x51}, std::pair{14, 0x51}})
        map.SetValue(x, 0, static_cast<std::uint8_t>(value));
    const TBytes file = Written(map);
    EXPECT_EQ(file[16402 + 0], LumaToC64[15]);  // no line needs it
    EXPECT_EQ(file[16402 + 1], LumaToC64[5]);
}

TEST_F(TIfliPicTest, ChooseIfliLineColoursTies)
{
    const TMixedDistances mix(BuildMixTable());
    struct TCase {
        const char* what;
        std::array<std::uint8_t, 4> pairs;
        std::uint8_t background, colourRam;
        TIfliLineColours expected;
    };
    // 0x07 and 0x33 are the same mixed colour: equal distances go to the later candidate.
    const std::array<TCase, 3> cases{{
        {"representable line, first pair wins", {0x12, 0x34, 0x12, 0x34}, 15, 14, {1, 3, 2, 4, {0x12, 0x34, 0x12, 0x34}}},
        {"later candidate wins a tie", {0x07, 0x33, 0x33, 0x07}, 15, 14, {0, 3, 7, 3, {0x07, 0x33, 0x33, 0x33}}},
        {"a single colour", {0x55, 0x55, 0x55, 0x55}, 15, 15, {5, 5, 5, 5, {0x55, 0x55, 0x55, 0x55}}},
    }};
    for (const TCase& c : cases) EXPECT_EQ(ChooseIfliLineColours(c.pairs, c.background, c.colourRam, mix), c.expected) << c.what;
}

TEST_F(TIfliPicTest, ChooseIfliLineColoursReplacesWhatCannotBeShown)
{
    const TMixedDistances mix(BuildMixTable());
    // Four different colours in both frames, no help from colour RAM or background: two pixels
    // keep theirs, the two others take their nearest shown colour.
    const std::array<std::uint8_t, 4> pairs{0x1E, 0x4B, 0x87, 0xD2};
    const TIfliLineColours colours = ChooseIfliLineColours(pairs, 0, 0, mix);
    int kept = 0;
    for (int i = 0; i < 4; ++i) kept += colours.pixels[i] == pairs[i];
    EXPECT_GE(kept, 2);
    const std::array<std::uint8_t, 4> first{colours.firstHigh, colours.firstLow, 0, 0};
    const std::array<std::uint8_t, 4> second{colours.secondHigh, colours.secondLow, 0, 0};
    for (const std::uint8_t pixel : colours.pixels) {
        EXPECT_NE(std::find(first.begin(), first.end(), pixel >> 4), first.end());
        EXPECT_NE(std::find(second.begin(), second.end(), pixel & 15), second.end());
    }
}

TEST_F(TIfliPicTest, RoundTripShowsTheMapAndWithMove1TheSecondFrameOneRight)
{
    const TByteMap map = test::MapOf(320, 200, RepresentablePixel);
    const TBytes file = Written(map);
    EXPECT_EQ(test::LoadNamed<TIfliPic>("a.fp2", file).IndexMap(), map);

    UseOptions(true, 0);
    const TByteMap moved = test::LoadNamed<TIfliPic>("a.fp2", file).IndexMap();
    test::ExpectSecondFrameOneRight(map, moved);
}

TEST_F(TIfliPicTest, AMapTheCountsMisjudgeIsWrittenWithColoursThatShowItUnchanged)
{
    // Every cell line: the first frame shows ranks 1 and 2, the second 3 and 4, each beside the
    // background 5. No two pixels carry all four own ranks, so colours chosen from two pixels
    // cannot show the line; background 5 with the frames' own pairs can.
    const std::array<std::uint8_t, 4> pairs{0x15, 0x25, 0x53, 0x54};
    ASSERT_NE(ChooseIfliLineColours(pairs, 5, 15, FixedMixedDistances()).pixels, pairs);
    TByteMap map(320, 200);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) map.SetValue(x, y, pairs[static_cast<std::size_t>(x / 2 % 4)]);
    EXPECT_EQ(test::LoadNamed<TIfliPic>("a.fp2", test::WrittenBy<TIfliPic>(map, true)).IndexMap(), map);
    // Unless asked to keep it, the writer chooses by count as it always has.
    EXPECT_NE(test::LoadNamed<TIfliPic>("a.fp2", Written(map)).IndexMap(), map);
}

TEST_F(TIfliPicTest, AMapWhoseOddColumnsLeaveTheirPairsIsWrittenByCountAlsoWhenKept)
{
    // The even columns as in the map the counts misjudge, which other colours show as they are;
    // the odd columns of another colour, which no multicolour pixel pair can hold.
    const std::array<std::uint8_t, 4> pairs{0x15, 0x25, 0x53, 0x54};
    TByteMap map(320, 200);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) map.SetValue(x, y, x % 2 == 0 ? pairs[static_cast<std::size_t>(x / 2 % 4)] : 0x00);
    EXPECT_EQ(test::WrittenBy<TIfliPic>(map, true), Written(map));
}

TEST_F(TIfliPicTest, A296ColumnMapGoesRightOfTheFliBugColumns)
{
    const TByteMap map = test::MapOf(296, 200, RepresentablePixel);
    const TByteMap shown = test::LoadNamed<TIfliPic>("a.fp2", Written(map)).IndexMap();
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 24; ++x) ASSERT_EQ(shown.Value(x, y), 0);
        for (int x = 0; x < 296; ++x) ASSERT_EQ(shown.Value(24 + x, y), map.Value(x, y)) << x << "," << y;
    }
}

TEST_F(TIfliPicTest, OtherMapSizesKeepTheirRows)
{
    const TByteMap small = test::MapOf(160, 100, RepresentablePixel);
    const TByteMap shown = test::LoadNamed<TIfliPic>("a.fp2", Written(small)).IndexMap();
    EXPECT_EQ(shown.Value(0, 0), small.Value(0, 0));
    EXPECT_EQ(shown.Value(159, 99), small.Value(159, 99));
    EXPECT_EQ(Written(test::MapOf(400, 300, RepresentablePixel)).size(), 33694u);
}

TEST(TIfliPicFramePairs, EvenAndOddColumnsBecomeTheTwoFrames)
{
    TByteMap colours(5, 1);
    for (int x = 0; x < 5; ++x) colours.SetValue(x, 0, std::array<std::uint8_t, 5>{2, 7, 1, 0, 6}[x]);
    const TByteMap mixed = MixedMapOfFramePairs(colours);
    EXPECT_EQ(mixed.Value(0, 0), 16 * 4 + 13);  // red with yellow
    EXPECT_EQ(mixed.Value(1, 0), 16 * 4 + 13);
    EXPECT_EQ(mixed.Value(2, 0), 16 * 15 + 0);  // white with black
    EXPECT_EQ(mixed.Value(3, 0), 16 * 15 + 0);
    EXPECT_EQ(mixed.Value(4, 0), 16 * 1 + 1);  // the last column alone: blue in both frames
}

TEST_F(TIfliPicTest, Registration)
{
    TPictureRegistry registry;
    RegisterIfliPic(registry);
    test::ExpectRegistered(registry, "TIfliPic", {{"fp2", "Funpainter2"}, {"fun", "Funpainter"}, {"gun", "Gunpaint"}});
}

// The pixels read off the files' bytes by hand (Move1 off, FLIBug 0).
TEST_F(TIfliPicTest, GoldenFunpainter2)
{
    // Cell 500, line 0 (y 96): frame 1 screen $44, bitmap 11 01 11 11, colour RAM $0A; frame 2
    // screen $22, bitmap 01 01 01 01: light red and purple over red.
    test::ExpectGoldenSample<TIfliPic>("fp2", "dlph__a_cherry_to_cherish4-wiki.fp2", {{160, 96, 10, 2}, {162, 96, 4, 2}, {164, 96, 10, 2}, {166, 96, 10, 2}});
}

TEST_F(TIfliPicTest, GoldenFunpainter)
{
    // Cell 620, line 5 (y 125): frame 1 screen $2F, bitmap 00 01 11 10, colour RAM $08; frame 2
    // screen $2A, bitmap 01 01 10 11. The stored background $16 is not shown: black.
    test::ExpectGoldenSample<TIfliPic>("fun", "dlph__Valsary.fun", {{160, 125, 0, 2}, {162, 125, 2, 2}, {164, 125, 8, 10}, {166, 125, 15, 8}});
}

TEST_F(TIfliPicTest, GoldenGunpaint)
{
    // Cell 460, line 3 (y 91): frame 1 screen $C0, bitmap 01 01 01 11, colour RAM $0B; frame 2
    // screen $CF, bitmap 01 10 01 01.
    test::ExpectGoldenSample<TIfliPic>("gun", "dlph__Gunpaint.gun", {{160, 91, 12, 12}, {162, 91, 12, 15}, {164, 91, 12, 12}, {166, 91, 11, 12}});
}

TEST_F(TIfliPicTest, Robustness)
{
    TBytes funpainter = MakeFile(kFunpainter);
    SetBackgrounds(funpainter, kFunpainter, 0x06);
    PutExampleCellLine(funpainter, kFunpainter);
    test::ExpectRobust<TIfliPic>("a.fp2", funpainter);
    TBytes packed(funpainter.begin(), funpainter.begin() + 18);
    packed[16] = 1;
    packed[17] = 0xFE;
    const TBytes data = test::PackEscapeRuns(TBytes(funpainter.begin() + 18, funpainter.end()), 0xFE);
    packed.insert(packed.end(), data.begin(), data.end());
    test::ExpectRobust<TIfliPic>("a.fp2", packed);
    test::ExpectRobust<TIfliPic>("a.gun", MakeFile(kGunpaint));
    // Runs that would unpack far beyond the memory image stop at its end.
    TBytes endless(packed.begin(), packed.begin() + 18);
    for (int run = 0; run < 1000; ++run) endless.insert(endless.end(), {0xFE, 255, 0x11});
    EXPECT_EQ(test::LoadNamed<TIfliPic>("a.fp2", endless).GetWidth(), 320);
}

}  // namespace
}  // namespace velkar
