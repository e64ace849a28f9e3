#include "convert/TPictureJob.h"

#include "ConvertTestSupport.h"
#include "RandomPicture.h"
#include "convert/PerceptualSave.h"
#include "core/EVelkarError.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

namespace velkar {
namespace {

// What a document shows and can undo.
struct TState {
    TBitmap32 picture;
    TByteMap map;
    int colourCount = 0;
    TPictureMode mode = TPictureMode::Multicolour;
    int undoCount = 0;
    bool modified = false;
    bool operator==(const TState&) const = default;
};

TState StateOf(const TImageDocument& document)
{
    return {document.Picture(), document.IndexMap(), document.ColourCount(), document.PictureMode(),
            document.UndoCount(), document.Modified()};
}

class TPictureJobTest : public ::testing::Test {
protected:
    void Load(TImageDocument& document, int width, int height)
    {
        test::LoadTrueColour(document, test::RandomPicture(width, height, 11));
        document.SetModified(false);
    }

    test::TShippedSettings m_settings;
    TImageDocument m_document;
};

struct TCommandCase {
    const char* name;
    TPictureJob::TWork work;
};

// The command run as a job gives exactly what it gives run on the document itself, in one undo
// step that restores the picture it started from.
TEST_F(TPictureJobTest, AJobGivesWhatTheCommandGivesOnTheDocument)
{
    const TConvertOptions options;
    const TCommandCase cases[] = {
        {"136 colors", [&](TImageDocument& d) { d.Btn136ColClick(options); }},
        {"multicolour", [&](TImageDocument& d) { d.BtnMcColClick(options); }},
        {"FLI", [](TImageDocument& d) { d.BtnFliColClick(); }},
        {"MCI", [](TImageDocument& d) { d.ColMCIBtnClick(); }},
        {"rotate", [&](TImageDocument& d) { d.RotateBy(30, TRotateMode::Resize, options); }},
        {"perceptual", [&](TImageDocument& d) { RunPerceptualCommand(TPerceptualCommand::Multicolour, d, options); }},
    };
    for (const TCommandCase& c : cases) {
        SCOPED_TRACE(c.name);
        TImageDocument direct;
        Load(direct, 96, 64);
        c.work(direct);
        Load(m_document, 96, 64);
        const TState before = StateOf(m_document);
        int told = 0;
        const int subscription = m_document.Subscribe([&](TDocumentChange) { ++told; });
        TPictureJob job(m_document, c.work);
        job.Wait();
        EXPECT_TRUE(job.Finished());
        EXPECT_GT(job.Progress(), 0.0);
        EXPECT_EQ(told, 0);  // nothing changes before the job is finished
        EXPECT_EQ(StateOf(m_document), before);
        EXPECT_EQ(job.Finish(), TPictureJob::TOutcome::Done);
        EXPECT_GT(told, 0);
        m_document.Unsubscribe(subscription);
        EXPECT_EQ(StateOf(m_document), StateOf(direct));
        m_document.UndoBtnClick();
        EXPECT_EQ(m_document.Picture(), before.picture);
    }
}

// The work is held at its start until the test has cancelled it, so the cancel always comes
// while it runs: conversions and operations alike leave everything as it was.
TEST_F(TPictureJobTest, ACancelledJobLeavesThePictureAndTheUndoStepsAsTheyWere)
{
    TResizeRequest larger;
    larger.choice = TResizeChoice::Free;
    larger.widthText = "700";
    larger.heightText = "500";
    const TCommandCase cases[] = {
        {"136 colors", [](TImageDocument& d) { d.Btn136ColClick({}); }},
        {"rotate", [](TImageDocument& d) { d.RotateBy(30, TRotateMode::Resize, {}); }},
        {"resize", [&](TImageDocument& d) { d.ResizeTo(larger, {}); }},
        {"perceptual", [](TImageDocument& d) { RunPerceptualCommand(TPerceptualCommand::Fli, d, {}); }},
    };
    Load(m_document, 160, 96);
    m_document.BtnMcColClick({});
    m_document.BtnGreyClick({});
    m_document.SetModified(false);
    const TState before = StateOf(m_document);
    ASSERT_EQ(before.undoCount, 2);
    for (const TCommandCase& c : cases) {
        SCOPED_TRACE(c.name);
        int told = 0;
        const int subscription = m_document.Subscribe([&](TDocumentChange) { ++told; });
        std::atomic<bool> released{false};
        std::atomic<bool> reachedEnd{false};
        TPictureJob job(m_document, [&](TImageDocument& d) {
            while (!released) std::this_thread::yield();
            c.work(d);
            reachedEnd = true;
        });
        job.Cancel();
        released = true;
        EXPECT_EQ(job.Finish(), TPictureJob::TOutcome::Cancelled);
        EXPECT_FALSE(reachedEnd);
        EXPECT_EQ(told, 0);
        EXPECT_EQ(StateOf(m_document), before);
        m_document.Unsubscribe(subscription);
    }
    m_document.UndoBtnClick();
    m_document.UndoBtnClick();
    EXPECT_FALSE(m_document.UndoEnabled());
}

// A failing command keeps what it did before its error, as on the document itself: a free size
// that is no number leaves the picture black, and the error is the command's.
TEST_F(TPictureJobTest, AFailedJobKeepsWhatTheCommandDidBeforeItsError)
{
    Load(m_document, 64, 40);
    TResizeRequest request;
    request.choice = TResizeChoice::Free;
    request.widthText = "wide";
    request.heightText = "100";
    TPictureJob job(m_document, [&](TImageDocument& d) { d.ResizeTo(request, {}); });
    EXPECT_EQ(job.Finish(), TPictureJob::TOutcome::Failed);
    EXPECT_EQ(job.Error(), "'wide' is not a valid integer value");
    EXPECT_EQ(m_document.Picture().Pixel(10, 10), kOpaqueBlack);
}

// The steps a job's command recorded follow the document's own; the oldest fall out at four.
TEST_F(TPictureJobTest, TheJobsUndoStepsFollowTheDocumentsOwn)
{
    Load(m_document, 64, 40);
    std::vector<TBitmap32> shown{m_document.Picture()};
    const std::function<void(TImageDocument&)> commands[] = {
        [](TImageDocument& d) { d.Btn16ColClick(); }, [](TImageDocument& d) { d.BtnMcColClick({}); },
        [](TImageDocument& d) { d.MirrorBtnClick(TMirrorDirection::Vertical); },
        [](TImageDocument& d) { d.BtnGreyClick({}); }};
    for (const auto& command : commands) {
        command(m_document);
        shown.push_back(m_document.Picture());
    }
    TPictureJob job(m_document, [](TImageDocument& d) { d.Btn2ColClick({}); });
    ASSERT_EQ(job.Finish(), TPictureJob::TOutcome::Done);
    EXPECT_EQ(m_document.UndoCount(), 4);
    for (int step = 4; step >= 1; --step) {
        m_document.UndoBtnClick();
        EXPECT_EQ(m_document.Picture(), shown[static_cast<std::size_t>(step)]) << step;
    }
    EXPECT_FALSE(m_document.UndoEnabled());
}

TEST_F(TPictureJobTest, AWorkingCopyHasNeitherUndoStepsNorListeners)
{
    Load(m_document, 32, 16);
    m_document.Btn16ColClick();
    int told = 0;
    const int subscription = m_document.Subscribe([&](TDocumentChange) { ++told; });
    TImageDocument copy = m_document.WorkingCopy();
    EXPECT_EQ(copy.UndoCount(), 0);
    EXPECT_EQ(copy.Picture(), m_document.Picture());
    copy.BtnMcColClick({});
    EXPECT_EQ(told, 0);
    EXPECT_EQ(m_document.UndoCount(), 1);
    m_document.Btn2ColClick({});
    EXPECT_GT(told, 0);
    m_document.Unsubscribe(subscription);
}

// Dropping a job that still runs (its window closed) stops it; the document stays as it was.
TEST_F(TPictureJobTest, AJobDroppedWhileItRunsStopsAndChangesNothing)
{
    Load(m_document, 640, 400);
    const TState before = StateOf(m_document);
    {
        TPictureJob job(m_document, [](TImageDocument& d) { d.Btn136ColClick({}); });
    }
    EXPECT_EQ(StateOf(m_document), before);
}

TEST(LongWorkTest, PicturesBeyondTwoScreensAreLongWork)
{
    const test::TShippedSettings settings;
    TImageDocument document;
    document.SetPicture(TBitmap32(320, 400));
    EXPECT_FALSE(IsLongWork(document));
    document.SetPicture(TBitmap32(320, 401));
    EXPECT_TRUE(IsLongWork(document));
}

}  // namespace
}  // namespace velkar
