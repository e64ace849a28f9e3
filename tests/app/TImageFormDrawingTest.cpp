/*
 * Plays a user at work with the drawing tools: it triggers the main frame's menu actions, feeds
 * mouse presses, moves and releases to the view, and then checks the document's pixels, palette
 * indices and undo count. Most tests start from a picture of one colour put straight into the
 * document, so the expected pixels can be worked out by hand. The sample test opens a real picture
 * through the browser and sends real mouse clicks instead. Questions for a colour or a text are
 * answered from fields of the fixture, so a test has to set the answer before it triggers the
 * action that asks.
 */
#include "TestSupport.h"
#include "app/TMainForm.h"
#include "convert/DrawingTools.h"
#include "core/TPictureRegistry.h"
#include "formats/RegisterBuiltInFormats.h"
#include "ui/browser/TDirForm.h"
#include "ui/browser/TThumbnailCache.h"
#include "ui/image/DrawingCursors.h"
#include "ui/image/TImageForm.h"
#include "ui/image/TImageView.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <bitset>
#include <set>

namespace velkar {
namespace {

// An index into the 16 C64 colours. It has to differ from 0, which the tests take as the untouched
// black ground.
constexpr std::uint8_t kWhite = 1;
// True-colour pictures draw in the mixed colours; the last one is the brightest.
constexpr std::uint8_t kBrightMixedColour = 255;

// The drawing tools through the frame's "Draw" menu, on a picture window with the shipped palettes.
class TImageFormDrawingTest : public ::testing::Test {
protected:
    // The window has to be the active one before a test runs, because the tests trigger the
    // frame's actions by name and expect them to work on this window.
    TImageFormDrawingTest()
    {
        m_frame.show();
        m_window = new TImageForm(m_frame);
        m_frame.MdiArea()->addSubWindow(m_window);
        m_window->show();
        m_frame.MdiArea()->setActiveSubWindow(m_window);
        // The lambda reads m_chosenColour when it is called, not now, so a test can change the
        // answer between two questions. It also notes how many cells were offered.
        m_window->SetColourChooser([this](int cells, int) {
            m_offeredCells = cells;
            return m_chosenColour;
        });
        m_window->SetTextAsker([this] { return m_text; });
    }

    TImageDocument& Document() { return m_window->Document(); }
    // The item has to name an existing action, as the result is used directly.
    void Trigger(const char* item) { m_frame.FindAction(item)->trigger(); }

    // A PC picture of one colour, as the browser hands it over.
    void ShowTrueColour(int width, int height, TColour32 colour = kOpaqueBlack)
    {
        // The document is set up directly, without an undo step: the line test still counts 0
        // steps after its first click.
        TBitmap32 picture(width, height);
        picture.Clear(colour);
        Document().SetPicture(std::move(picture));
        Document().SetColourCount(256);
        Document().SetPaletteMapped(false);
        Document().SetPictureMode(TPictureMode::TrueColour);
    }

    // The answer is stored first because the action asks for it while it is being triggered. What
    // the number means depends on the picture: a C64 colour in multicolour, a mixed colour in true
    // colour.
    void ChooseColour(std::uint8_t colour)
    {
        m_chosenColour = colour;
        Trigger("ColBtn");
    }

    // Press and release at one point, with no move between them. The points are in picture pixels
    // and may have fractions: 7.4 lies in pixel 7.
    void Click(double x, double y)
    {
        emit m_window->View()->PictureMousePress(QPointF(x, y), Qt::LeftButton, Qt::NoModifier);
        emit m_window->View()->PictureMouseRelease(QPointF(x, y), Qt::LeftButton, Qt::NoModifier);
    }
    // A move with no button held, as when the mouse goes from the first click of a shape to the
    // second.
    void MoveTo(double x, double y) { emit m_window->View()->PictureMouseMove(QPointF(x, y), Qt::NoButton, Qt::NoModifier); }

    // The view as it is on screen, inside a picture pixel (viewport points are rounded).
    QColor ShownAt(const QImage& shown, int x, int y) const
    {
        // The quarter keeps the rounded point inside the pixel. At one screen point for each
        // picture pixel, 16.25 rounds to 16, while the middle, 16.5, would round to 17 and read
        // the neighbour.
        return shown.pixelColor(m_window->View()->PictureToViewport(QPointF(x + 0.25, y + 0.25)));
    }
    // Grabbing paints the viewport, so the layers over the picture are in the image. It is a
    // snapshot and has to be taken again after each change.
    QImage Shown() const { return m_window->View()->viewport()->grab().toImage(); }

    // Declared before m_frame, so it is built first and destroyed last: the settings are in place
    // for the frame's whole life.
    test::TScopedSettingsFile m_settings{test::ReadTextFile(test::ShippedSettingsFile())};
    TMainForm m_frame;
    // Not deleted here, because the MDI area takes ownership when the window is added.
    TImageForm* m_window;
    // Empty means that the colour choice is cancelled.
    std::optional<int> m_chosenColour;
    int m_offeredCells = 0;
    // Empty means that the text question is cancelled.
    std::optional<QString> m_text;
};

TEST_F(TImageFormDrawingTest, PenAtSevenInMulticolourSetsSixAndSevenAndConvertsAgain)
{
    ShowTrueColour(320, 200);
    Trigger("BtnMcCol");
    ASSERT_EQ(Document().PictureMode(), TPictureMode::Multicolour);
    ChooseColour(kWhite);
    EXPECT_EQ(m_offeredCells, 16);
    EXPECT_EQ(m_window->PanelText(6), QColor(Document().C64Colors32()[kWhite]).name());
    // Counted after the switch to multicolour, so that steps made by the switch itself do not
    // matter below.
    const int steps = Document().UndoCount();

    Trigger("Pen");
    // Multicolour pixels are two picture pixels wide and begin at an even x. The click lies in
    // pixel 7 of row 3, whose pair is 6 and 7, so both turn white while 5 and 8 belong to other
    // pairs and keep 0.
    Click(7.4, 3.6);

    const TByteMap& map = Document().IndexMap();
    EXPECT_EQ(map.Value(6, 3), kWhite);
    EXPECT_EQ(map.Value(7, 3), kWhite);
    EXPECT_EQ(map.Value(5, 3), 0);
    EXPECT_EQ(map.Value(8, 3), 0);
    EXPECT_EQ(Document().Picture().Pixel(7, 3), Document().C64Colors32()[kWhite]);
    EXPECT_EQ(Document().PictureMode(), TPictureMode::Multicolour);
    EXPECT_EQ(Document().ColourCount(), 4);
    EXPECT_EQ(Document().UndoCount(), steps + 1) << "one step for the stroke and its conversion";

    // The single step has to take back the stroke together with the conversion that followed it.
    Trigger("UndoBtn");
    EXPECT_EQ(Document().IndexMap().Value(6, 3), 0);
}

TEST_F(TImageFormDrawingTest, PenAndSprayDraggedDrawTheWholeWayAndConvertOnceAtTheEnd)
{
    ShowTrueColour(320, 200);
    Trigger("BtnMcCol");
    ChooseColour(kWhite);
    const int steps = Document().UndoCount();
    Trigger("Pen");
    emit m_window->View()->PictureMousePress(QPointF(10.5, 20.5), Qt::LeftButton, Qt::NoModifier);
    // The points lie up to nine pixels apart, so the pen has to join them. Pixel 25, checked
    // below, lies between the points at 22 and 31 and is never touched by the mouse itself.
    for (double x : {14.5, 22.5, 31.5})
        emit m_window->View()->PictureMouseMove(QPointF(x, 20.5), Qt::LeftButton, Qt::NoModifier);
    // While the button is held the stroke shows as drawn, not yet converted.
    EXPECT_EQ(Document().Picture().Pixel(25, 20), Document().C64Colors32()[kWhite]);
    emit m_window->View()->PictureMouseRelease(QPointF(31.5, 20.5), Qt::LeftButton, Qt::NoModifier);
    const TByteMap& map = Document().IndexMap();
    // The stroke begins at an even x and ends at an odd one, so it is made of whole pairs, 10 and
    // 11 up to 30 and 31. Widening to pairs adds nothing, and 9 and 32 have to stay black.
    for (int x = 10; x <= 31; ++x) EXPECT_EQ(map.Value(x, 20), kWhite) << x;
    EXPECT_EQ(map.Value(9, 20), 0);
    EXPECT_EQ(map.Value(32, 20), 0);
    EXPECT_EQ(map.Value(20, 21), 0);
    EXPECT_EQ(Document().ColourCount(), 4);
    EXPECT_EQ(Document().UndoCount(), steps + 1) << "a dragged stroke is one step";

    // Moving without the button draws nothing more; the spray sprays at every point it is dragged to.
    emit m_window->View()->PictureMouseMove(QPointF(60.5, 60.5), Qt::NoButton, Qt::NoModifier);
    EXPECT_EQ(Document().IndexMap().Value(60, 60), 0);
    Trigger("Spray");
    emit m_window->View()->PictureMousePress(QPointF(100.5, 100.5), Qt::LeftButton, Qt::NoModifier);
    emit m_window->View()->PictureMouseMove(QPointF(200.5, 150.5), Qt::LeftButton, Qt::NoModifier);
    emit m_window->View()->PictureMouseRelease(QPointF(200.5, 150.5), Qt::LeftButton, Qt::NoModifier);
    // Counts the white pixels in the 16 x 16 square with this top left corner. It reads the index
    // map anew at each call, so it can be used before and after an undo.
    const auto whiteNear = [&](int left, int top) {
        int count = 0;
        for (int y = top; y < top + 16; ++y)
            for (int x = left; x < left + 16; ++x) count += Document().IndexMap().Value(x, y) == kWhite;
        return count;
    };
    // The squares start four rows above the two sprayed points, (100, 100) and (200, 150). The
    // first point gets its dots from the press, the second from the move.
    EXPECT_GT(whiteNear(100, 96), 0);
    EXPECT_GT(whiteNear(200, 146), 0);
    // The expected count is capped at 4: one earlier step gives 3, while three earlier steps give
    // 4 and not 5.
    EXPECT_EQ(Document().UndoCount(), std::min(steps + 2, 4));
    // Only the spray goes; the pen's line from the step before has to survive.
    Trigger("UndoBtn");
    EXPECT_EQ(whiteNear(200, 146), 0);
    EXPECT_EQ(Document().IndexMap().Value(20, 20), kWhite);
}

TEST_F(TImageFormDrawingTest, LinePreviewAppearsAfterOneClickAndGoesAfterTheSecond)
{
    ShowTrueColour(64, 32);
    ChooseColour(kBrightMixedColour);
    // Kept as a QColor to compare with screen pixels, and turned back with rgba() for the
    // picture's own pixels.
    const QColor ink(Document().DrawingColour());
    Trigger("Line");
    // The first click only sets the start point and puts the preview layer on the view.
    Click(2, 5);
    ASSERT_NE(m_window->PreviewLayer(), nullptr);
    EXPECT_EQ(m_window->View()->Layers().size(), 1u);
    EXPECT_EQ(Document().UndoCount(), 0) << "the first click draws nothing";

    // Pixel 16, checked below, is halfway between the start at 2 and the mouse at 30, so it can
    // only take the ink from the preview line.
    MoveTo(30.5, 5.5);
    QImage shown = Shown();
    EXPECT_EQ(ShownAt(shown, 16, 5), ink) << "the preview shows the line to the mouse";
    EXPECT_EQ(Document().Picture().Pixel(16, 5), kOpaqueBlack) << "the picture is not drawn on yet";

    // The second click has to remove the layer both from the window and from the view's list, and
    // draw the line as one step.
    Click(30, 5);
    EXPECT_EQ(m_window->PreviewLayer(), nullptr);
    EXPECT_TRUE(m_window->View()->Layers().empty());
    EXPECT_EQ(Document().UndoCount(), 1);
    const TBitmap32& picture = Document().Picture();
    EXPECT_EQ(picture.Pixel(2, 5), ink.rgba());
    EXPECT_EQ(picture.Pixel(29, 5), ink.rgba());
    EXPECT_EQ(picture.Pixel(30, 5), kOpaqueBlack) << "the end point is left out";
    EXPECT_EQ(picture.Pixel(16, 6), kOpaqueBlack);
    shown = Shown();
    EXPECT_EQ(ShownAt(shown, 16, 5), ink) << "now from the picture itself";
    EXPECT_EQ(ShownAt(shown, 40, 5), QColor(Qt::black)) << "nothing follows the mouse any more";
}

TEST_F(TImageFormDrawingTest, FillShapeChoosesBetweenFilledAndOutlinedSquares)
{
    ShowTrueColour(64, 32);
    ChooseColour(kBrightMixedColour);
    const TColour32 ink = Document().DrawingColour();
    Trigger("Square");
    Click(10, 10);
    Click(20, 20);
    // The corners are (10, 10) and (20, 20), so (10, 15) is on the left edge and (15, 15) in the
    // middle. Unlike the line, the square includes its end point.
    EXPECT_EQ(Document().Picture().Pixel(10, 15), ink);
    EXPECT_EQ(Document().Picture().Pixel(20, 20), ink);
    EXPECT_EQ(Document().Picture().Pixel(15, 15), kOpaqueBlack) << "outline only";

    // The switch acts on the tool already chosen: Square is not picked again before the next two
    // clicks.
    Trigger("FillShape");
    EXPECT_TRUE(m_frame.FindAction("FillShape")->isChecked());
    Click(30, 10);
    Click(40, 20);
    EXPECT_EQ(Document().Picture().Pixel(35, 15), ink) << "filled";

    Trigger("FillShape");
    EXPECT_FALSE(m_frame.FindAction("FillShape")->isChecked());
    Trigger("Ellipse");
    // The ellipse fits the box from (44, 4) to (60, 28). Its middle is x = (44 + 60) / 2 = 52 and
    // y = (4 + 28) / 2 = 16, so (52, 4) is the top of the outline and (52, 16) the empty centre.
    Click(44, 4);
    Click(60, 28);
    EXPECT_EQ(Document().Picture().Pixel(52, 4), ink);
    EXPECT_EQ(Document().Picture().Pixel(52, 16), kOpaqueBlack);
    // Three shapes from six clicks; switching the fill on and off adds no step.
    EXPECT_EQ(Document().UndoCount(), 3);
}

TEST_F(TImageFormDrawingTest, ChoosingAnotherToolDropsAHalfDoneShape)
{
    ShowTrueColour(64, 32);
    Trigger("Line");
    Click(2, 2);
    ASSERT_NE(m_window->PreviewLayer(), nullptr);
    // No second click was made, so the new tool has to clear the waiting start point's preview by
    // itself.
    Trigger("Pen");
    EXPECT_EQ(m_window->PreviewLayer(), nullptr);
    EXPECT_TRUE(m_window->View()->Layers().empty());
}

TEST_F(TImageFormDrawingTest, PenAgainKeepsDrawingAndStopDrawingMakesClicksPanAgain)
{
    // The ground is not black, so the last check would notice even a black dot.
    ShowTrueColour(64, 32, Colour32(10, 20, 30));
    ChooseColour(kBrightMixedColour);
    Trigger("Pen");
    // A checkable action normally turns off when it is triggered a second time; a drawing tool has
    // to stay chosen.
    Trigger("Pen");
    EXPECT_TRUE(m_frame.FindAction("Pen")->isChecked());
    Click(3, 3);
    EXPECT_EQ(Document().Picture().Pixel(3, 3), Document().DrawingColour());
    EXPECT_EQ(Document().UndoCount(), 1);

    EXPECT_EQ(m_window->View()->viewport()->cursor().shape(), Qt::BitmapCursor) << "the pen's own pointer";

    Trigger("Stopdrawing");
    // Turning the tool off has to reset three things: the menu's check mark, the pointer on the
    // viewport and what a click does.
    EXPECT_FALSE(m_frame.FindAction("Pen")->isChecked());
    EXPECT_EQ(m_window->View()->viewport()->cursor().shape(), Qt::ArrowCursor);
    Click(9, 9);
    EXPECT_EQ(Document().Picture().Pixel(9, 9), Colour32(10, 20, 30));
    EXPECT_EQ(Document().UndoCount(), 1);
}

TEST_F(TImageFormDrawingTest, FillSprayAndTextEachMakeOneStep)
{
    ShowTrueColour(64, 40);
    ChooseColour(kBrightMixedColour);
    const TColour32 ink = Document().DrawingColour();
    Trigger("Spray");
    // The spray puts dots at set distances from the click, so one can be foretold: 4 + 10 = 14
    // across and 4 + 2 = 6 down.
    Click(4, 4);
    EXPECT_EQ(Document().Picture().Pixel(14, 6), ink);  // the dot (10, 2)
    EXPECT_EQ(Document().UndoCount(), 1);

    Trigger("Text");
    m_text = std::nullopt;
    Click(10, 10);
    EXPECT_EQ(Document().UndoCount(), 1) << "a cancelled text draws nothing";
    m_text = QString("WW");
    Click(10, 10);
    EXPECT_EQ(Document().UndoCount(), 2);
    int written = 0;
    // The number of pixels depends on the font, so only a lower bound is checked.
    for (int y = 10; y < 40; ++y)
        for (int x = 10; x < 64; ++x) written += Document().Picture().Pixel(x, y) == ink ? 1 : 0;
    EXPECT_GT(written, 4);
    for (int x = 0; x < 64; ++x) EXPECT_NE(Document().Picture().Pixel(x, 9), ink) << "text starts at the click";

    Trigger("Fill");
    // The fill starts in the bottom left corner and has to run along the last row to reach (63,
    // 39).
    Click(0, 39);
    EXPECT_EQ(Document().Picture().Pixel(63, 39), ink);
    EXPECT_EQ(Document().UndoCount(), 3);
    Trigger("UndoBtn");
    EXPECT_EQ(Document().Picture().Pixel(63, 39), kOpaqueBlack);
}

TEST_F(TImageFormDrawingTest, MixedColourPicturesOfferAndDrawTheMixedColours)
{
    ShowTrueColour(64, 32);
    Trigger("ColMCIBtn");
    ASSERT_EQ(Document().ColourCount(), 136);
    // An index above the document's count of 136 colours is still a valid choice, since the
    // chooser offers 256 cells and the index goes straight into the mixed colour table.
    m_chosenColour = 200;
    Trigger("ColBtn");
    EXPECT_EQ(m_offeredCells, 256);
    EXPECT_EQ(Document().DrawColour(), 200);
    EXPECT_EQ(m_window->PanelText(6), QColor(Document().MixColors32()[200]).name());

    m_chosenColour = std::nullopt;
    Trigger("ColBtn");
    EXPECT_EQ(Document().DrawColour(), 200) << "cancelled";
}

TEST_F(TImageFormDrawingTest, RasterLayerMarksTheCellsWhileItsButtonIsDown)
{
    ShowTrueColour(320, 200, Colour32(255, 255, 255));
    Trigger("RasterBtn");
    ASSERT_NE(m_window->RasterLayer(), nullptr);
    EXPECT_EQ(m_window->RasterLayer()->Location(), QRectF(0, 0, 320, 200));
    // Cells are 8 pixels wide and high. On the white ground x = 8 is a vertical border and y = 16
    // a horizontal one, while (4, 4) touches neither.
    QImage shown = Shown();
    EXPECT_EQ(ShownAt(shown, 8, 3), QColor(Qt::black)) << "a cell border";
    EXPECT_EQ(ShownAt(shown, 4, 4), QColor(Qt::white)) << "inside a cell";
    EXPECT_EQ(ShownAt(shown, 20, 16), QColor(Qt::black));

    Trigger("RasterBtn");
    EXPECT_EQ(m_window->RasterLayer(), nullptr);
    EXPECT_TRUE(m_window->View()->Layers().empty());
    shown = Shown();
    EXPECT_EQ(ShownAt(shown, 8, 3), QColor(Qt::white));
}

// Multicolour rules on a map: pixels in pairs, every 8 x 8 cell of at most four colours, and one
// colour (the background) in every cell that has four.
::testing::AssertionResult KeepsMulticolourRules(const TByteMap& map)
{
    // Starts with all 16 colours and keeps those found in every cell of four. Cells of 0 1 2 3 and
    // 0 4 5 6 leave only 0; a further cell of 1 2 3 4 would leave nothing and fail. If no cell has
    // four colours, the full set stays and the rule holds.
    std::bitset<16> shared;
    shared.set();
    for (int cy = 0; cy < map.Height() / 8; ++cy) {
        for (int cx = 0; cx < map.Width() / 8; ++cx) {
            std::bitset<16> colours;
            for (int y = cy * 8; y < cy * 8 + 8; ++y) {
                // The mask keeps the index within the 16 bits of the set.
                for (int x = cx * 8; x < cx * 8 + 8; ++x) colours.set(map.Value(x, y) & 15);
                for (int x = cx * 8; x < cx * 8 + 8; x += 2)
                    if (map.Value(x, y) != map.Value(x + 1, y))
                        return ::testing::AssertionFailure() << "pixel pair at " << x << "," << y;
            }
            if (colours.count() > 4) return ::testing::AssertionFailure() << "cell " << cx << "," << cy;
            // A cell of three colours or fewer sets no limit, as it still has room for any
            // background.
            if (colours.count() == 4) shared &= colours;
        }
    }
    if (shared.none()) return ::testing::AssertionFailure() << "no background shared by the cells";
    return ::testing::AssertionSuccess();
}

// Pictures opened from real files through the browser, with every picture class registered.
class TImageFormSampleTest : public ::testing::Test {
protected:
    TImageFormSampleTest()
    {
        // The registry is shared by the whole program, so it is emptied before the formats are
        // added, whatever an earlier test left in it.
        PictureRegistry().Clear();
        RegisterBuiltInFormats(PictureRegistry());
        m_frame.show();
    }
    ~TImageFormSampleTest() override
    {
        // The thumbnail workers have to finish before the registry is emptied. The frame and its
        // caches still exist here, because members are destroyed after this body.
        for (TThumbnailCache* cache : m_frame.findChildren<TThumbnailCache*>()) cache->WaitForWorkers();
        PictureRegistry().Clear();
    }

    // Opens the file through the first browser window found. The result is null when there is no
    // browser, when the file does not open exactly one window, or when that window is not a
    // picture window.
    TImageForm* Open(const std::filesystem::path& path)
    {
        for (QMdiSubWindow* window : m_frame.MdiArea()->subWindowList())
            if (auto* browser = qobject_cast<TDirForm*>(window)) {
                const QList<QMdiSubWindow*> opened = browser->OpenFile(QString::fromStdString(path.string()));
                return opened.size() == 1 ? dynamic_cast<TImageForm*>(opened.front()) : nullptr;
            }
        return nullptr;
    }

    test::TScopedSettingsFile m_settings{test::ReadTextFile(test::ShippedSettingsFile())};
    TMainForm m_frame;
};

TEST_F(TImageFormSampleTest, FillOnAMulticolourPictureChangesOnlyTheCellsItFillsAndKeepsTheRules)
{
    const auto path = test::SamplesDir() / "kla" / "gp__riders.kla";
    if (!std::filesystem::exists(path)) GTEST_SKIP() << "no samples folder";
    TImageForm* window = Open(path);
    ASSERT_NE(window, nullptr);
    TImageDocument& document = window->Document();
    ASSERT_EQ(document.PictureMode(), TPictureMode::Multicolour);
    // The picture has to obey the rules before the fill, or the same check afterwards would say
    // nothing about the fill.
    ASSERT_TRUE(KeepsMulticolourRules(document.IndexMap()));
    window->SetColourChooser([](int, int) { return std::optional<int>(kWhite); });
    m_frame.FindAction("ColBtn")->trigger();
    m_frame.FindAction("Fill")->trigger();
    const TColour32 white = document.C64Colors32()[kWhite];

    // A small area and the large dark one behind the riders.
    for (const TPixelPoint click : {TPixelPoint{100, 100}, TPixelPoint{250, 30}}) {
        SCOPED_TRACE(click.x);
        // A copy, because the click below changes the document's picture.
        const TBitmap32 before = document.Picture();
        TBitmap32 filled = before;
        // The same fill on a copy, without the conversion that follows in the window, shows which
        // pixels the click reaches.
        FillAt(filled, TPictureMode::Multicolour, click, white);
        // Cells are kept as column and row: pixel (100, 100) lies in cell (12, 12), since 100 / 8
        // is 12.
        std::set<std::pair<int, int>> touchedCells;
        for (int y = 0; y < before.Height(); ++y)
            for (int x = 0; x < before.Width(); ++x)
                if (filled.Pixel(x, y) != before.Pixel(x, y)) touchedCells.insert({x / 8, y / 8});
        ASSERT_FALSE(touchedCells.empty());

        // A real mouse event on the viewport, so the way from screen point to picture pixel is
        // tested as well.
        QTest::mouseClick(window->View()->viewport(), Qt::LeftButton, Qt::NoModifier,
                          window->View()->PictureToViewport(QPointF(click.x + 0.25, click.y + 0.25)));

        const TBitmap32& after = document.Picture();
        int changedOutside = 0;
        for (int y = 0; y < before.Height(); ++y) {
            for (int x = 0; x < before.Width(); ++x) {
                // Filled pixels have to be white. Other pixels in a touched cell are not checked,
                // since the conversion may recolour them to keep the cell within four colours.
                // Pixels in untouched cells are only counted, which gives one message instead of
                // thousands.
                if (filled.Pixel(x, y) != before.Pixel(x, y))
                    ASSERT_EQ(after.Pixel(x, y), white) << "filled " << x << "," << y;
                else if (!touchedCells.contains({x / 8, y / 8}))
                    changedOutside += after.Pixel(x, y) != before.Pixel(x, y) ? 1 : 0;
            }
        }
        EXPECT_EQ(changedOutside, 0) << "cells the fill did not reach stay as they were";
        EXPECT_TRUE(KeepsMulticolourRules(document.IndexMap()));
        EXPECT_EQ(document.ColourCount(), 4);
        const QImage shown = window->View()->viewport()->grab().toImage();
        EXPECT_EQ(shown.pixelColor(window->View()->PictureToViewport(QPointF(click.x + 0.25, click.y + 0.25))),
                  QColor(white));

        m_frame.FindAction("UndoBtn")->trigger();
        EXPECT_EQ(document.Picture(), before) << "one undo takes the fill back";
        // The fill is made again after the undo, so the second round starts from a picture that
        // has already been filled once.
        QTest::mouseClick(window->View()->viewport(), Qt::LeftButton, Qt::NoModifier,
                          window->View()->PictureToViewport(QPointF(click.x + 0.25, click.y + 0.25)));
    }
}

TEST(DrawingCursorTest, EveryToolHasItsOwnPointerAimingAtTheCrossHair)
{
    std::vector<QImage> seen;
    for (TDrawingTool tool : {TDrawingTool::Pen, TDrawingTool::Line, TDrawingTool::Square, TDrawingTool::Ellipse,
                              TDrawingTool::Text, TDrawingTool::Fill, TDrawingTool::Spray}) {
        const QCursor cursor = DrawingCursor(tool);
        // The hot spot is the point that draws, and the black pixel checked next lies four above
        // it.
        EXPECT_EQ(cursor.hotSpot(), QPoint(8, 8));
        const QImage image = cursor.pixmap().toImage();
        EXPECT_EQ(image.pixelColor(8, 4), QColor(Qt::black)) << "the cross hair's upper arm";
        // Each pointer is compared with all the earlier ones, so seven tools make 21 pairs.
        for (const QImage& other : seen) EXPECT_NE(image, other) << static_cast<int>(tool);
        seen.push_back(image);
    }
    EXPECT_EQ(DrawingCursor(TDrawingTool::None).shape(), Qt::ArrowCursor);
}

}  // namespace
}  // namespace velkar
