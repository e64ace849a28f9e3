#pragma once
// A 6502 for running our viewer programs in the tests: the documented instructions with their
// cycle counts (page crossings and taken branches included), over a C64-like memory of 64K RAM
// whose $d000-$dfff page shows I/O registers that keep the last value written and record every
// write. Nothing else of the machine is there: no ROM, no interrupts, no VIC-II display.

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
    std::uint64_t cycle;  // the cycle count at the end of the writing instruction, whose last cycle writes
    bool operator==(const TIoWrite&) const = default;
};

class TC64Memory {
public:
    static constexpr std::uint16_t kIoStart = 0xD000;
    static constexpr std::uint16_t kIoEnd = 0xDFFF;

    TC64Memory();

    std::uint8_t Read(std::uint16_t address) const;
    void Write(std::uint16_t address, std::uint8_t value, std::uint64_t cycle);
    // Puts a program where its two-byte load address says; returns that address.
    std::uint16_t Load(const std::vector<std::uint8_t>& program);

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
    void Step();

    std::uint16_t pc = 0;
    std::uint8_t a = 0, x = 0, y = 0, sp = 0xFF, p = 0x24;
    std::uint64_t cycles = 0;

    // Where CallUntil's JSR returns to, one byte past a JSR in BASIC's SYS.
    static constexpr std::uint16_t kReturnToBasic = 0xE14B;

private:
    std::uint8_t Read(std::uint16_t address) const { return m_memory.Read(address); }
    void Write(std::uint16_t address, std::uint8_t value) { m_memory.Write(address, value, cycles); }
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
};

// The text of a BASIC program's lines as LIST shows them (the few tokens our programs use),
// following the line links from $0801; raises std::runtime_error for a broken link.
std::vector<std::string> ListBasic(const TC64Memory& memory);

}  // namespace velkar::test
