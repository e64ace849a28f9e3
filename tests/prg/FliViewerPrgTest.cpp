#include "core/EVelkarError.h"
#include "prg/PrgExport.h"
#include "support/Cpu6502.h"

#include <gtest/gtest.h>

#include <optional>

namespace velkar {
namespace {

using test::TC64Memory;

constexpr std::uint16_t kFliStart = 0x3C00;
constexpr int kFirstPictureLine = 0x33;
// The VIC-II reads the video matrix on bad lines only, and bad lines stop at raster line $f7: the
// last three picture lines keep the colours of this one.
constexpr int kLastBadLine = 0xF7 - kFirstPictureLine;
constexpr std::uint64_t kFrameCycles = TC64Memory::kCyclesPerLine * TC64Memory::kLinesPerFrame;
// Moving the 17K picture into place takes the viewer some 16 frames, a third of a second.
constexpr int kStartUpFrames = 18;

// An FLI-Designer file whose every byte tells where it came from.
std::vector<std::uint8_t> PatternFli()
{
    std::vector<std::uint8_t> file{0x00, 0x3C};
    for (std::size_t k = 0; k + 2 < kFliFileSize; ++k) file.push_back(static_cast<std::uint8_t>(k * 11 + (k >> 9)));
    return file;
}

// The value a register held at a cycle: its last write before it, if any.
std::optional<std::uint8_t> ValueAt(const TC64Memory& memory, std::uint16_t address, std::uint64_t cycle)
{
    std::optional<std::uint8_t> value;
    for (const auto& write : memory.IoWrites())
        if (write.address == address && write.cycle < cycle) value = write.value;
    return value;
}

int WritesBetween(const TC64Memory& memory, std::uint16_t address, std::uint64_t from, std::uint64_t to)
{
    int count = 0;
    for (const auto& write : memory.IoWrites()) count += write.address == address && write.cycle >= from && write.cycle < to;
    return count;
}

struct TFliRun {
    std::vector<std::uint8_t> file = PatternFli();
    TC64Memory memory;
    test::TCpu6502 cpu{memory};

    TFliRun()
    {
        memory.Load(MakeFliViewerPrg(file));
        cpu.Call(test::SysAddressOf(memory));
    }
    void RunFrames(int frames)
    {
        const std::uint64_t end = cpu.cycles + frames * kFrameCycles;
        while (cpu.cycles < end && cpu.pc != test::TCpu6502::kReturnToBasic) cpu.Step();
    }
};

TEST(FliViewerPrg, BasicLineAndPictureInPlace)
{
    TFliRun run;
    EXPECT_EQ(test::ListBasic(run.memory), (std::vector<std::string>{"2026 SYS 2062"}));
    run.RunFrames(kStartUpFrames);
    for (std::size_t k = 0; k + 2 < kFliFileSize; ++k)
        ASSERT_EQ(run.memory.Ram(static_cast<std::uint16_t>(kFliStart + k)), run.file[2 + k]) << "at $" << std::hex << kFliStart + k;
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(run.memory.Io(static_cast<std::uint16_t>(0xD800 + i)), run.file[2 + i]) << "colour RAM " << i;
    EXPECT_EQ(run.memory.Io(0xDD00) & 3, 2) << "bank 1, $4000-$7fff";
    EXPECT_EQ(run.memory.Io(0xD016) & 0x18, 0x18) << "multicolour, 40 columns";
    EXPECT_EQ(run.memory.Io(0xD020), 0);
    EXPECT_EQ(run.memory.Io(0xD021), 0);
}

TEST(FliViewerPrg, EveryPictureLineIsABadLineWithItsOwnVideoMatrix)
{
    TFliRun run;
    run.RunFrames(kStartUpFrames + 2);
    ASSERT_NE(run.cpu.pc, test::TCpu6502::kReturnToBasic);
    for (int frame = kStartUpFrames; frame < kStartUpFrames + 2; ++frame)
        for (int y = 0; y <= kLastBadLine; ++y) {
            const std::uint64_t line = frame * kFrameCycles + (kFirstPictureLine + y) * TC64Memory::kCyclesPerLine;
            // The VIC-II decides on the bad line in cycle 12 and reads the video matrix from cycle 15.
            const auto control = ValueAt(run.memory, 0xD011, line + 12);
            ASSERT_TRUE(control.has_value());
            EXPECT_EQ(*control & 0x3F, 0x38 | ((kFirstPictureLine + y) & 7)) << "frame " << frame << " line " << y;
            EXPECT_EQ(ValueAt(run.memory, 0xD018, line + 15), ((y & 7) << 4) | 0x08) << "frame " << frame << " line " << y;
            // The matrix changes once per line, between the last line's fetches and this one's.
            if (y > 0) {
                EXPECT_EQ(WritesBetween(run.memory, 0xD018, line - TC64Memory::kCyclesPerLine + 55, line + 12), 1)
                    << "frame " << frame << " line " << y;
            }
        }
}

TEST(FliViewerPrg, KeyEndsTheShowAndReturnsToBasic)
{
    TFliRun run;
    run.memory.Write(0xE544, 0x60, 0);  // a stand-in for the screen editor's clear screen
    run.RunFrames(kStartUpFrames);
    run.memory.SetIo(0xDC01, 0xFE);  // a key down
    run.RunFrames(1);
    EXPECT_EQ(run.cpu.pc, test::TCpu6502::kReturnToBasic);
    EXPECT_EQ(run.memory.Io(0xDD00) & 3, 3) << "bank 0";
    EXPECT_EQ(run.memory.Io(0xD018), 0x15);
    EXPECT_EQ(run.memory.Io(0xD011), 0x1B);
}

TEST(FliViewerPrg, TheKeyThatRanTheProgramDoesNotEndIt)
{
    TFliRun run;
    run.memory.SetIo(0xDC01, 0xFE);  // RETURN still held
    run.RunFrames(kStartUpFrames + 2);
    EXPECT_NE(run.cpu.pc, test::TCpu6502::kReturnToBasic);
    EXPECT_EQ(WritesBetween(run.memory, 0xD018, 0, run.cpu.cycles), 0) << "the show has not begun";
}

TEST(FliViewerPrg, ShortFileIsRefused)
{
    const auto file = PatternFli();
    EXPECT_THROW(MakeFliViewerPrg(std::span(file).first(kFliFileSize - 1)), EVelkarError);
}

}  // namespace
}  // namespace velkar
