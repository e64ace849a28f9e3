/*
 * Drives the flicker view through a real main window: a picture is put into an image window, the
 * flicker button is triggered, and what the view points at is compared with the document. The
 * document keeps the mixed picture throughout, while the view switches between that picture and
 * one of two frames. Expected frames are computed from the document by InterlaceFramePicture,
 * apart from the flicker object under test. Turns are advanced by calling Tick directly, so the
 * checks do not depend on the timer firing.
 */
#include "TestSupport.h"
#include "app/TMainForm.h"
#include "convert/InterlaceFrames.h"
#include "core/TPictureRegistry.h"
#include "formats/interlace/InterlaceHelpers.h"
#include "formats/RegisterBuiltInFormats.h"
#include "ui/browser/TThumbnailCache.h"
#include "ui/image/TImageForm.h"
#include "ui/image/TImageView.h"
#include "ui/image/TInterlaceFlicker.h"

#include <QAction>
#include <QMdiArea>
#include <QTimer>

#include <array>

#include <gtest/gtest.h>

namespace velkar {
namespace {

// The flicker view: an interlaced picture's two frames in turn, 50 a second, beside the mix.
class TImageFormFlickerTest : public ::testing::Test {
protected:
    TImageFormFlickerTest()
    {
        RegisterBuiltInFormats(PictureRegistry());
        m_frame.show();
        m_window = new TImageForm(m_frame);
        m_frame.MdiArea()->addSubWindow(m_window);
        m_window->show();
        m_frame.MdiArea()->setActiveSubWindow(m_window);
    }
    ~TImageFormFlickerTest() override
    {
        // This body runs before m_frame is destroyed, so the caches can still be found. Their
        // workers finish before the registry is emptied, so none is left running while its
        // contents go away.
        for (TThumbnailCache* cache : m_frame.findChildren<TThumbnailCache*>()) cache->WaitForWorkers();
        PictureRegistry().Clear();
    }

    // Rank x % 16 in the first frame, y % 16 in the second, shown as an interlaced file opens.
    void ShowInterlacedStripes()
    {
        TByteMap map(kC64Width, kC64Height);
        // At x = 17, y = 3 the first frame gets rank 1 and the second rank 3. The frames agree
        // only where x % 16 equals y % 16, so swapping them is visible.
        for (int y = 0; y < kC64Height; ++y)
            for (int x = 0; x < kC64Width; ++x)
                map.SetValue(x, y, MixedIndex(static_cast<std::uint8_t>(x % 16), static_cast<std::uint8_t>(y % 16)));
        // Palette flag, colour count and mode come first, so they already describe the map when
        // ShowIndexMap hands it over.
        Document().SetPaletteMapped(false);
        Document().SetColourCount(136);
        Document().SetPictureMode(TPictureMode::MulticolourInterlace);
        Document().ShowIndexMap(map, true);
    }

    void ShowColourIndices()
    {
        TByteMap map(kC64Width, kC64Height);
        map.Clear(5);
        Document().SetPaletteMapped(true);
        Document().SetColourCount(16);
        Document().ShowIndexMap(map, false);
    }

    QAction* FlickerButton() const { return m_frame.FindAction("FlickerBtn"); }
    TImageDocument& Document() { return m_window->Document(); }
    // Follows the view's current pointer at each call. Copy the result to keep a frame across a
    // Tick.
    const TBitmap32& Shown() const { return *m_window->View()->Picture(); }
    TBitmap32 Frame(TInterlaceFrame frame) { return InterlaceFramePicture(Document(), frame); }

    // Must stay declared before m_frame: members are built in this order and destroyed in reverse,
    // so the settings file is in place for the form's whole life.
    test::TScopedSettingsFile m_settings{test::ReadTextFile(test::ShippedSettingsFile())};
    TMainForm m_frame;
    TImageForm* m_window;
};

TEST_F(TImageFormFlickerTest, TheFramesTakeTurnsEveryPalRefresh)
{
    ShowInterlacedStripes();
    const TBitmap32 mixed = Document().Picture();
    ASSERT_TRUE(FlickerButton()->isEnabled());
    FlickerButton()->trigger();
    ASSERT_TRUE(FlickerButton()->isChecked());

    TInterlaceFlicker& flicker = m_window->Flicker();
    ASSERT_TRUE(flicker.Running());
    // 50 turns a second leave 1000 / 50 = 20 ms for each. Qt's coarse timers may be off by 5
    // percent, hence the precise type.
    EXPECT_EQ(flicker.Timer().interval(), 20);
    EXPECT_EQ(flicker.Timer().timerType(), Qt::PreciseTimer);
    const TBitmap32 first = Frame(TInterlaceFrame::First);
    const TBitmap32 second = Frame(TInterlaceFrame::Second);
    // Were both frames equal, the comparisons below would pass even if Tick changed nothing.
    ASSERT_NE(first, second);
    EXPECT_EQ(Shown(), first);
    flicker.Tick();
    EXPECT_EQ(Shown(), second);
    flicker.Tick();
    EXPECT_EQ(Shown(), first);

    // Only the view flickers: the picture, its undo steps and its saved state stay.
    EXPECT_EQ(Document().Picture(), mixed);
    EXPECT_EQ(Document().UndoCount(), 0);
    EXPECT_FALSE(Document().Modified());
}

TEST_F(TImageFormFlickerTest, WithTheChoiceOffTheViewShowsTheMixUnchanged)
{
    ShowInterlacedStripes();
    const TBitmap32 mixed = Document().Picture();
    // Compares addresses, not pixels: the view must point at the document's own picture, and an
    // equal copy would fail.
    EXPECT_EQ(m_window->View()->Picture(), &Document().Picture());
    EXPECT_FALSE(m_window->Flicker().Running());

    FlickerButton()->trigger();
    FlickerButton()->trigger();
    ASSERT_FALSE(FlickerButton()->isChecked());
    EXPECT_FALSE(m_window->Flicker().Running());
    EXPECT_EQ(m_window->View()->Picture(), &Document().Picture());
    EXPECT_EQ(Document().Picture(), mixed);
}

TEST_F(TImageFormFlickerTest, PicturesWithoutTwoFramesNeverFlicker)
{
    ShowColourIndices();
    EXPECT_FALSE(FlickerButton()->isEnabled());
    // setChecked works on a disabled action but does not emit triggered, and trigger() would do
    // nothing here, so the click handler is called by hand.
    FlickerButton()->setChecked(true);  // remembered from an earlier session
    m_window->FlickerBtnClick();
    EXPECT_FALSE(m_window->Flicker().Running());
    EXPECT_EQ(m_window->View()->Picture(), &Document().Picture());

    // Becoming interlaced starts the flicker; converting out of it ends it.
    ShowInterlacedStripes();
    EXPECT_TRUE(FlickerButton()->isEnabled());
    EXPECT_TRUE(m_window->Flicker().Running());
    m_frame.FindAction("BtnMcCol")->trigger();
    EXPECT_FALSE(FlickerButton()->isEnabled());
    EXPECT_FALSE(m_window->Flicker().Running());
    EXPECT_EQ(m_window->View()->Picture(), &Document().Picture());
}

// One button for every window: an interlaced picture in a window that is not the active one
// flickers while the button is down, and stops when it is let up in another window.
TEST_F(TImageFormFlickerTest, EveryInterlacedWindowFollowsTheButton)
{
    ShowInterlacedStripes();
    auto* other = new TImageForm(m_frame);
    m_frame.MdiArea()->addSubWindow(other);
    other->show();
    TByteMap map(kC64Width, kC64Height);
    // A single mixed index with two different ranks is enough, as this test checks only whether
    // the flicker runs, not what it shows.
    map.Clear(MixedIndex(1, 6));
    other->Document().SetPaletteMapped(false);
    other->Document().SetColourCount(136);
    other->Document().SetPictureMode(TPictureMode::InterlacedFli);
    other->Document().ShowIndexMap(map, true);

    m_frame.MdiArea()->setActiveSubWindow(m_window);
    FlickerButton()->trigger();
    ASSERT_TRUE(m_window->Flicker().Running());
    EXPECT_TRUE(other->Flicker().Running());

    // The button is still down when the active window changes, so this trigger lets it up, and
    // both windows must stop.
    m_frame.MdiArea()->setActiveSubWindow(other);
    FlickerButton()->trigger();
    ASSERT_FALSE(FlickerButton()->isChecked());
    EXPECT_FALSE(other->Flicker().Running());
    EXPECT_FALSE(m_window->Flicker().Running());
    EXPECT_EQ(m_window->View()->Picture(), &Document().Picture());
}

// Edits go on while the frames flicker: an undo step, and the frames of the edited picture.
TEST_F(TImageFormFlickerTest, EditsAndUndoWhileFlickeringShowTheFramesOfThePictureAsItIs)
{
    ShowInterlacedStripes();
    const std::array before{Frame(TInterlaceFrame::First), Frame(TInterlaceFrame::Second)};
    // Used as an index into the arrays, so their order must match the enum's values, First before
    // Second.
    const auto shownFrame = [&] { return static_cast<std::size_t>(m_window->Flicker().Shown()); };
    FlickerButton()->trigger();
    m_frame.FindAction("MirrorBtn")->trigger();
    ASSERT_EQ(Document().UndoCount(), 1);
    const std::array mirrored{Frame(TInterlaceFrame::First), Frame(TInterlaceFrame::Second)};
    ASSERT_NE(mirrored, before);
    // Two ticks cover both frames, whichever one is showing at the start.
    for (int tick = 0; tick < 2; ++tick) {
        m_window->Flicker().Tick();
        EXPECT_EQ(Shown(), mirrored[shownFrame()]);
    }
    m_frame.FindAction("UndoBtn")->trigger();
    ASSERT_TRUE(m_window->Flicker().Running());
    for (int tick = 0; tick < 2; ++tick) {
        m_window->Flicker().Tick();
        EXPECT_EQ(Shown(), before[shownFrame()]);
    }
}

TEST_F(TImageFormFlickerTest, ARealFunpainterPictureFlickers)
{
    const auto sample = test::SamplesDir() / "fp2" / "dlph__a_cherry_to_cherish4-wiki.fp2";
    if (!std::filesystem::exists(sample)) GTEST_SKIP() << "no samples";
    // The file opens in a window of its own, so the checks go through this pointer and not
    // m_window.
    auto* window = qobject_cast<TImageForm*>(m_frame.OpenPictureWindow(sample));
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(FlickerButton()->isEnabled());
    FlickerButton()->trigger();
    ASSERT_TRUE(window->Flicker().Running());
    const TBitmap32 first = *window->View()->Picture();
    window->Flicker().Tick();
    EXPECT_NE(*window->View()->Picture(), first);
    EXPECT_NE(first, window->Document().Picture());
}

}  // namespace
}  // namespace velkar
