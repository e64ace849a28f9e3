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
using test::TC64Memory;
using test::ValueAt;
using test::WritesBetween;

// Moving both 16K frames into place takes the viewer some 28 frames.
constexpr int kStartUpFrames = 30;
constexpr std::size_t kFrameSize = 8 * 1024 + 8000;  // eight video matrices and the bitmap
constexpr std::size_t kFirstFrame = 18, kSecondFrame = 17402, kColourRam = 16402;
constexpr int kBelowPicture = kFirstPictureLine + 200;

// The background of picture line y in a Funpainter 2 file.
constexpr std::size_t BackgroundOffset(int y) { return y < 100 ? 16218 + y : 33594 + (y - 100); }

// An unpacked Funpainter 2 file whose every byte tells where it came from, each line's background
// other than the line's before.
std::vector<std::uint8_t> PatternFunpainter()
{
    std::vector<std::uint8_t> file{0xF0, 0x3F};
    for (const char c : std::string("FUNPAINT (MT) ")) file.push_back(static_cast<std::uint8_t>(c));
    file.push_back(0);  // not packed
    file.push_back(0);
    for (std::size_t k = file.size(); k < kFunpainterFileSize; ++k) file.push_back(static_cast<std::uint8_t>(k * 13 + (k >> 8)));
    for (int y = 0; y < 200; ++y) file[BackgroundOffset(y)] = static_cast<std::uint8_t>((y * 5 + 3) & 15);
    return file;
}

struct TIfliRun : test::TViewerRun {
    std::vector<std::uint8_t> file;
    explicit TIfliRun(std::uint64_t startCycle = 0, std::vector<std::uint8_t> funpainter = PatternFunpainter())
        : TViewerRun(MakeIfliViewerPrg(funpainter), startCycle), file(std::move(funpainter))
    {
    }
    std::span<const std::uint8_t> Frame(std::size_t offset) const { return std::span(file).subspan(offset, kFrameSize); }
};

void ExpectFramesInPlace(TIfliRun& run)
{
    run.RunToFrame(kStartUpFrames);
    ASSERT_GT(WritesBetween(run.memory, 0xD018, 0, run.cpu.cycles), 0) << "the show has not begun";
    EXPECT_TRUE(test::RamHolds(run.memory, 0x4000, run.Frame(kFirstFrame))) << "frame 1 at $4000";
    EXPECT_TRUE(test::RamHolds(run.memory, 0xC000, run.Frame(kSecondFrame))) << "frame 2 at $c000";
    EXPECT_TRUE(test::ColourRamHolds(run.memory, std::span(run.file).subspan(kColourRam, 1000)));
}

TEST(IfliViewerPrg, ASavedPictureShowsFromItsOwnBytes)
{
    const auto path = test::SamplesDir() / "fp2" / "dlph__a_cherry_to_cherish4-wiki.fp2";
    if (!std::filesystem::exists(path)) GTEST_SKIP() << "samples not present";
    TIfliRun run(0, ReadWholeFile(path));
    ExpectFramesInPlace(run);
}

TEST(IfliViewerPrg, BothFramesInTheirBanksAndTheMachineAsBasicHadIt)
{
    TIfliRun run;
    EXPECT_EQ(test::ListBasic(run.memory), (std::vector<std::string>{"2026 SYS 2062"}));
    ExpectFramesInPlace(run);
    EXPECT_EQ(run.memory.Ram(0x01), 0x37) << "I/O and the ROMs are back in";
    EXPECT_EQ(run.memory.Io(0xD015), 0) << "no sprites to steal cycles";
    EXPECT_EQ(run.memory.Io(0xD016) & 0x18, 0x18) << "multicolour, 40 columns";
    EXPECT_EQ(run.memory.Io(0xD020), 0);
    EXPECT_EQ(run.memory.Io(0xDD02) & 3, 3) << "the bank bits are outputs";
}

// The frames take turns, one a PAL frame: frame 1 from bank 1 at x scroll 0, frame 2 from bank 3
// one pixel to the right, and nothing switches while the picture is drawn.
TEST(IfliViewerPrg, FramesSwapEveryFrameBelowThePicture)
{
    TIfliRun run;
    run.RunToFrame(kStartUpFrames + 4);
    ASSERT_FALSE(run.Returned());
    for (int frame = kStartUpFrames; frame < kStartUpFrames + 4; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        const auto shown = test::ShownFrameAt(run.memory, LineStart(frame, 0x80));
        const auto shownNext = test::ShownFrameAt(run.memory, LineStart(frame + 1, 0x80));
        EXPECT_NE(shown.bank, shownNext.bank);
        EXPECT_NE(shown.xScroll, shownNext.xScroll);
        const bool first = shown.bank == 0x4000;
        EXPECT_EQ(shown.bank, first ? 0x4000 : 0xC000);
        EXPECT_EQ(shown.xScroll, first ? 0 : 1);
        EXPECT_EQ(shown.bitmap, shown.bank + 0x2000);
        EXPECT_TRUE(test::RamHolds(run.memory, shown.bank, run.Frame(first ? kFirstFrame : kSecondFrame)));
        for (const std::uint16_t address : {0xDD00, 0xD016})
            EXPECT_EQ(WritesBetween(run.memory, address, LineStart(frame, kFirstPictureLine), LineStart(frame, kBelowPicture)), 0)
                << std::hex << address;
    }
}

// Whatever cycle of the line BASIC's SYS starts the program in, both frames' raster loops run in
// step from the first frame on: a new video matrix on every line, and every line's own
// background from before its first pixel (cycle 16) to after its last (cycle 56). (Later frames
// start where the frame before leaves off, always in the same cycle.)
TEST(IfliViewerPrg, EveryLineOfBothFramesHasItsVideoMatrixAndBackgroundOnTime)
{
    for (std::uint64_t startCycle = 0; startCycle < 7; ++startCycle) {
        SCOPED_TRACE("started in cycle " + std::to_string(startCycle));
        TIfliRun run(startCycle);
        run.RunToFrame(kStartUpFrames + 2);
        ASSERT_FALSE(run.Returned());
        const auto first = test::FirstFliFrame(run.memory);
        ASSERT_TRUE(first.has_value());
        for (std::uint64_t frame = *first; frame < *first + 2; ++frame) {
            test::ExpectFliLineTiming(run.memory, frame);
            for (int y = 0; y < 200; ++y) {
                const std::uint64_t line = LineStart(frame, kFirstPictureLine + y);
                const std::uint8_t background = run.file[BackgroundOffset(y)];
                EXPECT_EQ(ValueAt(run.memory, 0xD021, line + 16), background) << "line " << y;
                EXPECT_EQ(ValueAt(run.memory, 0xD021, line + 56), background) << "line " << y;
            }
        }
    }
}

TEST(IfliViewerPrg, KeyEndsTheShowAndReturnsToBasic)
{
    TIfliRun run;
    run.RunToFrame(kStartUpFrames + 1);  // showing frame 2, from bank 3
    // Frame 2's bitmap lies in the RAM beneath the KERNAL, which this machine has not: the
    // stand-in for its clear screen goes in only now.
    run.StubClearScreen();
    run.memory.SetIo(0xDC01, 0xEF);      // a key down
    run.RunToFrame(kStartUpFrames + 2);
    ASSERT_TRUE(run.Returned());
    test::ExpectTextScreenBack(run.memory, run.cpu);
}

TEST(IfliViewerPrg, TheKeyThatRanTheProgramDoesNotEndIt)
{
    TIfliRun run;
    test::ExpectTheRunningKeyIgnored(run, kStartUpFrames + 2);
}

TEST(IfliViewerPrg, ShortAndPackedFilesAreRefused)
{
    auto file = PatternFunpainter();
    EXPECT_THROW(MakeIfliViewerPrg(std::span(file).first(kFunpainterFileSize - 1)), EVelkarError);
    file[16] = 1;
    EXPECT_THROW(MakeIfliViewerPrg(file), EVelkarError);
}

}  // namespace
}  // namespace velkar
