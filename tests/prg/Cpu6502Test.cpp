#include "support/Cpu6502.h"

#include <gtest/gtest.h>

namespace velkar::test {
namespace {

// Runs a few instruction bytes placed at $1000 until they end with RTS back to "BASIC".
struct TRun {
    TC64Memory memory;
    TCpu6502 cpu{memory};
    explicit TRun(std::vector<std::uint8_t> code, std::uint8_t flags = 0x24)
    {
        code.push_back(0x60);  // RTS
        code.insert(code.begin(), {0x00, 0x10});
        memory.Load(code);
        cpu.p = flags;
        cpu.CallUntil(0x1000, 0xFFFF, 1000);
    }
};

TEST(Cpu6502, ArithmeticSetsCarryOverflowAndDecimalResults)
{
    struct TCase {
        std::vector<std::uint8_t> code;
        std::uint8_t a;
        std::uint8_t flagsMask, flags;
    };
    const TCase cases[] = {
        {{0x18, 0xA9, 0x50, 0x69, 0x50}, 0xA0, 0xC3, 0xC0},  // CLC 50+50: overflow, negative
        {{0x38, 0xA9, 0xFF, 0x69, 0x01}, 0x01, 0xC3, 0x01},  // SEC FF+1+1: carry
        {{0x38, 0xA9, 0x00, 0xE9, 0x01}, 0xFF, 0xC3, 0x80},  // SEC 0-1: borrow clears carry
        {{0xF8, 0x18, 0xA9, 0x19, 0x69, 0x28, 0xD8}, 0x47, 0x01, 0x00},  // decimal 19+28 = 47
        {{0xF8, 0x38, 0xA9, 0x42, 0xE9, 0x13, 0xD8}, 0x29, 0x01, 0x01},  // decimal 42-13 = 29
        {{0xA9, 0x81, 0x0A}, 0x02, 0x83, 0x01},              // ASL: bit 7 into carry
        {{0x38, 0xA9, 0x01, 0x6A}, 0x80, 0x83, 0x81},        // ROR: carry into bit 7
        {{0xA9, 0x10, 0xC9, 0x10}, 0x10, 0x83, 0x03},        // CMP equal: zero and carry
    };
    for (const TCase& c : cases) {
        const TRun run(c.code);
        EXPECT_EQ(run.cpu.a, c.a) << int(c.code[1]);
        EXPECT_EQ(run.cpu.p & c.flagsMask, c.flags) << int(c.code[1]);
    }
}

TEST(Cpu6502, IndexedReadsAcrossAPageTakeACycleMore)
{
    // LDX #$01 (2), LDA $10FF,X (4 + 1), RTS (6), and the call's own JSR is not counted.
    const TRun crossing({0xA2, 0x01, 0xBD, 0xFF, 0x10});
    const TRun same({0xA2, 0x01, 0xBD, 0x00, 0x10});
    EXPECT_EQ(crossing.cpu.cycles, 2u + 5u + 6u);
    EXPECT_EQ(same.cpu.cycles, 2u + 4u + 6u);
    // A store always takes its five cycles; a taken branch one more, two across a page.
    const TRun store({0xA2, 0x01, 0x9D, 0x00, 0x20});
    EXPECT_EQ(store.cpu.cycles, 2u + 5u + 6u);
    const TRun branch({0xA9, 0x00, 0xF0, 0x00});
    EXPECT_EQ(branch.cpu.cycles, 2u + 3u + 6u);
}

TEST(Cpu6502, IndirectJumpStaysInItsPage)
{
    TC64Memory memory;
    memory.Load({0x00, 0x10, 0x6C, 0xFF, 0x20});  // JMP ($20FF)
    memory.Write(0x20FF, 0x34, 0), memory.Write(0x2000, 0x12, 0), memory.Write(0x2100, 0x99, 0);
    TCpu6502 cpu(memory);
    cpu.pc = 0x1000;
    cpu.Step();
    EXPECT_EQ(cpu.pc, 0x1234);
}

TEST(Cpu6502, UndocumentedOpcodesAndIoWritesAreSeen)
{
    EXPECT_THROW(TRun({0x02}), EBadOpcode);
    const TRun run({0xA9, 0x3B, 0x8D, 0x11, 0xD0});
    ASSERT_EQ(run.memory.IoWrites().size(), 1u);
    EXPECT_EQ(run.memory.IoWrites()[0], (TIoWrite{0xD011, 0x3B, 2 + 4 - 1}));  // in the store's last cycle
    EXPECT_EQ(run.memory.Ram(0xD011), 0) << "I/O hides the RAM beneath";
}

TEST(Cpu6502, ProcessorPortSwitchesTheIoAreaForItsRam)
{
    // LDA #$33 / STA $01 / LDA #$5A / STA $D020 / LDA $D020 / STA $02 / LDA #$37 / STA $01 / LDA $D020
    const TRun run({0xA9, 0x33, 0x85, 0x01, 0xA9, 0x5A, 0x8D, 0x20, 0xD0, 0xAD, 0x20, 0xD0, 0x85, 0x02,
                    0xA9, 0x37, 0x85, 0x01, 0xAD, 0x20, 0xD0});
    EXPECT_EQ(run.memory.Ram(0xD020), 0x5A) << "written to the RAM beneath";
    EXPECT_EQ(run.memory.Ram(0x02), 0x5A) << "read from it";
    EXPECT_TRUE(run.memory.IoWrites().empty());
    EXPECT_EQ(run.cpu.a, 0) << "the register again once I/O is back";
    for (const std::uint8_t port : {0x30, 0x34}) {
        TC64Memory memory;
        memory.Write(0x01, port, 0);
        EXPECT_FALSE(memory.IoVisible()) << int(port);
    }
}

TEST(Cpu6502, RasterRegistersFollowTheCyclesAndBadLinesHaltTheCpu)
{
    TC64Memory memory;
    // LDA $D012 / STA $02 / LDA $D011 / STA $03, then NOPs.
    std::vector<std::uint8_t> program{0x00, 0x10, 0xAD, 0x12, 0xD0, 0x85, 0x02, 0xAD, 0x11, 0xD0, 0x85, 0x03};
    program.insert(program.end(), 40, 0xEA);
    memory.Load(program);
    TCpu6502 cpu(memory);

    // Line 307 ($133), the display on with y scroll 3: no bad line down there, bit 8 of the line shows.
    memory.SetIo(0xD011, 0x1B);
    cpu.pc = 0x1000;
    cpu.cycles = 307 * TC64Memory::kCyclesPerLine;
    for (int i = 0; i < 4; ++i) cpu.Step();
    EXPECT_EQ(memory.Ram(0x02), 307 & 0xFF);
    EXPECT_EQ(memory.Ram(0x03), 0x9B);
    EXPECT_EQ(cpu.cycles, 307u * TC64Memory::kCyclesPerLine + 14);

    // Line $33 is a bad line: the NOP that would run in cycles 12-13 runs in 55-56.
    cpu.pc = 0x100E;
    cpu.cycles = 0x33 * TC64Memory::kCyclesPerLine + 10;
    cpu.Step();  // cycles 10-11
    EXPECT_EQ(TC64Memory::CycleInLine(cpu.cycles), 12);
    cpu.Step();  // would be 12-13
    EXPECT_EQ(TC64Memory::CycleInLine(cpu.cycles), 57);
    // Once a line: the rest of it runs free, as does line $34 with its low bits 4.
    for (int i = 0; i < 10; ++i) cpu.Step();
    EXPECT_EQ(cpu.cycles, 0x34u * TC64Memory::kCyclesPerLine + 14);
    EXPECT_FALSE(memory.IsBadLine(0x34));
    memory.SetIo(0xD011, 0x0B);  // display off: no bad lines at all
    EXPECT_FALSE(memory.IsBadLine(0x33));
}

}  // namespace
}  // namespace velkar::test
