#pragma once
// Running a viewer program on the test 6502 frame by frame, and what the recorded I/O writes say
// about the registers at a given cycle.

#include "support/Cpu6502.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace velkar::test {

constexpr std::uint64_t kFrameCycles = TC64Memory::kCyclesPerLine * TC64Memory::kLinesPerFrame;
// The first raster line of the picture with BASIC's y scroll 3, and the cycle a line starts in.
constexpr int kFirstPictureLine = 0x33;
constexpr std::uint64_t LineStart(std::uint64_t frame, int rasterLine)
{
    return frame * kFrameCycles + static_cast<std::uint64_t>(rasterLine) * TC64Memory::kCyclesPerLine;
}

// The value a register held at a cycle: its last write before it, if any.
inline std::optional<std::uint8_t> ValueAt(const TC64Memory& memory, std::uint16_t address, std::uint64_t cycle)
{
    std::optional<std::uint8_t> value;
    for (const auto& write : memory.IoWrites())
        if (write.address == address && write.cycle < cycle) value = write.value;
    return value;
}

inline int WritesBetween(const TC64Memory& memory, std::uint16_t address, std::uint64_t from, std::uint64_t to)
{
    int count = 0;
    for (const auto& write : memory.IoWrites()) count += write.address == address && write.cycle >= from && write.cycle < to;
    return count;
}

// The VIC-II reads the video matrix on bad lines only, and bad lines stop at raster line $f7: the
// last three picture lines keep the colours of this one.
constexpr int kLastBadLine = 0xF7 - kFirstPictureLine;

// Expects every picture line of that frame to be a bad line reading its own video matrix (matrix
// y mod 8 of the bank, the bitmap at the bank's $2000), $d018 written once between the line
// before's fetches and the line's own.
inline void ExpectFliLineTiming(const TC64Memory& memory, std::uint64_t frame)
{
    for (int y = 0; y <= kLastBadLine; ++y) {
        SCOPED_TRACE("frame " + std::to_string(frame) + " line " + std::to_string(y));
        const std::uint64_t line = LineStart(frame, kFirstPictureLine + y);
        // The VIC-II decides on the bad line in cycle 12 and reads the video matrix from cycle 15.
        const auto control = ValueAt(memory, 0xD011, line + 12);
        ASSERT_TRUE(control.has_value());
        EXPECT_EQ(*control & 0x3F, 0x38 | ((kFirstPictureLine + y) & 7));
        EXPECT_EQ(ValueAt(memory, 0xD018, line + 15), ((y & 7) << 4) | 0x08);
        if (y > 0) {
            EXPECT_EQ(WritesBetween(memory, 0xD018, line - TC64Memory::kCyclesPerLine + 55, line + 12), 1);
        }
    }
}

// The frame in which an FLI raster loop first ran: the frame of its first write of picture line
// 1's video matrix (matrix 1, bitmap at $2000). Nothing when it never ran.
inline std::optional<std::uint64_t> FirstFliFrame(const TC64Memory& memory)
{
    for (const auto& write : memory.IoWrites())
        if (write.address == 0xD018 && write.value == 0x18) return write.cycle / kFrameCycles;
    return std::nullopt;
}

// What the VIC-II shows at a cycle, from the registers as the program left them: the bank CIA 2
// chooses, the video matrix and bitmap $d018 points at in it, and the x scroll.
struct TShownFrame {
    std::uint16_t bank = 0;
    std::uint16_t screen = 0;
    std::uint16_t bitmap = 0;
    int xScroll = 0;
};

inline TShownFrame ShownFrameAt(const TC64Memory& memory, std::uint64_t cycle)
{
    const int bankBits = ValueAt(memory, 0xDD00, cycle).value_or(memory.Io(0xDD00)) & 3;
    const std::uint8_t pointers = ValueAt(memory, 0xD018, cycle).value_or(0);
    TShownFrame shown;
    shown.bank = static_cast<std::uint16_t>((3 - bankBits) * 0x4000);
    shown.screen = static_cast<std::uint16_t>(shown.bank + (pointers >> 4) * 0x400);
    shown.bitmap = static_cast<std::uint16_t>(shown.bank + ((pointers & 0x08) ? 0x2000 : 0));
    shown.xScroll = ValueAt(memory, 0xD016, cycle).value_or(0) & 7;
    return shown;
}

// Whether the RAM from address on holds bytes (the RAM the VIC-II sees, beneath any I/O or ROM).
inline bool RamHolds(const TC64Memory& memory, std::uint16_t address, std::span<const std::uint8_t> bytes)
{
    for (std::size_t i = 0; i < bytes.size(); ++i)
        if (memory.Ram(static_cast<std::uint16_t>(address + i)) != bytes[i]) return false;
    return true;
}

inline bool ColourRamHolds(const TC64Memory& memory, std::span<const std::uint8_t> bytes)
{
    for (std::size_t i = 0; i < bytes.size(); ++i)
        if ((memory.Io(static_cast<std::uint16_t>(0xD800 + i)) & 0x0F) != (bytes[i] & 0x0F)) return false;
    return true;
}

// Expects BASIC's text screen as the viewers leave it: bank 0, the video matrix at $0400 with the
// character ROM, text mode, hires, light blue border on blue, and interrupts on again.
inline void ExpectTextScreenBack(const TC64Memory& memory, const TCpu6502& cpu)
{
    EXPECT_EQ(memory.Io(0xDD00) & 3, 3) << "bank 0";
    EXPECT_EQ(memory.Io(0xD018), 0x15);
    EXPECT_EQ(memory.Io(0xD011), 0x1B);
    EXPECT_EQ(memory.Io(0xD016), 0xC8);
    EXPECT_EQ(memory.Io(0xD020), 14);
    EXPECT_EQ(memory.Io(0xD021), 6);
    EXPECT_EQ(cpu.p & 0x04, 0) << "interrupts on";
}

// A program loaded and called from its BASIC line's SYS address, startCycle cycles into a frame
// (the raster phase BASIC happened to call it in).
struct TViewerRun {
    TC64Memory memory;
    TCpu6502 cpu{memory};

    explicit TViewerRun(const std::vector<std::uint8_t>& program, std::uint64_t startCycle = 0)
    {
        memory.Load(program);
        cpu.cycles = startCycle;
        cpu.Call(SysAddressOf(memory));
    }
    // Runs up to the start of that frame, or until the program returns to BASIC.
    void RunToFrame(std::uint64_t frame)
    {
        while (cpu.cycles < frame * kFrameCycles && cpu.pc != TCpu6502::kReturnToBasic) cpu.Step();
    }
    bool Returned() const { return cpu.pc == TCpu6502::kReturnToBasic; }
    // A stand-in for the screen editor's clear screen, where the viewers leave: a plain RTS.
    void StubClearScreen() { memory.Write(0xE544, 0x60, 0); }
};

// RETURN, the key that ran the program, is still held as it starts: the viewer must wait for it to
// be let go rather than take it for the key that ends the show. Runs to the frame and expects the
// program still waiting there, the picture not yet shown.
inline void ExpectTheRunningKeyIgnored(TViewerRun& run, std::uint64_t frame)
{
    run.memory.SetIo(0xDC01, 0xFE);  // RETURN held
    run.RunToFrame(frame);
    EXPECT_FALSE(run.Returned());
    EXPECT_EQ(WritesBetween(run.memory, 0xD018, 0, run.cpu.cycles), 0) << "the show began with the key still held";
}

}  // namespace velkar::test
