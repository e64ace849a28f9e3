#include "core/EVelkarError.h"
#include "prg/PrgExport.h"
#include "support/ViewerRun.h"

#include <gtest/gtest.h>

#include <optional>

namespace velkar {
namespace {


constexpr std::uint16_t kFliStart = 0x3C00;
// Moving the 17K picture into place takes the viewer some 16 frames, a third of a second.
constexpr int kStartUpFrames = 18;

// An FLI-Designer file whose every byte tells where it came from.
std::vector<std::uint8_t> PatternFli()
{
    std::vector<std::uint8_t> file{0x00, 0x3C};
    for (std::size_t k = 0; k + 2 < kFliFileSize; ++k) file.push_back(static_cast<std::uint8_t>(k * 11 + (k >> 9)));
    return file;
}

struct TFliRun : test::TViewerRun {
    std::vector<std::uint8_t> file;
    explicit TFliRun(std::uint64_t startCycle = 0, std::vector<std::uint8_t> fli = PatternFli())
        : TViewerRun(MakeFliViewerPrg(fli), startCycle), file(std::move(fli))
    {
    }
};

TEST(FliViewerPrg, BasicLineAndPictureInPlace)
{
    TFliRun run;
    EXPECT_EQ(test::ListBasic(run.memory), (std::vector<std::string>{"2026 SYS 2062"}));
    run.RunToFrame(kStartUpFrames);
    for (std::size_t k = 0; k + 2 < kFliFileSize; ++k)
        ASSERT_EQ(run.memory.Ram(static_cast<std::uint16_t>(kFliStart + k)), run.file[2 + k]) << "at $" << std::hex << kFliStart + k;
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(run.memory.Io(static_cast<std::uint16_t>(0xD800 + i)), run.file[2 + i]) << "colour RAM " << i;
    EXPECT_EQ(run.memory.Io(0xDD00) & 3, 2) << "bank 1, $4000-$7fff";
    EXPECT_EQ(run.memory.Io(0xD016) & 0x18, 0x18) << "multicolour, 40 columns";
    EXPECT_EQ(run.memory.Io(0xD020), 0);
    EXPECT_EQ(run.memory.Io(0xD021), 0);
}

// Whatever cycle of the line BASIC's SYS starts the program in, its raster loop runs in step from
// the first frame on. (Later frames start where the frame before leaves off, always in the same
// cycle.)
TEST(FliViewerPrg, EveryPictureLineIsABadLineWithItsOwnVideoMatrix)
{
    for (std::uint64_t startCycle = 0; startCycle < 7; ++startCycle) {
        SCOPED_TRACE("started in cycle " + std::to_string(startCycle));
        TFliRun run(startCycle);
        run.RunToFrame(kStartUpFrames + 2);
        ASSERT_FALSE(run.Returned());
        const auto first = test::FirstFliFrame(run.memory);
        ASSERT_TRUE(first.has_value());
        for (std::uint64_t frame = *first; frame < *first + 2; ++frame) test::ExpectFliLineTiming(run.memory, frame);
    }
}

TEST(FliViewerPrg, KeyEndsTheShowAndReturnsToBasic)
{
    TFliRun run;
    run.StubClearScreen();
    run.RunToFrame(kStartUpFrames);
    run.memory.SetIo(0xDC01, 0xFE);  // a key down
    run.RunToFrame(kStartUpFrames + 1);
    EXPECT_TRUE(run.Returned());
    test::ExpectTextScreenBack(run.memory, run.cpu);
}

TEST(FliViewerPrg, TheKeyThatRanTheProgramDoesNotEndIt)
{
    TFliRun run;
    test::ExpectTheRunningKeyIgnored(run, kStartUpFrames + 2);
}

TEST(FliViewerPrg, ShortFileIsRefused)
{
    const auto file = PatternFli();
    EXPECT_THROW(MakeFliViewerPrg(std::span(file).first(kFliFileSize - 1)), EVelkarError);
}

}  // namespace
}  // namespace velkar
