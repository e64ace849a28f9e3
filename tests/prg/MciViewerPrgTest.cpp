/*
 * Runs the viewer for two-frame Multicolor-Interlace pictures on the simulated C64 for a given
 * number of video frames, then reads back memory and the log of register writes. The tests check
 * that the two frames alternate, each with its own screen and bitmap from the file, while colour
 * RAM and background are shared. They also check that a key leads back to BASIC and that a short
 * file is refused. A pattern file serves most tests; a saved picture goes through the same
 * swapping checks when the samples are there.
 */
#include "TestSupport.h"
#include "core/EVelkarError.h"
#include "core/FileIo.h"
#include "prg/PrgExport.h"
#include "support/ViewerRun.h"

#include <gtest/gtest.h>

#include <string>

namespace velkar {
namespace {

using test::kFirstPictureLine;
using test::LineStart;
using test::WritesBetween;

// Copying the 19K picture into place takes the viewer some 16 frames.
constexpr int kStartUpFrames = 20;
// Offsets from the file's start, load address included: the first screen fills bytes 2 to 1001, so
// the background follows at 1002.
constexpr std::size_t kFirstScreen = 2, kBackground = 1002, kFirstBitmap = 1026, kSecondBitmap = 9218,
                      kSecondScreen = 17410, kColourRam = 18434;

// A Multicolor-Interlace file whose every byte tells where it came from.
std::vector<std::uint8_t> PatternMci()
{
    std::vector<std::uint8_t> file{0x00, 0x9C};
    // k is the file offset itself; adding k >> 8 keeps one page from looking like the next.
    for (std::size_t k = 2; k < kMciFileSize; ++k) file.push_back(static_cast<std::uint8_t>(k * 7 + (k >> 8)));
    // The pattern would put 105 here, which does not fit the four bits of a colour.
    file[kBackground] = 11;
    return file;
}

struct TMciRun : test::TViewerRun {
    std::vector<std::uint8_t> file;
    // The base class is initialised before the members, so the program is made from mci before the
    // move empties it into file.
    explicit TMciRun(std::vector<std::uint8_t> mci = PatternMci()) : TViewerRun(MakeMciViewerPrg(mci)), file(std::move(mci))
    {
    }
    // Takes offsets from the file's start, load address included, as the constants above give
    // them.
    std::span<const std::uint8_t> Block(std::size_t offset, std::size_t size) const
    {
        return std::span(file).subspan(offset, size);
    }
};

TEST(MciViewerPrg, SharedColoursInPlaceAndMulticolourBitmapMode)
{
    TMciRun run;
    EXPECT_EQ(test::ListBasic(run.memory), (std::vector<std::string>{"2026 SYS 2062"}));
    run.RunToFrame(kStartUpFrames);
    ASSERT_FALSE(run.Returned());
    EXPECT_TRUE(test::ColourRamHolds(run.memory, run.Block(kColourRam, 1000)));
    EXPECT_EQ(run.memory.Io(0xD020), 11);
    EXPECT_EQ(run.memory.Io(0xD021), 11);
    EXPECT_EQ(run.memory.Io(0xD011) & 0x78, 0x38) << "bitmap mode, display on, 25 rows";
    EXPECT_EQ(run.memory.Io(0xD016) & 0x18, 0x18) << "multicolour, 40 columns";
    EXPECT_EQ(run.memory.Io(0xDD02) & 3, 3) << "the bank bits are outputs";
}

// The frames take turns, one a PAL frame, each in a bank of its own with its own video matrix:
// frame 1 at x scroll 0, frame 2 one pixel to the right; nothing switches while the picture is
// drawn.
void ExpectFramesSwapping(TMciRun& run)
{
    run.RunToFrame(kStartUpFrames + 4);
    ASSERT_FALSE(run.Returned());
    int firstFrames = 0;
    for (int frame = kStartUpFrames; frame < kStartUpFrames + 4; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        // Line $80 lies well inside the picture, where the frame's settings must already be in
        // force.
        const auto shown = test::ShownFrameAt(run.memory, LineStart(frame, 0x80));
        const auto shownNext = test::ShownFrameAt(run.memory, LineStart(frame + 1, 0x80));
        EXPECT_NE(shown.bank, shownNext.bank);
        // The x scroll tells which frame is up, so the test does not depend on which of them the
        // show starts with.
        const bool first = shown.xScroll == 0;
        firstFrames += first;
        EXPECT_EQ(shownNext.xScroll, first ? 1 : 0);
        EXPECT_TRUE(test::RamHolds(run.memory, shown.screen, run.Block(first ? kFirstScreen : kSecondScreen, 1000)));
        EXPECT_TRUE(test::RamHolds(run.memory, shown.bitmap, run.Block(first ? kFirstBitmap : kSecondBitmap, 8000)));
        for (const std::uint16_t address : {0xDD00, 0xD018, 0xD016})
            EXPECT_EQ(WritesBetween(run.memory, address, LineStart(frame, kFirstPictureLine),
                                    LineStart(frame, kFirstPictureLine + 200)), 0)
                << std::hex << address;
    }
    // Four frames in strict turns hold two of each, whichever comes first.
    EXPECT_EQ(firstFrames, 2);
}

TEST(MciViewerPrg, FramesSwapEveryFrameBelowThePicture)
{
    TMciRun run;
    ExpectFramesSwapping(run);
}

TEST(MciViewerPrg, ASavedPictureShowsFromItsOwnBytes)
{
    const auto path = test::SamplesDir() / "mci" / "dlph__test.mci";
    if (!std::filesystem::exists(path)) GTEST_SKIP() << "samples not present";
    TMciRun run(ReadWholeFile(path));
    ExpectFramesSwapping(run);
}

TEST(MciViewerPrg, KeyEndsTheShowAndReturnsToBasic)
{
    TMciRun run;
    // Must be in place before the key goes down, as the viewer clears the screen on its way out.
    run.StubClearScreen();
    run.RunToFrame(kStartUpFrames + 1);
    // Keyboard lines read 0 when pressed: $7F pulls bit 7 down, while $FF means no key.
    run.memory.SetIo(0xDC01, 0x7F);  // a key down
    run.RunToFrame(kStartUpFrames + 2);
    ASSERT_TRUE(run.Returned());
    test::ExpectTextScreenBack(run.memory, run.cpu);
}

TEST(MciViewerPrg, ShortFileIsRefused)
{
    const auto file = PatternMci();
    EXPECT_THROW(MakeMciViewerPrg(std::span(file).first(kMciFileSize - 1)), EVelkarError);
}

}  // namespace
}  // namespace velkar
