#pragma once
// A 6502 for running our viewer programs in the tests: the documented instructions with their
// cycle counts (page crossings and taken branches included), over a C64-like memory of 64K RAM
// whose $d000-$dfff page shows I/O registers that keep the last value written and record every
// write, unless the processor port at $01 has switched the I/O area out (bit 2 clear, or bits 0-1
// both clear): then the CPU reads and writes the RAM beneath, as the VIC-II always sees it (there
// are no ROMs here, so the character ROM that bits 0-1 set would show reads as the RAM). Of the
// VIC-II there is its PAL timing: 63 cycles a line, 312 lines a frame, the raster
// line in $d012 and bit 7 of $d011, and the bad lines that halt the CPU (below). Nothing else of
// the machine is there: no ROM, no interrupts, no display. CIA 1's keyboard rows read $ff (no key
// down) until a test sets them.

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace velkar::test {

// An opcode the program should never reach (undocumented, or one this machine does not give,
// such as BRK into missing ROM).
class EBadOpcode : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct TIoWrite {
    std::uint16_t address;
    std::uint8_t value;
    std::uint64_t cycle;  // the cycle of the write, its instruction's last, counted from the call
    bool operator==(const TIoWrite&) const = default;
};

class TC64Memory {
public:
    static constexpr std::uint16_t kIoStart = 0xD000;
    static constexpr std::uint16_t kIoEnd = 0xDFFF;

    TC64Memory();

    static constexpr int kCyclesPerLine = 63;
    static constexpr int kLinesPerFrame = 312;
    static int RasterLine(std::uint64_t cycle) { return static_cast<int>(cycle / kCyclesPerLine % kLinesPerFrame); }
    static int CycleInLine(std::uint64_t cycle) { return static_cast<int>(cycle % kCyclesPerLine); }

    // A read at that cycle: the raster registers tell the line being drawn.
    std::uint8_t Read(std::uint16_t address, std::uint64_t cycle) const;
    void Write(std::uint16_t address, std::uint8_t value, std::uint64_t cycle);
    // What the hardware shows in a register, such as a key held down; not recorded as a write.
    void SetIo(std::uint16_t address, std::uint8_t value) { m_io[address - kIoStart] = value; }
    // Whether raster line `line` is a bad line with $d011 as it is: the line's low three bits equal
    // the y scroll, the line lies in $30-$f7 and the display is on.
    bool IsBadLine(int line) const;
    // Puts a program where its two-byte load address says; returns that address.
    std::uint16_t Load(const std::vector<std::uint8_t>& program);
    // Whether the CPU sees the I/O registers at $d000-$dfff, as the processor port chooses.
    bool IoVisible() const;

    std::uint8_t Ram(std::uint16_t address) const { return m_ram[address]; }
    std::uint8_t Io(std::uint16_t address) const { return m_io[address - kIoStart]; }
    const std::vector<TIoWrite>& IoWrites() const { return m_ioWrites; }

private:
    std::array<std::uint8_t, 0x10000> m_ram{};
    std::array<std::uint8_t, kIoEnd - kIoStart + 1> m_io{};
    std::vector<TIoWrite> m_ioWrites;
};

class TCpu6502 {
public:
    explicit TCpu6502(TC64Memory& memory) : m_memory(memory) {}

    // Calls address as BASIC's SYS does (a JSR from the interpreter) and runs until the program
    // counter reaches stopAt, the return to BASIC, or maxInstructions have run; returns the
    // address it stopped at.
    std::uint16_t CallUntil(std::uint16_t address, std::uint16_t stopAt, std::uint64_t maxInstructions);
    // Only the call: the return address pushed, the program counter at address.
    void Call(std::uint16_t address);
    void Step();

    std::uint16_t pc = 0;
    std::uint8_t a = 0, x = 0, y = 0, sp = 0xFF, p = 0x24;
    std::uint64_t cycles = 0;

    // Where CallUntil's JSR returns to, one byte past a JSR in BASIC's SYS.
    static constexpr std::uint16_t kReturnToBasic = 0xE14B;

private:
    // During an instruction, cycles already counts all of it: its operand is read and its result
    // written in its last cycle, as the 6502 mostly does.
    std::uint8_t Read(std::uint16_t address) const { return m_memory.Read(address, cycles - 1); }
    void Write(std::uint16_t address, std::uint8_t value) { m_memory.Write(address, value, cycles - 1); }
    // On a bad line the VIC-II takes the bus from cycle 12 (BA low) to cycle 54: the part of an
    // instruction that falls there runs from cycle 55 on.
    void HaltForBadLine(std::uint64_t start);
    std::uint8_t Fetch() { return Read(pc++); }
    std::uint16_t FetchWord();
    std::uint16_t ReadWordZeroPage(std::uint8_t address) const;
    // The operand's address; reads that cross a page take a cycle more when crossingCosts.
    std::uint16_t OperandAddress(std::uint8_t mode, bool crossingCosts);
    void Push(std::uint8_t value) { Write(static_cast<std::uint16_t>(0x100 | sp--), value); }
    std::uint8_t Pull() { return Read(static_cast<std::uint16_t>(0x100 | ++sp)); }
    void SetNZ(std::uint8_t value);
    void SetFlag(std::uint8_t flag, bool on) { p = on ? (p | flag) : (p & ~flag); }
    bool Flag(std::uint8_t flag) const { return (p & flag) != 0; }
    void Branch(bool taken);
    void Compare(std::uint8_t reg, std::uint8_t value);
    void AddWithCarry(std::uint8_t value);
    void SubtractWithCarry(std::uint8_t value);
    std::uint8_t Shift(int opcodeGroup, std::uint8_t value);

    TC64Memory& m_memory;
    std::uint64_t m_lastHaltedLine = ~std::uint64_t{0};  // a bad line halts the CPU once
};

// The text of a BASIC program's lines as LIST shows them (the few tokens our programs use),
// following the line links from $0801; raises std::runtime_error for a broken link.
std::vector<std::string> ListBasic(const TC64Memory& memory);
// The address of a program's one line "N SYS address", 0 when it has no such line.
std::uint16_t SysAddressOf(const TC64Memory& memory);

}  // namespace velkar::test
