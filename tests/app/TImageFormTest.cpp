/*
 * Drives a picture window inside a shown main form and checks what the user would see: status
 * panels, palette box, scale bar, magnifier, paging buttons and saving. Two fixtures build the
 * same pair, a main form and an image form made active in its MDI area, under different settings
 * files. Tests load a computed picture, act through the main form's actions or simulated mouse
 * events, then read back the document, the view's layers or a written file. The pictures are
 * patterned so that expected values follow from the coordinates by arithmetic. Where Qt delivers
 * layout, timers or deletion later, a test has to run the event loop before it looks at the
 * result.
 */
#include "TestSupport.h"
#include "app/TMainForm.h"
#include "ui/image/TImageForm.h"
#include "ui/image/StatusTexts.h"
#include "ui/image/TImageView.h"
#include "ui/image/TSelectionFrame.h"
#include "ui/image/ZoomRules.h"
#include "ui/image/TStatusPanels.h"
#include "formats/pc/BmpReader.h"
#include "formats/pc/PngFile.h"
#include "formats/fli/TFliPic.h"
#include "formats/godot/TGodPic.h"
#include "formats/bitmap/TIniPic.h"
#include "core/TGraphic.h"
#include "disk/TPrivateTempFile.h"
#include "formats/geos/TScrapPages.h"

#include <QAction>
#include <QLabel>
#include <QComboBox>
#include <QMdiArea>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>

#include <gtest/gtest.h>

#include <cmath>

namespace velkar {
namespace {

// The colours are hexadecimal with red in the lowest byte: $000000FF is (255,0,0). The palettes
// share c0 and differ in c1 and c2, so pixels of index 1 or 2 tell which palette a picture is
// drawn in.
constexpr const char* kTwoPalettes =
    "[Palettes]\nNum=2\nDefaultNum=1\n"
    "[Palette1]\nName=First\nc0=$00000000\nc1=$00FFFFFF\nc2=$000000FF\n"
    "[Palette2]\nName=Second\nc0=$00000000\nc1=$00EEEEEE\nc2=$000000AA\n";

// Base for the tests that need no real save. The image form is held by a raw pointer because the
// subwindow belongs to the MDI area once it is added; the fixture must not delete it.
class TImageFormTest : public ::testing::Test {
protected:
    TImageFormTest()
    {
        m_frame.show();
        m_window = new TImageForm(m_frame);
        m_frame.MdiArea()->addSubWindow(m_window);
        m_window->show();
        // The main form's actions and boxes are shared by its picture windows, so the window is
        // made active before a test triggers them.
        m_frame.MdiArea()->setActiveSubWindow(m_window);
    }

    // A 16-colour picture: C64 colour index x % 3 in column x.
    void ShowPaletteMappedPicture()
    {
        // The columns repeat as 0, 1, 2, 0 and so on, which makes the index at any place easy to
        // work out: column 17 holds 17 % 3 = 2.
        TByteMap map(320, 200);
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 320; ++x) map.SetValue(x, y, static_cast<std::uint8_t>(x % 3));
        TImageDocument& document = m_window->Document();
        document.SetPaletteMapped(true);
        document.SetColourCount(16);
        document.ShowIndexMap(map, false);
    }

    // A true-colour picture of 16 x 16 blocks, each of its own colour, laid out as opened.
    void ShowBlockPicture()
    {
        TBitmap32 picture(320, 200);
        // The integer division gives all pixels of a block the same colour. The largest values are
        // 19 * 12 = 228 for red and 12 * 20 = 240 for green, so nothing wraps in a byte and no two
        // blocks share a colour.
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 320; ++x)
                picture.SetPixel(x, y, Colour32(static_cast<std::uint8_t>(x / 16 * 12), static_cast<std::uint8_t>(y / 16 * 20), 99));
        m_window->Document().SetPicture(std::move(picture));
        m_window->Document().SetColourCount(256);
        m_window->LayOutForPicture();
        // Lets the pending layout and paint events run, since the tests that follow turn picture
        // points into viewport positions.
        QCoreApplication::processEvents();
    }

    // Gives the colour of the pixel that contains a fractional picture point, so (17.9, 9.2) reads
    // pixel (17, 9). The point must lie inside the picture.
    QColor PictureColourAt(const QPointF& point) const
    {
        return QColor(m_window->Document().Picture().Pixel(static_cast<int>(std::floor(point.x())),
                                                           static_cast<int>(std::floor(point.y()))));
    }

    // Declared before the main form, so the settings file is in place while the form is
    // constructed and stays until the form is destroyed.
    test::TScopedSettingsFile m_settings{kTwoPalettes};
    TMainForm m_frame;
    TImageForm* m_window;
};

TEST_F(TImageFormTest, FillsThePaletteBoxAndTheSizeBox)
{
    EXPECT_EQ(m_frame.PaletteBox()->count(), 2);
    EXPECT_EQ(m_frame.PaletteBox()->itemText(1), "Second");
    // Box indexes start at 0 while the palettes in the settings count from 1, so DefaultNum=1 is
    // index 0.
    EXPECT_EQ(m_frame.PaletteBox()->currentIndex(), 0);
    EXPECT_EQ(m_frame.SizeBox()->currentText(), "18");
    EXPECT_GE(m_window->minimumWidth(), 380);
    EXPECT_EQ(m_window->maximumHeight(), 650);
}

TEST_F(TImageFormTest, StatusBarNamesThePixelAndItsCell)
{
    ShowPaletteMappedPicture();
    // Emitting the view's signal directly needs no real mouse position and allows a fractional
    // point. (17.5, 9.2) is pixel (17, 9), and with cells of 8 by 8 pixels that is column 17 / 8 =
    // 2 and row 9 / 8 = 1.
    emit m_window->View()->PictureMouseMove(QPointF(17.5, 9.2), Qt::NoButton, Qt::NoModifier);
    EXPECT_EQ(m_window->PanelText(0), "(x,y): (17,9) (R,L): (2,1)");
    // Column 17 holds colour 2, red in the first palette.
    EXPECT_EQ(m_window->PanelText(1), "(R,G,B): (255,0,0)");
    EXPECT_EQ(m_window->PanelText(3), " C64: 2 GD: 4");
    EXPECT_EQ(m_window->PanelText(5), "Drawing color:");
    EXPECT_EQ(m_window->PanelText(2), QColor(255, 0, 0).name());
}

TEST_F(TImageFormTest, EveryStatusPanelShowsWholeInAWindowLaidOutForAScreen)
{
    ShowPaletteMappedPicture();
    m_window->LayOutForPicture();
    QCoreApplication::processEvents();
    // A 320 x 200 picture at scale 1 gets a view 16 pixels larger both ways.
    EXPECT_EQ(m_window->View()->size(), QSize(336, 216));
    const auto* bar = m_window->findChild<TStatusPanels*>();
    ASSERT_NE(bar, nullptr);
    const QRect window = m_window->widget()->rect();
    // The bar's rectangle is moved into the coordinates of the window's content widget first, as
    // the two rectangles can be compared only in one coordinate system.
    EXPECT_TRUE(window.contains(QRect(bar->mapTo(m_window->widget(), QPoint(0, 0)), bar->size())));
    // Restricted to direct children, because geometry() is relative to the parent: a nested
    // widget's rectangle would not be in the bar's coordinates.
    const auto panels = bar->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    ASSERT_EQ(panels.size(), 8);
    for (const QWidget* panel : panels) {
        EXPECT_TRUE(bar->rect().contains(panel->geometry())) << panel->geometry().x() << "," << panel->geometry().y();
        for (const QWidget* other : panels) {
            if (other != panel) {
                EXPECT_FALSE(panel->geometry().intersects(other->geometry()));
            }
        }
    }
    // Every text fits its panel, over the last pixel too.
    emit m_window->View()->PictureMouseMove(QPointF(319.5, 199.5), Qt::NoButton, Qt::NoModifier);
    const auto labels = bar->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
    // Five of the eight panels are labels. The count is asserted so that the loop over them cannot
    // pass by finding nothing.
    ASSERT_EQ(labels.size(), 5);
    for (const QLabel* label : labels)
        EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->contentsRect().width()) << label->text().toStdString();
}

TEST_F(TImageFormTest, ScaleBarSnapsToTheUsefulScales)
{
    ShowPaletteMappedPicture();
    // 53 is near 50 and is pulled to it, and 79 is likewise pulled up to 80 further down.
    m_frame.ScaleBar()->setValue(53);
    EXPECT_EQ(m_frame.ScaleBar()->value(), 50);
    EXPECT_EQ(m_window->View()->Scale(), 1.0);
    m_frame.ScaleBar()->setValue(70);
    // The checked scales agree with 10 to the power (position - 50) / 100: position 50 gives 1,
    // and position 70 gives 10 to the power 0.2, about 1.58.
    EXPECT_DOUBLE_EQ(m_window->View()->Scale(), std::pow(10.0, 0.2));
    m_frame.ScaleBar()->setValue(79);
    EXPECT_EQ(m_frame.ScaleBar()->value(), 80);
    // A right click on the bar brings it back to position 50, which is scale 1.
    QTest::mouseClick(m_frame.ScaleBar(), Qt::RightButton);
    EXPECT_EQ(m_frame.ScaleBar()->value(), 50);
    EXPECT_EQ(m_window->View()->Scale(), 1.0);
}

TEST_F(TImageFormTest, UndoButtonFollowsTheSteps)
{
    ShowPaletteMappedPicture();
    QAction* undo = m_frame.FindAction("UndoBtn");
    // Showing an index map is no step to undo. The grey conversion adds one, and a single undo
    // uses it up again.
    EXPECT_FALSE(undo->isEnabled());
    m_frame.FindAction("BtnGrey")->trigger();
    EXPECT_TRUE(undo->isEnabled());
    undo->trigger();
    EXPECT_FALSE(undo->isEnabled());
}

TEST_F(TImageFormTest, PaletteBoxFollowsWhetherThePictureUsesThePalette)
{
    ShowBlockPicture();
    QComboBox* box = m_frame.PaletteBox();
    // A true-colour picture does not depend on the palette, so the box has nothing to change. The
    // first conversion below makes it usable, the second takes that away, and undo has to bring
    // back the box's state along with the picture.
    EXPECT_FALSE(box->isEnabled());
    m_frame.FindAction("BtnMcCol")->trigger();
    EXPECT_TRUE(box->isEnabled());
    m_frame.FindAction("ColMCIBtn")->trigger();
    EXPECT_FALSE(box->isEnabled());
    m_frame.FindAction("UndoBtn")->trigger();
    EXPECT_TRUE(box->isEnabled());
}

TEST_F(TImageFormTest, PaletteChangeRedrawsAPaletteMappedPicture)
{
    ShowPaletteMappedPicture();
    EXPECT_EQ(m_window->Document().Picture().Pixel(1, 0), Colour32(255, 255, 255));
    m_frame.PaletteBox()->setCurrentIndex(1);
    // setCurrentIndex() does not emit activated(), which Qt keeps for a choice made by the user,
    // so the test emits it to stand for that choice.
    emit m_frame.PaletteBox()->activated(1);
    // Column 1 holds index 1, now $00EEEEEE, and column 2 holds index 2, now $000000AA, which is a
    // red of 0xAA.
    EXPECT_EQ(m_window->Document().Picture().Pixel(1, 0), Colour32(0xEE, 0xEE, 0xEE));
    EXPECT_EQ(m_window->Document().Picture().Pixel(2, 0), Colour32(0xAA, 0, 0));
}

// The box is one for every picture window: it must name the palette of the window made active,
// not the one chosen last in another window or set up for a window just opened.
TEST_F(TImageFormTest, PaletteBoxNamesThePaletteTheActivePictureIsDrawnIn)
{
    ShowPaletteMappedPicture();
    m_window->LayOutForPicture();  // as the browser does: the box is enabled for this picture
    QComboBox* box = m_frame.PaletteBox();
    // A key press makes the box emit activated() itself, but a disabled box would ignore it; that
    // is why the layout call comes first.
    QTest::keyClick(box, Qt::Key_Down);  // "Second", as the user picks it
    ASSERT_EQ(m_window->Document().PaletteNumber(), 2);
    TImageForm* secondPalette = m_window;

    // The new window has had no palette chosen, so it uses the default one. Activating it must
    // change the shared box without touching the picture in the other window.
    auto* firstPalette = new TImageForm(m_frame);
    m_frame.MdiArea()->addSubWindow(firstPalette);
    firstPalette->show();
    m_frame.MdiArea()->setActiveSubWindow(firstPalette);
    EXPECT_EQ(box->currentText(), "First");

    m_frame.MdiArea()->setActiveSubWindow(secondPalette);
    EXPECT_EQ(box->currentText(), "Second");
    EXPECT_EQ(secondPalette->Document().Picture().Pixel(1, 0), Colour32(0xEE, 0xEE, 0xEE));
    m_frame.MdiArea()->setActiveSubWindow(firstPalette);
    EXPECT_EQ(box->currentText(), "First");
}

TEST_F(TImageFormTest, MagnifierTakesTheScaleBarAndGivesItBack)
{
    ShowPaletteMappedPicture();
    // Any position other than the resting one would do here: it must differ from 50 to prove that
    // the old value comes back and not just a default.
    m_frame.ScaleBar()->setValue(80);
    m_frame.FindAction("ZoomBtn")->trigger();
    EXPECT_TRUE(m_window->MagnifierOn());
    // While the magnifier is on, the bar sets the glass's magnification instead of the view's
    // scale, and starts at 10.
    EXPECT_EQ(m_frame.ScaleBar()->value(), 10);
    // Asserted rather than expected, because the next line indexes the layer list.
    ASSERT_EQ(m_window->View()->Layers().size(), 1u);
    EXPECT_EQ(m_window->View()->Layers()[0]->Location().size(), QSizeF(64, 64));
    m_frame.FindAction("ZoomBtn")->trigger();
    EXPECT_FALSE(m_window->MagnifierOn());
    EXPECT_EQ(m_frame.ScaleBar()->value(), 80);
    EXPECT_TRUE(m_window->View()->Layers().empty());
}

TEST_F(TImageFormTest, MagnifierFollowsTheMouseAndTheStatusBarGoesOn)
{
    ShowBlockPicture();
    m_frame.FindAction("ZoomBtn")->trigger();
    ASSERT_TRUE(m_window->MagnifierOn());
    TImageView* view = m_window->View();
    // The glass enlarges on top of the view's own scale, so the product turns a distance on the
    // screen into a distance in the picture.
    const double magnification = MagnificationOfPosition(m_frame.ScaleBar()->value()) * view->Scale();
    // Block centres; 20 screen pixels beside the mouse the glass shows the next block.
    for (const QPointF mouse : {QPointF(104, 72), QPointF(232, 152)}) {
        SCOPED_TRACE(mouse.x());
        const QPoint at = view->PictureToViewport(mouse);
        QTest::mouseMove(view->viewport(), at);
        EXPECT_EQ(m_window->PanelText(0), PositionPanelText(static_cast<int>(mouse.x()), static_cast<int>(mouse.y())));
        EXPECT_EQ(view->Layers().front()->Location().center(), mouse);
        // Grabbing the viewport checks the pixels as painted, with the glass drawn over the
        // picture, not just the layer's stored position.
        const QImage shown = view->viewport()->grab().toImage();
        // The centre and a point on each side of it: an offset of 20 screen pixels must show the
        // picture point 20 / magnification away from the mouse.
        for (const QPoint offset : {QPoint(0, 0), QPoint(20, 0), QPoint(-20, 0), QPoint(0, 20), QPoint(0, -20)})
            EXPECT_EQ(shown.pixelColor(at + offset), PictureColourAt(mouse + QPointF(offset) / magnification))
                << offset.x() << "," << offset.y();
    }

    // Dragging sizes the glass around its centre; letting go, it follows the mouse again.
    const QPoint at = view->PictureToViewport(QPointF(232, 152));
    QTest::mousePress(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseMove(view->viewport(), at + QPoint(10, 6));
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, Qt::NoModifier, at + QPoint(10, 6));
    // The glass starts at 64 x 64, so half a side is 32. Dragging by (10, 6) makes the halves 42
    // and 38, which gives 84 x 76 around the unchanged centre (232, 152).
    EXPECT_EQ(view->Layers().front()->Location(), QRectF(232 - 42, 152 - 38, 84, 76));
    QTest::mouseMove(view->viewport(), view->PictureToViewport(QPointF(104, 72)));
    EXPECT_EQ(view->Layers().front()->Location().center(), QPointF(104, 72));
}

// The glass goes with the mouse: moved off the picture, it leaves the picture as it is.
TEST_F(TImageFormTest, MagnifierGoesWhenTheMouseLeavesThePicture)
{
    ShowBlockPicture();
    m_frame.FindAction("ZoomBtn")->trigger();
    TImageView* view = m_window->View();
    const QPointF mouse(104, 72);
    const QPoint at = view->PictureToViewport(mouse);
    // 10 screen pixels right of the mouse: the next block, but the glass still shows this one.
    const QPoint beside = at + QPoint(10, 0);
    QTest::mouseMove(view->viewport(), at + QPoint(1, 1));  // a move to where the mouse is counts for nothing
    QTest::mouseMove(view->viewport(), at);
    // Makes sure the glass really covers the point, or the later check would prove nothing.
    // Unmagnified, x = 104 + 10 = 114 lies in the block that starts at 112; under the glass the
    // point still shows the block from 96 to 111.
    ASSERT_NE(view->viewport()->grab().toImage().pixelColor(beside), PictureColourAt(mouse + QPointF(10, 0)));

    QTest::mouseMove(m_window->widget(), QPoint(3, 3));  // onto the monitor's frame
    // The layer stays in the view's list and is merely hidden, so the magnifier is still on and
    // comes back when the mouse returns.
    EXPECT_FALSE(view->Layers().front()->Visible());
    EXPECT_EQ(view->viewport()->grab().toImage().pixelColor(beside), PictureColourAt(mouse + QPointF(10, 0)));

    QTest::mouseMove(view->viewport(), at);
    EXPECT_TRUE(view->Layers().front()->Visible());
    EXPECT_EQ(view->Layers().front()->Location().center(), mouse);
}

// The window's hint shows for a mouse at rest and goes when it moves on; over the glass it never
// shows.
TEST_F(TImageFormTest, TheWindowsHintNeitherStaysNorCoversTheMagnifier)
{
    ShowBlockPicture();
    TImageView* view = m_window->View();
    const QPoint at = view->PictureToViewport(QPointF(104, 72));
    // Sends the tooltip event by hand, which avoids waiting for the mouse to rest long enough for
    // Qt to send it.
    const auto askForHint = [&] {
        QHelpEvent help(QEvent::ToolTip, at, view->viewport()->mapToGlobal(at));
        QCoreApplication::sendEvent(view->viewport(), &help);
    };
    QTest::mouseMove(view->viewport(), at);
    askForHint();
    ASSERT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), "Shows an image");
    QTest::mouseMove(view->viewport(), at + QPoint(8, 0));
    // The hint need not vanish within the move itself, so the test polls for up to two seconds.
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000));

    m_frame.FindAction("ZoomBtn")->trigger();
    QTest::mouseMove(view->viewport(), at);
    askForHint();
    EXPECT_FALSE(QToolTip::isVisible());
}

TEST_F(TImageFormTest, StatusBarNamesNoPixelBesideThePicture)
{
    ShowBlockPicture();
    TImageView* view = m_window->View();
    QTest::mouseMove(view->viewport(), view->PictureToViewport(QPointF(17, 9)));
    EXPECT_EQ(m_window->PanelText(0), "(x,y): (17,9) (R,L): (2,1)");
    // Points left of, right of and below the picture. They lie in the margin around it, so the
    // view still gets the mouse moves and has to clear the panels itself.
    for (const QPointF outside : {QPointF(-3, 50), QPointF(321, 199), QPointF(100, 203)}) {
        QTest::mouseMove(view->viewport(), view->PictureToViewport(outside));
        EXPECT_EQ(m_window->PanelText(0), "") << outside.x() << "," << outside.y();
        EXPECT_EQ(m_window->PanelText(1), "");
        EXPECT_EQ(m_window->PanelText(3), "");
    }
    QTest::mouseMove(view->viewport(), view->PictureToViewport(QPointF(319, 199)));
    // The last pixel still counts as inside: 319 / 8 = 39 and 199 / 8 = 24.
    EXPECT_EQ(m_window->PanelText(0), "(x,y): (319,199) (R,L): (39,24)");
}

TEST_F(TImageFormTest, OptionItemsCheckOnlyThemselves)
{
    m_frame.FindAction("cc")->trigger();
    EXPECT_TRUE(m_frame.FindAction("cc")->isChecked());
    EXPECT_FALSE(m_frame.FindAction("ca")->isChecked());
    m_frame.FindAction("Render1")->trigger();
    EXPECT_TRUE(m_frame.FindAction("Render1")->isChecked());
    EXPECT_FALSE(m_frame.FindAction("Render2")->isChecked());
}

TEST_F(TImageFormTest, MirrorButtonMirrorsPictureAndIndexMapAsTheMenuSays)
{
    // Colour (x + 2y) % 5 at (x, y): every row and every column differs from its mirror.
    TByteMap map(16, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x) map.SetValue(x, y, static_cast<std::uint8_t>((x + 2 * y) % 5));
    TImageDocument& document = m_window->Document();
    document.SetPaletteMapped(true);
    document.SetColourCount(16);
    document.ShowIndexMap(map, false);
    QAction* mirror = m_frame.FindAction("MirrorBtn");

    mirror->trigger();  // "vertical" is checked at start: left and right swap
    // Column 0 of row 3, for example, must now hold what column 15 held: (15 + 6) % 5 = 1.
    for (int x = 0; x < 16; ++x) EXPECT_EQ(document.IndexMap().Value(x, 3), map.Value(15 - x, 3)) << x;
    EXPECT_EQ(document.Picture().Pixel(0, 3), document.C64Colors32()[map.Value(15, 3)]);
    EXPECT_TRUE(m_frame.FindAction("UndoBtn")->isEnabled());

    // Back to the unmirrored picture first, so that the second mirroring can be compared with the
    // same map.
    m_frame.FindAction("UndoBtn")->trigger();
    m_frame.FindAction("horizontal")->trigger();
    EXPECT_FALSE(m_frame.FindAction("vertical")->isChecked());
    const int colourCount = document.ColourCount();
    mirror->trigger();  // top and bottom swap
    // Row 0 takes the value of row 7: in column 5 that is (5 + 14) % 5 = 4.
    for (int y = 0; y < 8; ++y) EXPECT_EQ(document.IndexMap().Value(5, y), map.Value(5, 7 - y)) << y;
    EXPECT_EQ(document.Picture().Pixel(5, 0), document.C64Colors32()[map.Value(5, 7)]);
    EXPECT_EQ(document.ColourCount(), colourCount) << "not converted again";
}

TEST_F(TImageFormTest, LayoutFitsAC64Picture)
{
    ShowPaletteMappedPicture();
    m_window->LayOutForPicture();
    EXPECT_EQ(m_window->View()->size(), QSize(336, 216));
}

// A paged GEOS document of three entries; entry n is 8n pixels wide.
class TFakeAlbum : public TGraphicOf<TFakeAlbum>, public TScrapPages {
public:
    static constexpr const char* kClassName = "TGeoPic";
    const std::string& Kind() const override { return m_kind; }
    void SetKind(std::string kind) override { m_kind = std::move(kind); }
    std::uint8_t ScrapCount() const override { return 3; }
    // Has no effect on the picture until the next decoding, and then only if the first entry is
    // not asked for.
    void SetScrapIndex(std::uint8_t index) override { m_index = index; }
    void SetShowFirstScrap(bool showFirst) override { m_showFirst = showFirst; }

protected:
    // Ignores the bytes it is given, so a file with any content serves. The width tells which
    // entry was decoded: 8 for the first, 16 for the second, 24 for the third. Map and picture get
    // the same size.
    void DecodeStream(std::span<const std::uint8_t>) override
    {
        const int shown = m_showFirst ? 1 : m_index;
        m_indexMap.SetSize(8 * shown, 8);
        m_picture.SetSize(8 * shown, 8);
    }

private:
    std::string m_kind = "Photo Album V1.0";
    std::uint8_t m_index = 1;
    bool m_showFirst = true;
};

TEST_F(TImageFormTest, ScrapButtonsPageThroughAnAlbum)
{
    test::TTempDir dir;
    test::WriteTextFile(dir / "album.geo", "x");
    m_window->Document().SetFileName((dir / "album.geo").string());
    m_window->SetGeoPicture(std::make_unique<TFakeAlbum>());
    QAction* up = m_frame.FindAction("UpBtn");
    QAction* down = m_frame.FindAction("DownBtn");
    // Set by hand, as the album was put straight into the window.
    up->setVisible(true);
    up->trigger();
    EXPECT_EQ(m_window->Document().Picture().Width(), 16);
    EXPECT_TRUE(up->isVisible());
    EXPECT_TRUE(down->isVisible());
    up->trigger();
    EXPECT_EQ(m_window->Document().Picture().Width(), 24);
    EXPECT_FALSE(up->isVisible());
    up->trigger();  // past the last entry: nothing
    EXPECT_EQ(m_window->Document().Picture().Width(), 24);
    // Two steps back from the third entry: 24, 16, then 8 pixels wide.
    down->trigger();
    down->trigger();
    EXPECT_EQ(m_window->Document().Picture().Width(), 8);
    EXPECT_FALSE(down->isVisible());
    EXPECT_TRUE(up->isVisible());
    EXPECT_EQ(m_window->Document().FileName(), (dir / "album.geo").string());

    // A picture without entries has nothing to step to; back in the album the buttons return.
    TImageForm* album = m_window;
    auto* photo = new TImageForm(m_frame);
    m_frame.MdiArea()->addSubWindow(photo);
    photo->show();
    m_frame.MdiArea()->setActiveSubWindow(photo);
    EXPECT_FALSE(up->isVisible());
    EXPECT_FALSE(down->isVisible());
    m_frame.MdiArea()->setActiveSubWindow(album);
    EXPECT_TRUE(up->isVisible());
    EXPECT_FALSE(down->isVisible());
}

// Searches the tool buttons at any depth below the frame for the one whose default action is the
// given one. Returns null if there is none; the caller must check.
QToolButton* ButtonOf(const TMainForm& frame, const QAction* action)
{
    for (QToolButton* button : frame.findChildren<QToolButton*>())
        if (button->defaultAction() == action) return button;
    return nullptr;
}

// Clicked again and again at one place, a scrap button pages on to the end and no further: the
// other button never takes its place. The last panel says which picture is shown.
TEST_F(TImageFormTest, ScrapButtonsKeepTheirPlacesAndTheStatusBarCountsThePictures)
{
    test::TTempDir dir;
    test::WriteTextFile(dir / "album.geo", "x");
    m_window->Document().SetFileName((dir / "album.geo").string());
    m_window->SetGeoPicture(std::make_unique<TFakeAlbum>());
    EXPECT_EQ(m_window->PanelText(7), "picture 1 of 3");
    QAction* up = m_frame.FindAction("UpBtn");
    QAction* down = m_frame.FindAction("DownBtn");
    up->setVisible(true);  // as the browser shows them for a new album
    down->setVisible(false);
    QCoreApplication::processEvents();
    // Gives the centre of the action's button in the main form's coordinates, or (-1, -1) if it
    // has no button.
    const auto placeOf = [this](const QAction* action) {
        const QToolButton* button = ButtonOf(m_frame, action);
        return button == nullptr ? QPoint(-1, -1) : button->mapTo(&m_frame, button->rect().center());
    };
    const QPoint upPlace = placeOf(up);
    // What the user's click there hits.
    const auto clickAt = [this](QPoint place) {
        QWidget* target = m_frame.childAt(place);
        ASSERT_NE(target, nullptr);
        QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, target->mapFrom(&m_frame, place));
        QCoreApplication::processEvents();
    };

    clickAt(upPlace);
    EXPECT_EQ(m_window->PanelText(7), "picture 2 of 3");
    // Taken at the second picture, where both buttons are shown; the same place must hold at the
    // last picture too.
    const QPoint downPlace = placeOf(down);
    EXPECT_EQ(placeOf(up), upPlace);
    clickAt(upPlace);
    clickAt(upPlace);  // at the last picture: nothing there to click
    EXPECT_EQ(m_window->PanelText(7), "picture 3 of 3");
    EXPECT_EQ(m_window->Document().Picture().Width(), 24);
    EXPECT_EQ(placeOf(down), downPlace);

    // One click more than there are steps: from picture 3 to 2 to 1, and the third must neither
    // page nor hit the other button.
    clickAt(downPlace);
    clickAt(downPlace);
    clickAt(downPlace);
    EXPECT_EQ(m_window->PanelText(7), "picture 1 of 3");
    EXPECT_EQ(m_window->Document().Picture().Width(), 8);
    EXPECT_EQ(placeOf(up), upPlace);
}

TEST_F(TImageFormTest, SwitchingOffClosesTheWindow)
{
    // A QPointer turns null when its object is deleted, so the test can watch the window go
    // without touching freed memory.
    QPointer<TImageForm> window = m_window;
    QMetaObject::invokeMethod(window, "SwitchOffClick");
    EXPECT_FALSE(window.isNull());
    // The switched-off screen shows for a moment before the window goes.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            // Carries out waiting deleteLater() requests explicitly, since the test itself does
            // not run inside an event loop that would do so.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return window.isNull();
        },
        test::kEventWaitMs));
}

}  // namespace
}  // namespace velkar

namespace velkar {
namespace {

// Saving through the window, with the program's own settings (palettes and saveable formats).
class TImageFormSaveTest : public ::testing::Test {
protected:
    TImageFormSaveTest()
    {
        m_frame.show();
        m_window = new TImageForm(m_frame);
        m_frame.MdiArea()->addSubWindow(m_window);
        m_window->show();
        m_frame.MdiArea()->setActiveSubWindow(m_window);
        TBitmap32 picture(320, 200);
        // Red runs over the full range, from 0 at x = 0 to 319 * 255 / 319 = 255 at the right
        // edge, and green follows the row, up to 199.
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 320; ++x)
                picture.SetPixel(x, y, Colour32(static_cast<std::uint8_t>(x * 255 / 319), static_cast<std::uint8_t>(y), 90));
        m_window->Document().SetPicture(picture);
        m_window->Document().SetColourCount(256);
        // Only a name: it supplies the folder and file name that the save dialog is expected to
        // propose.
        m_window->Document().SetFileName("/pictures/photo.png");
        m_window->setWindowTitle("/pictures/photo.png");
    }

    // Answers the save dialog with a file of the test folder, keeping what it was asked.
    void AnswerWith(const std::string& name)
    {
        // The name is captured by value because the question is asked later, when this function
        // has returned. The fixture outlives the windows' use of it.
        m_window->SetSaveFileQuestion([this, name](const TSaveQuestion& question) {
            m_questions.push_back(question);
            return std::optional<std::filesystem::path>(m_dir / name);
        });
    }

    test::TScopedSettingsFile m_settings{test::ReadTextFile(test::ShippedSettingsFile())};
    // Declared before the main form, so the folder is still there while the form and its windows
    // are destroyed.
    test::TTempDir m_dir;
    TMainForm m_frame;
    TImageForm* m_window;
    std::vector<TSaveQuestion> m_questions;
};

TEST_F(TImageFormSaveTest, SavesInTheFormatOfTheChosenExtension)
{
    AnswerWith("out.fli");
    m_frame.FindAction("SaveBtn")->trigger();
    ASSERT_EQ(m_questions.size(), 1u);
    const TSaveQuestion& asked = m_questions.front();
    EXPECT_EQ(asked.title, "Save picture");
    EXPECT_EQ(asked.filters.front(), "IFLI Image (*.fp2)");
    EXPECT_EQ(asked.folder, "/pictures");
    EXPECT_EQ(asked.fileName, "photo.png");
    EXPECT_EQ(asked.defaultSuffix, "png");
    EXPECT_EQ(m_window->windowTitle().toStdString(), (m_dir / "out.fli").string());
    TFliPic back;
    back.LoadFromFile(m_dir / "out.fli");
    EXPECT_EQ(back.LoadStatus(), TLoadStatus::Ok);
    // The window's document holds the same index map as the file, so after saving it shows the
    // picture as converted for that format.
    EXPECT_EQ(back.IndexMap(), m_window->Document().IndexMap());
}

TEST_F(TImageFormSaveTest, TheFilterListsEachSettingsFormatOnce)
{
    AnswerWith("a.koa");
    m_frame.FindAction("SaveBtn")->trigger();
    m_frame.FindAction("SaveBtn")->trigger();
    ASSERT_EQ(m_questions.size(), 2u);
    // A second save must build the same list again, not add the formats to the one from the first
    // save.
    EXPECT_EQ(m_questions[0].filters, m_questions[1].filters);
    EXPECT_EQ(m_questions[1].filters.count("Koala Painter (*.koa)"), 1);
    TIniPic back;
    back.LoadFromFile(m_dir / "a.koa");
    EXPECT_EQ(back.LoadStatus(), TLoadStatus::Ok);
}

TEST_F(TImageFormSaveTest, CancelWritesNothing)
{
    // An empty optional stands for a cancelled dialog. Neither the title nor the folder may change
    // after it.
    m_window->SetSaveFileQuestion([](const TSaveQuestion&) { return std::optional<std::filesystem::path>(); });
    m_frame.FindAction("SaveBtn")->trigger();
    EXPECT_EQ(m_window->windowTitle(), "/pictures/photo.png");
    EXPECT_TRUE(std::filesystem::is_empty(m_dir.Path()));
}

TEST_F(TImageFormSaveTest, SelectAreaWaitsForTheRightClick)
{
    m_frame.FindAction("Selectarea1")->trigger();
    AnswerWith("cut.clp");
    bool sawFrame = false;
    // Queued before the save is triggered, because the trigger does not return until the selection
    // is finished. The lambda runs from the event loop that waits inside it, so the captured
    // locals are still alive.
    QTimer::singleShot(0, m_window, [&] {
        TSelectionFrame* frame = m_window->SelectionFrame();
        ASSERT_NE(frame, nullptr);
        sawFrame = true;
        EXPECT_EQ(m_window->View()->toolTip(), "Right mouseclick to save selection.");
        EXPECT_FALSE(std::filesystem::exists(m_dir / "cut.clp"));  // still waiting
        // Sets the rectangle directly instead of dragging it. It spans x 8 to 72 and y 16 to 48,
        // so the right click at (20, 20) falls inside.
        frame->Layer()->SetLocation(QRectF(8, 16, 64, 32));
        QTest::mouseClick(m_window->View()->viewport(), Qt::RightButton, Qt::NoModifier,
                          m_window->View()->PictureToViewport(QPointF(20, 20)));
    });
    m_frame.FindAction("SaveBtn")->trigger();
    EXPECT_TRUE(sawFrame);
    EXPECT_EQ(m_window->SelectionFrame(), nullptr);
    EXPECT_TRUE(m_window->View()->Layers().empty());
    TGodPic back;
    back.LoadFromFile(m_dir / "cut.clp");
    EXPECT_EQ(back.GetWidth(), 64);  // a clip takes the rectangle one to one
    EXPECT_EQ(back.GetHeight(), 32);
}

// A PC picture holds the picture as shown: "Select area" puts up no frame for it, the file is
// written at once with the whole picture.
TEST_F(TImageFormSaveTest, SelectAreaAsksForNoFrameForAPcPicture)
{
    m_frame.FindAction("Selectarea1")->trigger();
    // Pairs a file name, whose extension picks the format, with the function that decodes that
    // format again.
    struct TCase {
        const char* name;
        TPcImage (*decode)(std::span<const std::uint8_t>);
    };
    for (const TCase& c : {TCase{"whole.bmp", DecodeBmp}, TCase{"whole.png", DecodePng}}) {
        SCOPED_TRACE(c.name);
        AnswerWith(c.name);
        bool sawFrame = false;
        QTimer::singleShot(0, m_window, [&] {
            if (TSelectionFrame* frame = m_window->SelectionFrame()) {
                sawFrame = true;
                // Should a frame appear after all, cancelling it ends the wait, so the test fails
                // instead of hanging.
                frame->Cancel();
            }
        });
        m_frame.FindAction("SaveBtn")->trigger();
        // Runs the timer's lambda if the save itself ran no event loop. It refers to sawFrame, so
        // it has to run before this round ends and before the flag is checked.
        QCoreApplication::processEvents();
        EXPECT_FALSE(sawFrame);
        const std::string bytes = test::ReadTextFile(m_dir / c.name);
        const TPcImage written = c.decode(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
        // Compares all pixels, which works because the picture is written to both formats without
        // loss.
        EXPECT_EQ(written.picture, m_window->Document().Picture());
    }
}

}  // namespace
}  // namespace velkar
