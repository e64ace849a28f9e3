#include "convert/PixelPainting.h"

#include "ConvertTestSupport.h"
#include "PixelTestSupport.h"
#include "RandomPicture.h"
#include "convert/CellPicture.h"
#include "convert/FliConvert.h"
#include "convert/InterlaceConvert.h"
#include "convert/MulticolourConvert.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace velkar {
namespace {

using K = TPixelKind;
using P = TClashPolicy;
using test::GreyLevels;
using test::GridMap;
using test::GridRows;
using test::Interlaced;
using test::LegalInMode;

struct TStrokeCase {
    const char* name;
    K kind;
    P policy;
    std::vector<std::string> before;
    std::function<void(TPixelCanvas&)> stroke;
    std::vector<std::string> after;
    std::vector<int> clashed;
};

struct TPainted {
    TByteMap map;
    TPaintResult result;
};

TPainted Painted(K kind, P policy, const std::vector<std::string>& rows, const std::function<void(TPixelCanvas&)>& stroke,
                 std::optional<std::uint8_t> background = std::nullopt)
{
    TPainted painted{GridMap(kind, rows), {}};
    static const TColourList plain = GreyLevels(false), mixed = GreyLevels(true);
    TPixelCanvas canvas(painted.map, kind, DeriveAttributes(painted.map, PixelRulesOf(kind), background),
                        Interlaced(kind) ? mixed : plain, policy);
    stroke(canvas);
    painted.result = canvas.TakeResult();
    return painted;
}

// Each mode's rules with a stroke that fits and one that clashes, under both settings; every
// pixel of the result is checked. Grid pixels: pairs of map columns in the double-pixel modes.
TEST(PixelPaintingTest, StrokesInEveryModeGiveExactlyThesePixels)
{
    const std::vector<TStrokeCase> cases{
        {"free: a line of any colours", K::Free, P::ReplaceLeastUsed, {"1234", "5678"},
         [](TPixelCanvas& c) { PaintLine(c, {0, 0}, {3, 1}, 9); }, {"9934", "5699"}, {}},
        // Hires: the cell shows 0 and F; painting 1 makes F (one pixel) give way to the nearest of
        // 0 and 1, which is 1.
        {"hires: the least used colour gives way", K::Hires, P::ReplaceLeastUsed, {"0000000F", "00000000"},
         [](TPixelCanvas& c) { PaintLine(c, {0, 1}, {3, 1}, 1); }, {"00000001", "11110000"}, {0}},
        {"hires: left pixels stay", K::Hires, P::LeaveThePixel, {"0000000F", "00000000"},
         [](TPixelCanvas& c) { PaintLine(c, {0, 1}, {3, 1}, 1); }, {"0000000F", "00000000"}, {0}},
        // The pixel at 6 finds no room; the one at 7 replaces F, which leaves room.
        {"hires: the next cell has room", K::Hires, P::LeaveThePixel, {"0000000F00000000"},
         [](TPixelCanvas& c) { PaintLine(c, {6, 0}, {9, 0}, 1); }, {"0000000111000000"}, {0}},
        // Multicolour, background 0: the cell's own 4, 8, C are full; 5 makes the least used own
        // colour (4, the lowest of equals) give way to its nearest left: 5 (of 0, 5, 8, C).
        {"multicolour: background plus three", K::Multicolour, P::ReplaceLeastUsed, {"48C0", "0000"},
         [](TPixelCanvas& c) { c.Paint({3, 1}, 5); }, {"58C0", "0005"}, {0}},
        {"multicolour: the background always fits", K::Multicolour, P::LeaveThePixel, {"48C0", "0000"},
         [](TPixelCanvas& c) { PaintRectangle(c, {0, 0}, {1, 1}, 0, true); }, {"00C0", "0000"}, {}},
        {"multicolour: left pixels stay", K::Multicolour, P::LeaveThePixel, {"48C0", "0000"},
         [](TPixelCanvas& c) { PaintLine(c, {0, 1}, {3, 1}, 5); }, {"48C0", "0000"}, {0}},
        // Hires FLI: each line of a cell has two colours; a third in line 0 pushes out 2 there
        // (1 and 3 as near: the lower), line 1 keeps its own.
        {"hires FLI: per cell line", K::HiresFli, P::ReplaceLeastUsed, {"11111112", "45454545"},
         [](TPixelCanvas& c) { c.Paint({0, 0}, 3); }, {"31111111", "45454545"}, {0}},
        // FLI: black background; the colour RAM is the colour the cell shows most (1); each line
        // has two screen colours besides. Line 1's third own colour makes its least used (2) give
        // way to the nearest of 0, 1, 6, 7: 1.
        {"FLI: background, colour RAM, two per line", K::Fli, P::ReplaceLeastUsed, {"1110", "1260"},
         [](TPixelCanvas& c) { c.Paint({0, 0}, 7); }, {"7110", "1260"}, {}},
        {"FLI: a third screen colour in a line", K::Fli, P::ReplaceLeastUsed, {"1110", "1260"},
         [](TPixelCanvas& c) { c.Paint({3, 1}, 7); }, {"1110", "1167"}, {0}},
        {"FLI: left pixels stay", K::Fli, P::LeaveThePixel, {"1110", "1260"},
         [](TPixelCanvas& c) { c.Paint({3, 1}, 7); }, {"1110", "1260"}, {0}},
        // Interlaced FLI: each frame of a cell line keeps two ranks besides the row's background
        // (0) and the colour RAM (1). Line 0's first frame holds 1, 2, 3; painting 45 there pushes
        // out 2 (the lower of the least used), whose pixel keeps its second frame and takes the
        // nearest first-frame rank left: 11 and 31 are as near, the lower wins.
        {"IFLI: each frame on its own", K::InterlacedFli, P::ReplaceLeastUsed, {"11112131", "10101010"},
         [](TPixelCanvas& c) { c.Paint({0, 0}, 0x45); }, {"45111131", "10101010"}, {0}},
        {"IFLI: a mixed colour that fits both frames", K::InterlacedFli, P::LeaveThePixel, {"11112131", "10101010"},
         [](TPixelCanvas& c) { c.Paint({0, 1}, 0x31); }, {"11112131", "31101010"}, {}},
        // Multicolour interlace, background 0: both frames share the colour RAM (1); each has two
        // own ranks per cell. A third in the second frame pushes out its least used (3): 33
        // becomes 32 (32 and 34 as near).
        {"MCI: a third own rank in the second frame", K::MulticolourInterlace, P::ReplaceLeastUsed,
         {"11122233", "00000000"}, [](TPixelCanvas& c) { c.Paint({3, 1}, 0x04); }, {"11122232", "00000004"}, {0}},
        {"MCI: left pixels stay", K::MulticolourInterlace, P::LeaveThePixel, {"11122233", "00000000"},
         [](TPixelCanvas& c) { c.Paint({3, 1}, 0x04); }, {"11122233", "00000000"}, {0}},
    };
    for (const TStrokeCase& c : cases) {
        const TPainted painted = Painted(c.kind, c.policy, c.before, c.stroke);
        EXPECT_EQ(GridRows(c.kind, painted.map), c.after) << c.name;
        EXPECT_EQ(painted.result.clashedCells, c.clashed) << c.name;
    }
}

// The shapes on a free 8 x 5 grid, drawn in 1 on 0.
TEST(PixelPaintingTest, ShapesCoverTheseGridPixels)
{
    const std::vector<std::string> empty(5, "00000000");
    struct TShape {
        const char* name;
        std::function<void(TPixelCanvas&)> stroke;
        std::vector<std::string> after;
    };
    const std::vector<TShape> shapes{
        {"line", [](TPixelCanvas& c) { PaintLine(c, {0, 0}, {7, 3}, 1); },
         {"11000000", "00110000", "00001100", "00000011", "00000000"}},
        {"pen step, backwards", [](TPixelCanvas& c) { PaintPen(c, {5, 4}, {1, 4}, 1); },
         {"00000000", "00000000", "00000000", "00000000", "01111100"}},
        {"rectangle", [](TPixelCanvas& c) { PaintRectangle(c, {6, 3}, {1, 0}, 1, false); },
         {"01111110", "01000010", "01000010", "01111110", "00000000"}},
        {"filled rectangle beyond the edge", [](TPixelCanvas& c) { PaintRectangle(c, {6, 3}, {9, 7}, 1, true); },
         {"00000000", "00000000", "00000000", "00000011", "00000011"}},
        {"ellipse", [](TPixelCanvas& c) { PaintEllipse(c, {0, 0}, {6, 4}, 1, false); },
         {"01111100", "10000010", "10000010", "10000010", "01111100"}},
        {"filled ellipse", [](TPixelCanvas& c) { PaintEllipse(c, {0, 0}, {6, 4}, 1, true); },
         {"01111100", "11111110", "11111110", "11111110", "01111100"}},
    };
    for (const TShape& shape : shapes)
        EXPECT_EQ(GridRows(K::Free, Painted(K::Free, P::ReplaceLeastUsed, empty, shape.stroke).map), shape.after)
            << shape.name;
}

TEST(PixelPaintingTest, FillTakesTheConnectedAreaOfOneColour)
{
    const std::vector<std::string> rows{"00100000", "00101110", "11100010", "00001110"};
    const auto fill = [](TGridPoint at, std::uint8_t value) {
        return [at, value](TPixelCanvas& c) { PaintFill(c, at, value); };
    };
    EXPECT_EQ(GridRows(K::Free, Painted(K::Free, P::ReplaceLeastUsed, rows, fill({0, 0}, 5)).map),
              (std::vector<std::string>{"55100000", "55101110", "11100010", "00001110"}));
    EXPECT_EQ(GridRows(K::Free, Painted(K::Free, P::ReplaceLeastUsed, rows, fill({5, 2}, 5)).map),
              (std::vector<std::string>{"00155555", "00151115", "11155515", "55551115"}));
    // Multicolour: the fill works in pairs, and the cells it reaches keep the rules.
    const TPainted mc = Painted(K::Multicolour, P::ReplaceLeastUsed, {"0000", "0120"}, fill({3, 0}, 3));
    EXPECT_EQ(GridRows(K::Multicolour, mc.map), (std::vector<std::string>{"3333", "3123"}));
}

std::set<int> CellsThatDiffer(const TByteMap& a, const TByteMap& b)
{
    std::set<int> cells;
    const int columns = (a.Width() + 7) / 8;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.Value(x, y) != b.Value(x, y)) cells.insert(y / 8 * columns + x / 8);
    return cells;
}

// Random rectangles in random colours, under both settings: the picture keeps its mode's rules
// after every one, and only the cells under the rectangle change.
TEST(PixelPaintingTest, RandomStrokesKeepEveryModeLegalAndTouchOnlyTheirCells)
{
    const std::array kinds{K::Free, K::Hires, K::Multicolour, K::HiresFli, K::Fli, K::InterlacedFli,
                           K::MulticolourInterlace};
    std::mt19937 random(2027);
    for (const K kind : kinds)
        for (const P policy : {P::ReplaceLeastUsed, P::LeaveThePixel}) {
            TByteMap map(48, 32);
            const TColourList colours = GreyLevels(Interlaced(kind));
            const TPixelRules rules = PixelRulesOf(kind);
            TPixelCanvas canvas(map, kind, DeriveAttributes(map, rules, kFliBackground), colours, policy);
            for (int stroke = 0; stroke < 150; ++stroke) {
                const TByteMap before = map;
                const TGridPoint a{static_cast<int>(random() % canvas.GridWidth()), static_cast<int>(random() % 32)};
                const TGridPoint b{a.x + static_cast<int>(random() % 5), a.y + static_cast<int>(random() % 5)};
                const auto value = static_cast<std::uint8_t>(Interlaced(kind) ? random() % 256 : random() % 16);
                PaintRectangle(canvas, a, b, value, true);
                const TPaintResult result = canvas.TakeResult();
                ASSERT_TRUE(LegalInMode(kind, map, canvas.Attributes())) << PixelKindName(kind) << " " << stroke;
                const std::set<int> changed = CellsThatDiffer(before, map);
                EXPECT_EQ(changed, std::set<int>(result.changedCells.begin(), result.changedCells.end()));
                for (const int cell : changed) {
                    const int cx = cell % 6 * 8 / rules.pixelWidth, cy = cell / 6 * 8;
                    const int cellGridWidth = 8 / rules.pixelWidth;
                    EXPECT_TRUE(cx <= std::min(b.x, canvas.GridWidth() - 1) && cx + cellGridWidth > a.x &&
                                cy <= b.y && cy + 8 > a.y)
                        << PixelKindName(kind) << " cell " << cell << " outside the stroke";
                }
            }
        }
}

// The attributes read back from what each conversion made let every cell keep the rules.
TEST(PixelPaintingTest, AttributesReadBackFromConvertedPicturesKeepTheRules)
{
    const TColourMatcher matcher = test::ShippedMatcher();
    const TColourList colours = C64ColourList(matcher.RankPalette());
    const TBitmap32 photo = test::GradientPicture(64, 32);
    {
        TBitmap32 picture = photo;
        TByteMap map;
        C16Convert(matcher, picture, true, map);
        const std::uint8_t background = MultiConvert(matcher, map);
        const TCellAttributes attributes = DeriveAttributes(map, PixelRulesOf(K::Multicolour), background);
        EXPECT_EQ(attributes.rowBackground.at(0), background);
        EXPECT_TRUE(KeepsRules(map, PixelRulesOf(K::Multicolour), attributes));
    }
    {
        TBitmap32 picture = DoublePixelled(photo, 32);
        TByteMap map;
        FLIConvert(matcher, picture, map, colours);
        EXPECT_TRUE(KeepsRules(map, PixelRulesOf(K::Fli), DeriveAttributes(map, PixelRulesOf(K::Fli), kFliBackground)));
    }
    {
        TBitmap32 picture = photo;
        TByteMap map;
        C136Convert(matcher, picture, true, map, matcher.MixRGB());
        const TPixelRules rules = PixelRulesOf(K::InterlacedFli);
        EXPECT_TRUE(KeepsRules(map, rules, DeriveAttributes(map, rules)));
    }
    {
        TBitmap32 picture = photo;
        TByteMap map;
        CMCIConvert(matcher, picture, true, map, matcher.MixRGB());
        const TPixelRules rules = PixelRulesOf(K::MulticolourInterlace);
        EXPECT_TRUE(KeepsRules(map, rules, DeriveAttributes(map, rules)));
    }
}

TEST(PixelPaintingTest, TheWindowStateNamesTheRules)
{
    const TByteMap pairs = GridMap(K::Multicolour, {"1234"});
    const TByteMap singles = GridMap(K::Free, {"12345678"});
    const TByteMap twoColours = GridMap(K::Free, {"12121212"});
    using M = TPictureMode;
    EXPECT_EQ(PixelKindOf(2, M::Multicolour, true, twoColours), K::Hires);
    EXPECT_EQ(PixelKindOf(4, M::Multicolour, true, pairs), K::Multicolour);
    EXPECT_EQ(PixelKindOf(16, M::Multicolour, true, twoColours), K::Hires);
    EXPECT_EQ(PixelKindOf(16, M::Multicolour, true, singles), K::Free);
    EXPECT_EQ(PixelKindOf(16, M::Fli, true, pairs), K::Fli);
    EXPECT_EQ(PixelKindOf(16, M::Fli, true, twoColours), K::HiresFli);
    EXPECT_EQ(PixelKindOf(16, M::Fli, true, singles), K::Fli) << "the FLI conversion of single pixels reads pairs";
    EXPECT_EQ(PixelKindOf(16, M::GoDot, true, singles), K::Free);
    EXPECT_EQ(PixelKindOf(136, M::InterlacedFli, false, pairs), K::InterlacedFli);
    EXPECT_EQ(PixelKindOf(136, M::MulticolourInterlace, false, pairs), K::MulticolourInterlace);
    EXPECT_EQ(PixelKindOf(256, M::TrueColour, false, singles), std::nullopt);
    EXPECT_EQ(PixelKindOf(4, M::Multicolour, true, TByteMap{}), std::nullopt);
}

TEST(PixelPaintingTest, BrushCopiesFlipsAndStampsGridPixels)
{
    TByteMap map = GridMap(K::Free, {"1200", "3400", "0000"});
    const TColourList colours = GreyLevels(false);
    TPixelCanvas canvas(map, K::Free, DeriveAttributes(map, PixelRulesOf(K::Free)), colours, P::ReplaceLeastUsed);
    const TPixelBrush brush = CopyBrush(canvas, {1, 1}, {0, 0});
    ASSERT_EQ(brush.width, 2);
    ASSERT_EQ(brush.height, 2);
    PaintBrush(canvas, FlippedHorizontally(brush), {2, 0});
    PaintBrush(canvas, FlippedVertically(brush), {3, 2});  // half outside: cut
    EXPECT_EQ(GridRows(K::Free, map), (std::vector<std::string>{"1221", "3443", "0003"}));
    EXPECT_TRUE(CopyBrush(canvas, {9, 9}, {7, 7}).Empty());
}

TEST(PixelPaintingTest, CellColoursNameSharedAndOwnColoursMostUsedFirst)
{
    const TByteMap map = GridMap(K::Fli, {"1110", "1266"});
    const TCellAttributes attributes = DeriveAttributes(map, PixelRulesOf(K::Fli), kFliBackground);
    const TCellColours line1 = CellColoursAt(map, K::Fli, attributes, 0, 1);
    EXPECT_EQ(line1.background, 0);
    EXPECT_EQ(line1.colourRam, 1);
    EXPECT_EQ(line1.own[0], (std::vector<std::uint8_t>{6, 2}));
}

}  // namespace
}  // namespace velkar
