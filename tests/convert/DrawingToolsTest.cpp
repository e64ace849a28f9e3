/*
 * Checks the drawing tools pixel by pixel on small bitmaps, then the way a document applies them.
 * In the first part pictures are turned into rows of characters and compared with expected rows,
 * so a failure prints as a picture. Most cases run in both kinds of mode: the double pixel modes,
 * where a point is widened to the pair that starts at its even x, and GoDot and true colour, where
 * a pixel stands alone. The fixture at the end hands a tool to the document's Draw, which records
 * one undo step, lets the tool paint and converts the result again in the current mode.
 */
#include "convert/DrawingTools.h"

#include "ConvertTestSupport.h"
#include "convert/TImageDocument.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velkar {
namespace {

// A new TBitmap32 reads as kPaper, and the tests count on it: they draw on fresh bitmaps and
// expect '.' wherever the tool did not paint. Making kPaper another colour would turn those pixels
// into 'o'.
constexpr TColour32 kInk = 0xFFFFFFFF;
constexpr TColour32 kPaper = kOpaqueBlack;
constexpr TColour32 kOther = 0xFF0000FF;

// The picture as rows: 'X' the ink, '.' the paper, 'o' anything else.
std::vector<std::string> Rows(const TBitmap32& picture)
{
    std::vector<std::string> rows;
    for (int y = 0; y < picture.Height(); ++y) {
        std::string row;
        for (int x = 0; x < picture.Width(); ++x) {
            const TColour32 pixel = picture.Pixel(x, y);
            row += pixel == kInk ? 'X' : pixel == kPaper ? '.' : 'o';
        }
        rows.push_back(row);
    }
    return rows;
}

// A picture from rows as Rows gives them.
TBitmap32 PictureOfRows(const std::vector<std::string>& rows)
{
    // The first row sets the width, so the list must not be empty (at(0) throws) and the other
    // rows must be as long as the first, because rows[y][x] is read without a range check.
    TBitmap32 picture(static_cast<int>(rows.at(0).size()), static_cast<int>(rows.size()));
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x)
            picture.SetPixel(x, y, rows[y][x] == 'X' ? kInk : rows[y][x] == 'o' ? kOther : kPaper);
    return picture;
}

// Counts through Rows, so a pixel is ink just when it equals kInk exactly; a blended or nearly
// white pixel would count as 'o' and be missed.
int InkCount(const TBitmap32& picture)
{
    int count = 0;
    for (const std::string& row : Rows(picture)) count += static_cast<int>(std::count(row.begin(), row.end(), 'X'));
    return count;
}

TEST(DrawingToolsTest, PenSetsAPixelPairInTheDoublePixelModes)
{
    struct TCase {
        TPictureMode mode;
        int x;
        std::string row;
    };
    // In a pair mode the lowest bit of x is dropped: x = 7 and x = 6 both set 6 and 7, and x = 9
    // sets 8 and 9, the last pair of the ten pixels. GoDot has 16 colours but single pixels, so x
    // = 7 sets 7 alone.
    const TCase cases[] = {
        {TPictureMode::Multicolour, 7, "......XX.."},
        {TPictureMode::Fli, 6, "......XX.."},
        {TPictureMode::MulticolourInterlace, 0, "XX........"},
        {TPictureMode::InterlacedFli, 9, "........XX"},
        {TPictureMode::GoDot, 7, ".......X.."},
        {TPictureMode::TrueColour, 0, "X........."},
    };
    for (const TCase& c : cases) {
        TBitmap32 picture(10, 1);
        PenAt(picture, c.mode, {c.x, 0}, kInk);
        EXPECT_EQ(Rows(picture)[0], c.row) << static_cast<int>(c.mode) << " at " << c.x;
    }
}

TEST(DrawingToolsTest, PenOutsideThePictureChangesNothing)
{
    TBitmap32 picture(4, 2);
    // One point beyond each side: x = 4 and y = 2 equal the width and height and are the first
    // values outside. x = -1 is the delicate one in a pair mode. It belongs to the pair -2 and -1;
    // rounding it toward zero would give the pair 0 and 1 and put ink in the picture.
    for (const TPixelPoint point : {TPixelPoint{-1, 0}, TPixelPoint{4, 0}, TPixelPoint{0, 2}, TPixelPoint{0, -1}}) {
        PenAt(picture, TPictureMode::Multicolour, point, kInk);
        PenAt(picture, TPictureMode::TrueColour, point, kInk);
    }
    EXPECT_EQ(InkCount(picture), 0);
}

TEST(DrawingToolsTest, TwoPointShapesCoverWholePairsInTheDoublePixelModes)
{
    // A shape in a pair mode is drawn as two strokes one pixel apart. Both ends are first moved to
    // their even x, 3 to 2 and 8 to 8, and the second stroke is the same shape shifted right by
    // one, from 3 to 9. The rows 1 and 4 are not touched.
    EXPECT_EQ(ShapeStrokes(TPictureMode::Multicolour, {3, 1}, {8, 4}),
              (std::vector<TStroke>{{{2, 1}, {8, 4}}, {{3, 1}, {9, 4}}}));
    // Negative ends round down, not toward zero: x = -1 becomes -2, so the strokes run from -2 to
    // 0 and from -1 to 1. A shape that begins left of the picture keeps its pairs aligned this
    // way.
    EXPECT_EQ(ShapeStrokes(TPictureMode::InterlacedFli, {-1, 0}, {1, 0}),
              (std::vector<TStroke>{{{-2, 0}, {0, 0}}, {{-1, 0}, {1, 0}}}));
    EXPECT_EQ(ShapeStrokes(TPictureMode::GoDot, {3, 1}, {8, 4}), (std::vector<TStroke>{{{3, 1}, {8, 4}}}));
    EXPECT_EQ(ShapeStrokes(TPictureMode::TrueColour, {3, 1}, {8, 4}), (std::vector<TStroke>{{{3, 1}, {8, 4}}}));
}

TEST(DrawingToolsTest, LinesLeaveOutTheirEndPoint)
{
    struct TCase {
        TPictureMode mode;
        TPixelPoint start;
        TPixelPoint end;
        std::vector<std::string> rows;
    };
    // The end point is left out in whichever direction the line runs: from 1 to 5 the pixels 1 to
    // 4 are set, from 5 to 1 the pixels 5 to 2. A line whose start is its end therefore sets
    // nothing. In a pair mode this holds for both strokes, so the vertical FLI line from row 0 to
    // row 2 fills one pair in rows 0 and 1.
    const TCase cases[] = {
        {TPictureMode::TrueColour, {1, 0}, {5, 0}, {".XXXX.....", "..........", ".........."}},
        {TPictureMode::GoDot, {5, 0}, {1, 0}, {"..XXXX....", "..........", ".........."}},
        {TPictureMode::TrueColour, {0, 0}, {2, 2}, {"X.........", ".X........", ".........."}},
        // From the pair of x = 3 to the pair of x = 9, and once more one pixel to the right.
        {TPictureMode::Multicolour, {3, 1}, {9, 1}, {"..........", "..XXXXXXX.", ".........."}},
        {TPictureMode::Fli, {0, 0}, {0, 2}, {"XX........", "XX........", ".........."}},
        {TPictureMode::TrueColour, {4, 1}, {4, 1}, {"..........", "..........", ".........."}},
    };
    for (const TCase& c : cases) {
        TBitmap32 picture(10, 3);
        LineBetween(picture, c.mode, c.start, c.end, kInk);
        EXPECT_EQ(Rows(picture), c.rows) << static_cast<int>(c.mode) << " from " << c.start.x << "," << c.start.y;
    }
}

TEST(DrawingToolsTest, LinesLeavingThePictureAreClipped)
{
    TBitmap32 picture(4, 1);
    // Both ends lie outside, yet the part between them must be drawn. Giving up on a line because
    // its start is outside would leave the row empty.
    DrawLine(picture, {-3, 0}, {8, 0}, kInk);
    EXPECT_EQ(Rows(picture)[0], "XXXX");
}

TEST(DrawingToolsTest, SquaresAreFilledOrOutlinedByFillShape)
{
    TBitmap32 outlined(8, 5);
    // The corners are given from bottom right to top left, and the filled square below takes the
    // same two in the opposite order; both must cover the same rectangle. Unlike a line, a square
    // includes both corners: columns 1 to 5 and rows 0 to 3.
    SquareBetween(outlined, TPictureMode::TrueColour, {5, 3}, {1, 0}, kInk, false);
    EXPECT_EQ(Rows(outlined), (std::vector<std::string>{".XXXXX..", ".X...X..", ".X...X..", ".XXXXX..", "........"}));

    TBitmap32 filled(8, 5);
    SquareBetween(filled, TPictureMode::TrueColour, {1, 0}, {5, 3}, kInk, true);
    EXPECT_EQ(Rows(filled), (std::vector<std::string>{".XXXXX..", ".XXXXX..", ".XXXXX..", ".XXXXX..", "........"}));

    // Double pixels: from the pair of x = 3 to the pair of x = 5, its sides two pixels wide.
    TBitmap32 pairs(8, 4);
    // x = 3 moves to 2 and x = 5 to 4, so the two outlines have their sides at 2 and 4 and at 3
    // and 5. Together these cover columns 2 to 5, and the outline looks filled although fillShape
    // is false.
    SquareBetween(pairs, TPictureMode::Multicolour, {3, 0}, {5, 3}, kInk, false);
    EXPECT_EQ(Rows(pairs), (std::vector<std::string>{"..XXXX..", "..XXXX..", "..XXXX..", "..XXXX.."}));
    TBitmap32 widePairs(10, 3);
    // Wide enough to leave an opening: x = 7 moves to 6, the sides fall on 0 and 6 and on 1 and 7,
    // and columns 2 to 5 of the middle row stay paper.
    SquareBetween(widePairs, TPictureMode::Fli, {0, 0}, {7, 2}, kInk, false);
    EXPECT_EQ(Rows(widePairs), (std::vector<std::string>{"XXXXXXXX..", "XX....XX..", "XXXXXXXX.."}));
}

TEST(DrawingToolsTest, EllipsesFitTheirRectangle)
{
    TBitmap32 filled(9, 7);
    // The rectangle runs from column 1 to 7 and row 1 to 5 with both corners included, which gives
    // the 7 x 5 pixels. One free pixel remains around it, so a shape that is one too large shows
    // up.
    EllipseBetween(filled, TPictureMode::TrueColour, {1, 1}, {7, 5}, kInk, true);
    EXPECT_EQ(Rows(filled), (std::vector<std::string>{".........", "..XXXXX..", ".XXXXXXX.", ".XXXXXXX.",
                                                      ".XXXXXXX.", "..XXXXX..", "........."}))
        << "an ellipse 7 x 5 touches all four sides of its rectangle, not its corners";

    TBitmap32 outlined(9, 7);
    EllipseBetween(outlined, TPictureMode::TrueColour, {1, 1}, {7, 5}, kInk, false);
    const auto rows = Rows(outlined);
    EXPECT_EQ(rows[3][4], '.') << "the outline leaves the inside open";
    EXPECT_EQ(rows[3][1], 'X');
    EXPECT_EQ(rows[3][7], 'X');
    EXPECT_EQ(rows[1][4], 'X');
    EXPECT_EQ(rows[5][4], 'X');
    EXPECT_EQ(rows[1][1], '.') << "corners of the rectangle stay free";
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 9; ++x) {
            if (rows[y][x] == 'X') {
                EXPECT_EQ(filled.Pixel(x, y), kInk) << "outline outside the shape at " << x << "," << y;
            }
            // Compares each pixel with its partner after a half turn about (4,3), the centre of
            // both the rectangle and the 9 x 7 picture: (1,3) goes with (7,3), (4,1) with (4,5).
            // The formula 6 - y and 8 - x works because the two centres coincide; moving the
            // rectangle would break it.
            EXPECT_EQ(rows[y][x], rows[6 - y][8 - x]) << "the outline is symmetric";
        }
}

TEST(DrawingToolsTest, EllipsesOfOnePixelAndInDoublePixelModes)
{
    TBitmap32 dot(3, 3);
    // With start and end equal the rectangle is one pixel wide and high. The ellipse must still
    // set that pixel, where a line between equal points sets none.
    DrawEllipse(dot, {1, 1}, {1, 1}, kInk, false);
    EXPECT_EQ(Rows(dot), (std::vector<std::string>{"...", ".X.", "..."}));

    TBitmap32 pairs(8, 3);
    EllipseBetween(pairs, TPictureMode::MulticolourInterlace, {2, 0}, {5, 2}, kInk, true);
    // Compares the halves of each pair, columns 0 and 1, 2 and 3 and so on. It pins the doubling
    // and leaves the exact form of the ellipse open.
    for (const std::string& row : Rows(pairs))
        for (int x = 0; x < 8; x += 2) EXPECT_EQ(row[x], row[x + 1]) << "pairs stay whole: " << row;
}

TEST(DrawingToolsTest, SinglePixelModesFillTheConnectedAreaOfTheClickedColour)
{
    for (const TPictureMode mode : {TPictureMode::GoDot, TPictureMode::TrueColour}) {
        SCOPED_TRACE(static_cast<int>(mode));
        // The paper pixel at (3,1) has 'o' on its four sides but touches the paper at (4,0) by a
        // corner. A fill that also stepped diagonally would leak in there and turn it into ink.
        TBitmap32 picture = PictureOfRows({"..oo....", "..o.o...", "..ooo...", "........"});
        FillAt(picture, mode, {0, 0}, kInk);
        EXPECT_EQ(Rows(picture), (std::vector<std::string>{"XXooXXXX", "XXo.oXXX", "XXoooXXX", "XXXXXXXX"}))
            << "the enclosed pixel is not connected (no diagonal steps)";

        TBitmap32 ring = PictureOfRows({"..oo....", "..o.o...", "..ooo...", "........"});
        // Starting on the ring itself fills its seven connected 'o' pixels and leaves the paper
        // inside and outside as it was. The area is thus chosen by the colour under the start
        // point, whatever that colour is.
        FillAt(ring, mode, {2, 0}, kInk);
        EXPECT_EQ(Rows(ring), (std::vector<std::string>{"..XX....", "..X.X...", "..XXX...", "........"}));
    }
}

// A photo has no border of the drawing colour around anything: a fill up to one would paint it whole.
TEST(DrawingToolsTest, FillOnAPictureWithoutTheDrawingColourStaysInItsArea)
{
    TBitmap32 photo(16, 4);
    // Red rises by 10 from column to column, from 0 to 150, so no two columns share a colour and
    // no pixel is ink. The area clicked at (5,1) is column 5, four pixels high.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 16; ++x) photo.SetPixel(x, y, Colour32(static_cast<std::uint8_t>(x * 10), 90, 90));
    FillAt(photo, TPictureMode::TrueColour, {5, 1}, kInk);
    EXPECT_EQ(InkCount(photo), 4) << "the column of the clicked colour only";
}

TEST(DrawingToolsTest, DoublePixelModesFillAnAreaOfPixelPairs)
{
    // The ring is laid out in whole pairs: walls in the pairs at 2, 4 and 6, and one enclosed pair
    // at 4 in row 1. Since both halves of a pair agree here, the results show how the fill moves
    // between pairs.
    const std::vector<std::string> ring = {"..oooooo....", "..oo..oo....", "..oooooo....", "............"};
    for (const TPictureMode mode : {TPictureMode::Multicolour, TPictureMode::Fli, TPictureMode::MulticolourInterlace,
                                    TPictureMode::InterlacedFli}) {
        SCOPED_TRACE(static_cast<int>(mode));
        TBitmap32 outside = PictureOfRows(ring);
        FillAt(outside, mode, {1, 0}, kInk);  // the right pixel of the first pair
        EXPECT_EQ(Rows(outside), (std::vector<std::string>{"XXooooooXXXX", "XXoo..ooXXXX", "XXooooooXXXX",
                                                           "XXXXXXXXXXXX"}));
        TBitmap32 walls = PictureOfRows(ring);
        // x = 3 is the right half of a wall pair, so the fill starts from the pair at 2 and
        // follows the 'o' colour around the ring.
        FillAt(walls, mode, {3, 1}, kInk);
        EXPECT_EQ(Rows(walls), (std::vector<std::string>{"..XXXXXX....", "..XX..XX....", "..XXXXXX....",
                                                         "............"}));
        TBitmap32 inside = PictureOfRows(ring);
        FillAt(inside, mode, {5, 1}, kInk);
        EXPECT_EQ(Rows(inside)[1], "..ooXXoo....");
        // A pair is judged by its left pixel and filled whole.
        TBitmap32 split = PictureOfRows({"o.o.", "...."});
        // Both pairs of the top row have an 'o' on the left and paper on the right. The left
        // pixels match the start, so both pairs are filled and their paper halves are painted
        // over. The row below has paper on the left and stays.
        FillAt(split, mode, {0, 0}, kInk);
        EXPECT_EQ(Rows(split), (std::vector<std::string>{"XXXX", "...."}));
    }
}

TEST(DrawingToolsTest, FillOnTheDrawingColourOrOutsideFillsNothing)
{
    const std::vector<std::string> walls = {".o.X.X..", "o..X..X.", "XXXX.X..", "........"};
    TBitmap32 onInk = PictureOfRows(walls);
    // Both start points already hold ink, (3,0) as a single pixel and (2,2) as the left half of a
    // pair. Such a fill has nothing to change and must return with the picture as it was.
    FillAt(onInk, TPictureMode::TrueColour, {3, 0}, kInk);
    FillAt(onInk, TPictureMode::Fli, {2, 2}, kInk);
    EXPECT_EQ(Rows(onInk), walls);

    TBitmap32 outside = PictureOfRows(walls);
    // The three starts lie just past the right side, the bottom and the left side: x = 8 is the
    // width and y = 4 the height. Each must be turned away before a pixel is read there.
    FillAt(outside, TPictureMode::InterlacedFli, {8, 0}, kInk);
    FillAt(outside, TPictureMode::Multicolour, {0, 4}, kInk);
    FillAt(outside, TPictureMode::GoDot, {-1, 0}, kInk);
    EXPECT_EQ(Rows(outside), walls);
}

TEST(DrawingToolsTest, FillFollowsAWindingArea)
{
    TBitmap32 picture = PictureOfRows({"......o.", "oooo..o.", "...o..o.", ".o.o.oo.", ".o......"});
    // The way is open only if the fill can turn back upward: the pocket in row 2 is entered from
    // the bottom row through (2,3), and column 7 is climbed from the bottom to the top. A fill
    // that works downward alone would miss both.
    FillAt(picture, TPictureMode::GoDot, {0, 0}, kInk);
    // Down the right, along the bottom, up into the pocket on the left and down its far side.
    EXPECT_EQ(Rows(picture), (std::vector<std::string>{"XXXXXXoX", "ooooXXoX", "XXXoXXoX", "XoXoXooX", "XoXXXXXX"}));
}

TEST(DrawingToolsTest, FillCoversALargePicture)
{
    // 1,036,800 pairs form one area. A fill that called itself once for every pair could run out
    // of stack here, so the method has to keep its open positions in a way that bears this size.
    TBitmap32 picture(1920, 1080);
    FillAt(picture, TPictureMode::Multicolour, {960, 540}, kInk);
    EXPECT_EQ(InkCount(picture), 1920 * 1080);
}

TEST(DrawingToolsTest, SprayPutsFifteenDotsAndIsTheSameEveryTime)
{
    TBitmap32 single(20, 10);
    SprayAt(single, TPictureMode::TrueColour, {2, 4}, kInk);
    // Fifteen ink pixels mean that no two dots coincide and that none falls outside; the picture
    // is large enough for the whole pattern around (2,4). The pixels below pin the dot at the
    // point itself and two others by their offsets.
    EXPECT_EQ(InkCount(single), 15);
    EXPECT_EQ(single.Pixel(2, 4), kInk);
    EXPECT_EQ(single.Pixel(4, 1), kInk);   // (2, -3)
    EXPECT_EQ(single.Pixel(12, 6), kInk);  // (10, 2)

    TBitmap32 pairs(20, 10);
    // The centre x = 3 moves to 2 and each dot becomes a pair, hence 30 pixels. The offset (10,2)
    // then sets 12 and 13 in row 6, and the right half is the one checked.
    SprayAt(pairs, TPictureMode::Multicolour, {3, 4}, kInk);
    EXPECT_EQ(InkCount(pairs), 30);
    EXPECT_EQ(pairs.Pixel(2, 4), kInk);
    EXPECT_EQ(pairs.Pixel(13, 6), kInk);

    // A second spray on a fresh bitmap must give the same picture, so the pattern may not depend
    // on a random state or on earlier calls.
    TBitmap32 again(20, 10);
    SprayAt(again, TPictureMode::Multicolour, {3, 4}, kInk);
    EXPECT_EQ(again, pairs);
}

TEST(DrawingToolsTest, SprayNearTheEdgesSetsOnlyTheDotsInside)
{
    TBitmap32 picture(8, 4);
    SprayAt(picture, TPictureMode::TrueColour, {4, 3}, kInk);
    // Inside: (0,0)->(4,3), (0,-2)->(4,1), (2,-3)->(6,0), (2,1) and the rest fall outside.
    EXPECT_EQ(Rows(picture), (std::vector<std::string>{"......X.", "....X...", "........", "....X..."}));
}

TEST(DrawingToolsTest, TextIsWrittenDoubleWidthAndBoldInTheDoublePixelModes)
{
    using P = std::vector<TPixelPoint>;
    // Text is drawn once at each origin returned. The pair modes use the even x and the pixel
    // beside it; Multicolour, FLI and MulticolourInterlace repeat both one row lower, while
    // InterlacedFli stays on its row. The order of the points is part of the comparison.
    EXPECT_EQ(TextOrigins(TPictureMode::Multicolour, {7, 3}), (P{{6, 3}, {7, 3}, {6, 4}, {7, 4}}));
    EXPECT_EQ(TextOrigins(TPictureMode::Fli, {6, 3}), (P{{6, 3}, {7, 3}, {6, 4}, {7, 4}}));
    EXPECT_EQ(TextOrigins(TPictureMode::MulticolourInterlace, {1, 0}), (P{{0, 0}, {1, 0}, {0, 1}, {1, 1}}));
    EXPECT_EQ(TextOrigins(TPictureMode::InterlacedFli, {7, 3}), (P{{6, 3}, {7, 3}}));
    EXPECT_EQ(TextOrigins(TPictureMode::GoDot, {7, 3}), (P{{7, 3}}));
    EXPECT_EQ(TextOrigins(TPictureMode::TrueColour, {7, 3}), (P{{7, 3}}));
}

TEST(DrawingToolsTest, DrawingColourComesFromTheMixedTableFrom136Colours)
{
    TColourList c64{};
    TColourList mix{};
    // Slot 5 is filled in both tables with different colours, so reading the wrong table shows at
    // once. With 4 and 16 colours the first table answers, with 136 and 256 the mixed one; index
    // 200 exists only as a mixed colour here.
    c64[5] = 0xFF00AA00;
    mix[5] = 0xFF112233;
    mix[200] = 0xFF445566;
    EXPECT_EQ(DrawingColour(4, 5, c64, mix), 0xFF00AA00u);
    EXPECT_EQ(DrawingColour(16, 5, c64, mix), 0xFF00AA00u);
    EXPECT_EQ(DrawingColour(136, 5, c64, mix), 0xFF112233u);
    EXPECT_EQ(DrawingColour(256, 200, c64, mix), 0xFF445566u);
}

// The document: one step per drawing action, then the picture is converted again in its mode.
class DrawingDocumentTest : public ::testing::Test {
protected:
    // A black multicolour picture, as the multicolour conversion leaves it.
    void StartMulticolour()
    {
        test::LoadTrueColour(m_document, TBitmap32(320, 200));
        m_document.BtnMcColClick({});
        // A failed ASSERT in this helper leaves the helper, not the test that called it, so the
        // test still runs on after it.
        ASSERT_EQ(m_document.PictureMode(), TPictureMode::Multicolour);
        ASSERT_EQ(m_document.ColourCount(), 4);
    }

    // Declared before the document because members are built in this order and destroyed in
    // reverse: the settings are in place for the document's whole life.
    test::TShippedSettings m_settings;
    TImageDocument m_document;
};

TEST_F(DrawingDocumentTest, PenAtSevenInMulticolourSetsSixAndSevenAndReconverts)
{
    StartMulticolour();
    constexpr std::uint8_t kWhite = 1;
    m_document.SetDrawColour(kWhite);
    const int stepsBefore = m_document.UndoCount();
    const TColour32 colour = m_document.DrawingColour();
    EXPECT_EQ(colour, m_document.C64Colors32()[kWhite]);
    // The pen gets x = 7 and must set the pair 6 and 7. The index map is then read instead of the
    // picture, because it is the result of the conversion after the stroke; the neighbours 5 and 8
    // and the row below must still be 0.
    m_document.Draw([&](TBitmap32& picture) { PenAt(picture, m_document.PictureMode(), {7, 3}, colour); }, {});

    EXPECT_EQ(m_document.UndoCount(), stepsBefore + 1);
    EXPECT_EQ(m_document.PictureMode(), TPictureMode::Multicolour);
    EXPECT_EQ(m_document.ColourCount(), 4);
    const TByteMap& map = m_document.IndexMap();
    EXPECT_EQ(map.Value(6, 3), kWhite);
    EXPECT_EQ(map.Value(7, 3), kWhite);
    EXPECT_EQ(map.Value(5, 3), 0);
    EXPECT_EQ(map.Value(8, 3), 0);
    EXPECT_EQ(map.Value(6, 4), 0);
    EXPECT_EQ(m_document.Picture(), test::PictureOf(map, m_document.C64Colors32()));

    // One undo takes back stroke and conversion together, since they share a single step.
    m_document.UndoBtnClick();
    EXPECT_EQ(m_document.IndexMap().Value(6, 3), 0);
    EXPECT_EQ(m_document.PictureMode(), TPictureMode::Multicolour);
}

TEST_F(DrawingDocumentTest, EveryModeKeepsItsModeAfterDrawing)
{
    struct TCase {
        const char* name;
        std::function<void(TImageDocument&)> start;
        TPictureMode mode;
        int colourCount;
    };
    const TCase cases[] = {
        {"FLI", [](TImageDocument& d) { d.BtnFliColClick(); }, TPictureMode::Fli, 16},
        {"GoDot", [](TImageDocument& d) { d.Btn16ColClick(); }, TPictureMode::GoDot, 16},
        {"MCI", [](TImageDocument& d) { d.ColMCIBtnClick(); }, TPictureMode::MulticolourInterlace, 136},
        {"IFLI", [](TImageDocument& d) { d.Btn136ColClick({}); }, TPictureMode::InterlacedFli, 136},
    };
    for (const TCase& c : cases) {
        // A fresh document for each mode keeps the undo history short. The history is limited, and
        // at its limit one more step would no longer raise the count as expected below.
        TImageDocument document;
        test::LoadTrueColour(document, test::GradientPicture(64, 32));
        c.start(document);
        ASSERT_EQ(document.PictureMode(), c.mode) << c.name;
        document.SetDrawColour(1);
        const int steps = document.UndoCount();
        const TColour32 colour = document.DrawingColour();
        document.Draw([&](TBitmap32& p) { SquareBetween(p, document.PictureMode(), {8, 8}, {24, 20}, colour, true); },
                      {});
        EXPECT_EQ(document.PictureMode(), c.mode) << c.name;
        EXPECT_EQ(document.ColourCount(), c.colourCount) << c.name;
        EXPECT_EQ(document.UndoCount(), steps + 1) << c.name;
    }
}

TEST_F(DrawingDocumentTest, AnEmptyWindowIsNotDrawnOn)
{
    bool called = false;
    // Without a picture the callback is not called and no step is recorded, so a drawing function
    // may count on getting a picture.
    m_document.Draw([&](TBitmap32&) { called = true; }, {});
    EXPECT_FALSE(called);
    EXPECT_EQ(m_document.UndoCount(), 0);
}

TEST_F(DrawingDocumentTest, TrueColourKeepsTheStrokeAsDrawn)
{
    test::LoadTrueColour(m_document, test::GradientPicture(32, 16));
    ASSERT_EQ(m_document.PictureMode(), TPictureMode::TrueColour);
    // The colour is given directly, not taken from a table. In true colour no conversion to a
    // palette follows, so exactly this value must come back and the pixel beside it must keep its
    // gradient colour.
    m_document.Draw([](TBitmap32& picture) { PenAt(picture, TPictureMode::TrueColour, {5, 5}, 0xFF123456); }, {});
    EXPECT_EQ(m_document.Picture().Pixel(5, 5), 0xFF123456u);
    EXPECT_EQ(m_document.Picture().Pixel(4, 5), test::GradientPicture(32, 16).Pixel(4, 5));
    EXPECT_EQ(m_document.ColourCount(), 256);
}

}  // namespace
}  // namespace velkar
