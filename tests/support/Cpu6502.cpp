/*
 * Simulates as much of a C64 as the viewer tests need: 64K of RAM with the I/O area over it, a
 * raster position worked out from the cycle count, and a 6502 that runs the documented
 * instructions except BRK. TCpu6502::Step decodes through a table, carries out one instruction and
 * adds its cycles, including the time the video chip holds the processor on a bad line. Writes to
 * I/O are logged with their cycle, so tests can ask afterwards when a register changed. ListBasic
 * and SysAddressOf read the BASIC line of a loaded program to find where to start it.
 */
#include "support/Cpu6502.h"

#include <algorithm>
#include <cstdio>

namespace velkar::test {
namespace {

// The bits lie as in the 6502's status register, because PHP and PLP move the whole byte to and
// from the stack.
constexpr std::uint8_t kCarry = 0x01, kZero = 0x02, kInterrupt = 0x04, kDecimal = 0x08, kBreak = 0x10,
                       kUnused = 0x20, kOverflow = 0x40, kNegative = 0x80;

enum class TOp : std::uint8_t {
    Bad, Adc, And, Asl, Bcc, Bcs, Beq, Bit, Bmi, Bne, Bpl, Brk, Bvc, Bvs, Clc, Cld, Cli, Clv, Cmp, Cpx, Cpy,
    Dec, Dex, Dey, Eor, Inc, Inx, Iny, Jmp, Jsr, Lda, Ldx, Ldy, Lsr, Nop, Ora, Pha, Php, Pla, Plp, Rol, Ror,
    Rti, Rts, Sbc, Sec, Sed, Sei, Sta, Stx, Sty, Tax, Tay, Tsx, Txa, Txs, Tya,
};

using TMode = std::uint8_t;
// Izx is ($nn,X), indexed before the pointer is read; Izy is ($nn),Y, indexed after it.
enum : TMode { Imp, Acc, Imm, Zp, Zpx, Zpy, Abs, Abx, Aby, Ind, Izx, Izy, Rel };

// The decoding of every documented opcode: operation, addressing mode and base cycles.
struct TOpcode {
    // An opcode that BuildOpcodes does not set keeps this value, and Step throws on it.
    TOp op = TOp::Bad;
    TMode mode = Imp;
    std::uint8_t cycles = 0;
};

// Fills the regular columns as base plus column offset, then the irregular opcodes one by one. LDA
// with base $A0 and offset $1D, for instance, gives $BD, LDA absolute,X.
std::array<TOpcode, 256> BuildOpcodes()
{
    std::array<TOpcode, 256> table{};
    const auto set = [&table](int opcode, TOp op, TMode mode, int cycles) {
        table[opcode] = TOpcode{op, mode, static_cast<std::uint8_t>(cycles)};
    };
    // The eight arithmetic and load/store operations of column group 1 share their addressing.
    const struct {
        TOp op;
        int base;
    } group1[] = {{TOp::Ora, 0x00}, {TOp::And, 0x20}, {TOp::Eor, 0x40}, {TOp::Adc, 0x60},
                  {TOp::Sta, 0x80}, {TOp::Lda, 0xA0}, {TOp::Cmp, 0xC0}, {TOp::Sbc, 0xE0}};
    for (const auto& g : group1) {
        const bool store = g.op == TOp::Sta;
        // A store has no immediate form, so $89 stays Bad.
        if (!store) set(g.base + 0x09, g.op, Imm, 2);
        set(g.base + 0x05, g.op, Zp, 3);
        set(g.base + 0x15, g.op, Zpx, 4);
        set(g.base + 0x0D, g.op, Abs, 4);
        set(g.base + 0x1D, g.op, Abx, store ? 5 : 4);
        set(g.base + 0x19, g.op, Aby, store ? 5 : 4);
        set(g.base + 0x01, g.op, Izx, 6);
        set(g.base + 0x11, g.op, Izy, store ? 6 : 5);
    }
    // The read-modify-write shifts and the increments and decrements.
    const struct {
        TOp op;
        int base;
    } shifts[] = {{TOp::Asl, 0x00}, {TOp::Rol, 0x20}, {TOp::Lsr, 0x40}, {TOp::Ror, 0x60},
                  {TOp::Dec, 0xC0}, {TOp::Inc, 0xE0}};
    for (const auto& s : shifts) {
        // DEC and INC have no accumulator form; their slots would be $CA and $EA, which belong to
        // DEX and NOP.
        if (s.op != TOp::Dec && s.op != TOp::Inc) set(s.base + 0x0A, s.op, Acc, 2);
        set(s.base + 0x06, s.op, Zp, 5);
        set(s.base + 0x16, s.op, Zpx, 6);
        set(s.base + 0x0E, s.op, Abs, 6);
        set(s.base + 0x1E, s.op, Abx, 7);
    }
    // In opcode order, since the index gives the opcode: BPL is $10, BMI $30, and so on in steps
    // of $20 up to BEQ at $F0.
    const TOp branches[] = {TOp::Bpl, TOp::Bmi, TOp::Bvc, TOp::Bvs, TOp::Bcc, TOp::Bcs, TOp::Bne, TOp::Beq};
    // Two cycles is the cost of a branch not taken; Branch adds the rest.
    for (int i = 0; i < 8; ++i) set(0x10 + 0x20 * i, branches[i], Rel, 2);

    set(0xA2, TOp::Ldx, Imm, 2), set(0xA6, TOp::Ldx, Zp, 3), set(0xB6, TOp::Ldx, Zpy, 4);
    set(0xAE, TOp::Ldx, Abs, 4), set(0xBE, TOp::Ldx, Aby, 4);
    set(0xA0, TOp::Ldy, Imm, 2), set(0xA4, TOp::Ldy, Zp, 3), set(0xB4, TOp::Ldy, Zpx, 4);
    set(0xAC, TOp::Ldy, Abs, 4), set(0xBC, TOp::Ldy, Abx, 4);
    set(0x86, TOp::Stx, Zp, 3), set(0x96, TOp::Stx, Zpy, 4), set(0x8E, TOp::Stx, Abs, 4);
    set(0x84, TOp::Sty, Zp, 3), set(0x94, TOp::Sty, Zpx, 4), set(0x8C, TOp::Sty, Abs, 4);
    set(0xE0, TOp::Cpx, Imm, 2), set(0xE4, TOp::Cpx, Zp, 3), set(0xEC, TOp::Cpx, Abs, 4);
    set(0xC0, TOp::Cpy, Imm, 2), set(0xC4, TOp::Cpy, Zp, 3), set(0xCC, TOp::Cpy, Abs, 4);
    set(0x24, TOp::Bit, Zp, 3), set(0x2C, TOp::Bit, Abs, 4);
    set(0x4C, TOp::Jmp, Abs, 3), set(0x6C, TOp::Jmp, Ind, 5), set(0x20, TOp::Jsr, Abs, 6);
    set(0x60, TOp::Rts, Imp, 6), set(0x40, TOp::Rti, Imp, 6), set(0x00, TOp::Brk, Imp, 7);
    set(0x48, TOp::Pha, Imp, 3), set(0x08, TOp::Php, Imp, 3), set(0x68, TOp::Pla, Imp, 4), set(0x28, TOp::Plp, Imp, 4);
    const struct {
        int opcode;
        TOp op;
    } implied[] = {{0x18, TOp::Clc}, {0xD8, TOp::Cld}, {0x58, TOp::Cli}, {0xB8, TOp::Clv}, {0x38, TOp::Sec},
                   {0xF8, TOp::Sed}, {0x78, TOp::Sei}, {0xCA, TOp::Dex}, {0x88, TOp::Dey}, {0xE8, TOp::Inx},
                   {0xC8, TOp::Iny}, {0xEA, TOp::Nop}, {0xAA, TOp::Tax}, {0xA8, TOp::Tay}, {0xBA, TOp::Tsx},
                   {0x8A, TOp::Txa}, {0x9A, TOp::Txs}, {0x98, TOp::Tya}};
    for (const auto& i : implied) set(i.opcode, i.op, Imp, 2);
    return table;
}

const std::array<TOpcode, 256> kOpcodes = BuildOpcodes();

bool CrossesPage(std::uint16_t a, std::uint16_t b) { return (a & 0xFF00) != (b & 0xFF00); }

// Only the operations that just read their operand take a cycle more when indexing crosses a page;
// stores and read-modify-write operations always take the longer time, which their base counts hold.
bool ReadsOnly(TOp op)
{
    // BIT, CPX and CPY also only read, but have no indexed modes, so leaving them out changes no
    // count.
    switch (op) {
    case TOp::Lda: case TOp::Ldx: case TOp::Ldy: case TOp::Ora: case TOp::And: case TOp::Eor:
    case TOp::Adc: case TOp::Sbc: case TOp::Cmp: return true;
    default: return false;
    }
}

}  // namespace

TC64Memory::TC64Memory()
{
    // What the KERNAL leaves in CIA 2 after start-up: VIC bank 0, the bank bits as outputs.
    m_io[0xDD00 - kIoStart] = 0x97;
    m_io[0xDD02 - kIoStart] = 0x3F;
    // All bits high means no key is down.
    m_io[0xDC01 - kIoStart] = 0xFF;
    // The processor port as the KERNAL sets it: BASIC, KERNAL and I/O in.
    m_ram[0x00] = 0x2F;
    m_ram[0x01] = 0x37;
}

// I/O shows when bit 2 of the processor port is set together with bit 0 or bit 1. $37 and $35 show
// it; $34 gives RAM, and $33 hides it too because bit 2 is clear.
bool TC64Memory::IoVisible() const
{
    const std::uint8_t port = m_ram[0x01];
    return (port & 0x04) != 0 && (port & 0x03) != 0;
}

std::uint8_t TC64Memory::Read(std::uint16_t address, std::uint64_t cycle) const
{
    if (address < kIoStart || address > kIoEnd || !IoVisible()) return m_ram[address];
    const int line = RasterLine(cycle);
    if (address == 0xD012) return static_cast<std::uint8_t>(line);
    if (address == 0xD011) return static_cast<std::uint8_t>((m_io[0xD011 - kIoStart] & 0x7F) | ((line >> 8) << 7));
    return m_io[address - kIoStart];
}

// A line is bad when the display is on, the line lies in $30 to $F7 and its low three bits equal
// the y scroll. With $1B in $D011 the scroll is 3, so $33 and $3B are bad. The register is read as
// it stands now, so a program that changes the scroll on each line can make each one bad.
bool TC64Memory::IsBadLine(int line) const
{
    const std::uint8_t control = m_io[0xD011 - kIoStart];
    return line >= 0x30 && line <= 0xF7 && (control & 0x10) != 0 && (line & 7) == (control & 7);
}

// A write goes either to I/O or to RAM, never both: the RAM beneath I/O keeps its contents while
// I/O is visible. Only I/O writes are logged, in the order they happen.
void TC64Memory::Write(std::uint16_t address, std::uint8_t value, std::uint64_t cycle)
{
    if (address >= kIoStart && address <= kIoEnd && IoVisible()) {
        m_io[address - kIoStart] = value;
        m_ioWrites.push_back(TIoWrite{address, value, cycle});
    } else {
        m_ram[address] = value;
    }
}

// Places the program at the address in its first two bytes and returns that address. The bytes go
// straight into RAM, past Write, so they leave nothing in the I/O log.
std::uint16_t TC64Memory::Load(const std::vector<std::uint8_t>& program)
{
    if (program.size() < 2) throw std::runtime_error("a program without a load address");
    const auto start = static_cast<std::uint16_t>(program[0] | (program[1] << 8));
    // The sum is the address just after the last byte, so a program may fill memory up to and
    // including $CFFF.
    if (start + program.size() - 2 > kIoStart) throw std::runtime_error("the program runs into the I/O area");
    for (std::size_t i = 2; i < program.size(); ++i) m_ram[start + i - 2] = program[i];
    return start;
}

std::uint16_t TCpu6502::FetchWord()
{
    // The low byte is fetched in a statement of its own, because C++ does not fix which side of |
    // is evaluated first and each Fetch moves pc.
    const std::uint16_t low = Fetch();
    return static_cast<std::uint16_t>(low | (Fetch() << 8));
}

// The high byte's address wraps within the zero page: a pointer at $FF takes its high byte from
// $00.
std::uint16_t TCpu6502::ReadWordZeroPage(std::uint8_t address) const
{
    return static_cast<std::uint16_t>(Read(address) | (Read(static_cast<std::uint8_t>(address + 1)) << 8));
}

// Fetches the operand bytes, leaving pc after them, and returns the address the instruction works
// on. With crossingCosts, an indexed address on another page than its base adds a cycle: $10F8
// plus $10 is $1108, which costs one more.
std::uint16_t TCpu6502::OperandAddress(std::uint8_t mode, bool crossingCosts)
{
    const auto indexed = [this, crossingCosts](std::uint16_t base, std::uint8_t index) {
        const auto address = static_cast<std::uint16_t>(base + index);
        if (crossingCosts && CrossesPage(base, address)) ++cycles;
        return address;
    };
    switch (mode) {
    // An immediate operand is the byte in the program itself, so its own address is returned and
    // Step reads it like any other.
    case Imm: return pc++;
    case Zp: return Fetch();
    // The cast keeps the sum in the zero page: $F0 plus $20 gives $10, not $0110.
    case Zpx: return static_cast<std::uint8_t>(Fetch() + x);
    case Zpy: return static_cast<std::uint8_t>(Fetch() + y);
    case Abs: return FetchWord();
    case Abx: return indexed(FetchWord(), x);
    case Aby: return indexed(FetchWord(), y);
    case Ind: {
        // The 6502 does not carry into the high byte: JMP ($10FF) reads $10FF and $1000.
        const std::uint16_t pointer = FetchWord();
        const auto high = static_cast<std::uint16_t>((pointer & 0xFF00) | ((pointer + 1) & 0xFF));
        return static_cast<std::uint16_t>(Read(pointer) | (Read(high) << 8));
    }
    case Izx: return ReadWordZeroPage(static_cast<std::uint8_t>(Fetch() + x));
    case Izy: return indexed(ReadWordZeroPage(Fetch()), y);
    default: throw EBadOpcode("no operand address for this mode");
    }
}

void TCpu6502::SetNZ(std::uint8_t value)
{
    SetFlag(kZero, value == 0);
    SetFlag(kNegative, (value & 0x80) != 0);
}

void TCpu6502::Branch(bool taken)
{
    // Fetched before the test, so that pc passes the offset even when the branch is not taken. The
    // target counts from the address after it.
    const auto offset = static_cast<std::int8_t>(Fetch());
    if (!taken) return;
    const auto target = static_cast<std::uint16_t>(pc + offset);
    // A taken branch costs one cycle more than the table's two, or two more if it lands on another
    // page.
    cycles += CrossesPage(pc, target) ? 2 : 1;
    pc = target;
}

// Subtracts without keeping the result. Carry means reg is at least value: $10 against $20 clears
// carry, and the difference $F0 sets the negative flag. Overflow is left alone.
void TCpu6502::Compare(std::uint8_t reg, std::uint8_t value)
{
    SetFlag(kCarry, reg >= value);
    SetNZ(static_cast<std::uint8_t>(reg - value));
}

void TCpu6502::AddWithCarry(std::uint8_t value)
{
    const int carry = Flag(kCarry) ? 1 : 0;
    const int binary = a + value + carry;
    // Overflow means both operands have the same sign and the sum the other one: $50 plus $50
    // gives $A0, negative as a signed byte.
    SetFlag(kOverflow, (~(a ^ value) & (a ^ binary) & 0x80) != 0);
    SetNZ(static_cast<std::uint8_t>(binary));
    // Each digit above 9 is moved on by 6 so that it carries. $58 plus $46 with carry clear: 8 + 6
    // = 14 becomes 20, leaving 4 and carrying one; 5 + 4 + 1 = 10 becomes 16, leaving 0. The
    // result is $04 with carry set, for 104.
    if (Flag(kDecimal)) {
        int low = (a & 0x0F) + (value & 0x0F) + carry;
        int high = (a >> 4) + (value >> 4);
        if (low > 9) low += 6, ++high;
        if (high > 9) high += 6;
        SetFlag(kCarry, high > 15);
        a = static_cast<std::uint8_t>(((high & 0x0F) << 4) | (low & 0x0F));
    } else {
        SetFlag(kCarry, binary > 0xFF);
        a = static_cast<std::uint8_t>(binary);
    }
}

void TCpu6502::SubtractWithCarry(std::uint8_t value)
{
    // Carry works the other way round here: a clear carry means one more is taken off.
    const int borrow = Flag(kCarry) ? 0 : 1;
    const int binary = a - value - borrow;
    SetFlag(kOverflow, ((a ^ value) & (a ^ binary) & 0x80) != 0);
    SetNZ(static_cast<std::uint8_t>(binary));
    // A digit below zero borrows from the next. $42 minus $15 with carry set: 2 - 5 = -3 becomes
    // -9, whose low four bits are 7, and the high digit drops from 3 to 2, giving $27.
    if (Flag(kDecimal)) {
        int low = (a & 0x0F) - (value & 0x0F) - borrow;
        int high = (a >> 4) - (value >> 4);
        if (low < 0) low -= 6, --high;
        if (high < 0) high -= 6;
        a = static_cast<std::uint8_t>(((high & 0x0F) << 4) | (low & 0x0F));
    } else {
        a = static_cast<std::uint8_t>(binary);
    }
    SetFlag(kCarry, binary >= 0);
}

// Adds the cycles the processor stands still when the instruction that ran from start to cycles
// meets a bad line. The bus is gone from cycle 12 of the line to cycle 55. A four-cycle
// instruction begun at cycle 10 does two cycles, waits 43 and ends at 57; one begun at 20 waits
// 35.
void TCpu6502::HaltForBadLine(std::uint64_t start)
{
    constexpr int kBusTaken = 12, kBusBack = 55;
    const std::uint64_t lineStart = start - TC64Memory::CycleInLine(start);
    // An instruction may start in one line and end in the next, so each line it touches is looked
    // at.
    for (std::uint64_t line = lineStart; line < cycles; line += TC64Memory::kCyclesPerLine) {
        const std::uint64_t taken = line + kBusTaken, back = line + kBusBack;
        if (line == m_lastHaltedLine || cycles <= taken || start >= back) continue;
        // Asked after the instruction has done its work, so a store to $D011 that makes the
        // current line bad is itself followed by the halt.
        if (!m_memory.IsBadLine(TC64Memory::RasterLine(line))) continue;
        cycles += back - std::max(start, taken);
        // The line is remembered by its first cycle, which does not come round again in the next
        // frame as a raster line number does.
        m_lastHaltedLine = line;
        return;
    }
}

// Runs one instruction: decode, add the base cycles, find the operand address, do the operation,
// and last add any bad-line halt. An undocumented opcode or BRK throws EBadOpcode instead, with pc
// already past the opcode.
void TCpu6502::Step()
{
    const std::uint16_t at = pc;
    const std::uint64_t start = cycles;
    const std::uint8_t opcode = Fetch();
    const TOpcode decoded = kOpcodes[opcode];
    if (decoded.op == TOp::Bad || decoded.op == TOp::Brk) {
        char text[64];
        std::snprintf(text, sizeof text, "opcode $%02X at $%04X", opcode, at);
        throw EBadOpcode(text);
    }
    cycles += decoded.cycles;
    const std::uint8_t mode = decoded.mode;
    // Relative mode is left out because Branch fetches its offset itself.
    const bool hasOperand = mode != Imp && mode != Acc && mode != Rel;
    const std::uint16_t address = hasOperand ? OperandAddress(mode, ReadsOnly(decoded.op)) : 0;
    // Shared by the shifts, INC and DEC: applies change to the accumulator or to a byte in memory,
    // and sets zero and negative from the result. Carry is the business of change, which is why
    // INC and DEC leave it as it was.
    const auto modify = [&](auto change) {
        if (mode == Acc) {
            a = change(a);
            SetNZ(a);
        } else {
            const std::uint8_t value = change(Read(address));
            Write(address, value);
            SetNZ(value);
        }
    };
    switch (decoded.op) {
    case TOp::Lda: SetNZ(a = Read(address)); break;
    case TOp::Ldx: SetNZ(x = Read(address)); break;
    case TOp::Ldy: SetNZ(y = Read(address)); break;
    case TOp::Sta: Write(address, a); break;
    case TOp::Stx: Write(address, x); break;
    case TOp::Sty: Write(address, y); break;
    case TOp::Ora: SetNZ(a |= Read(address)); break;
    case TOp::And: SetNZ(a &= Read(address)); break;
    case TOp::Eor: SetNZ(a ^= Read(address)); break;
    case TOp::Adc: AddWithCarry(Read(address)); break;
    case TOp::Sbc: SubtractWithCarry(Read(address)); break;
    case TOp::Cmp: Compare(a, Read(address)); break;
    case TOp::Cpx: Compare(x, Read(address)); break;
    case TOp::Cpy: Compare(y, Read(address)); break;
    // Zero comes from the AND with the accumulator, but negative and overflow are copied from bits
    // 7 and 6 of the operand. The accumulator does not change.
    case TOp::Bit: {
        const std::uint8_t value = Read(address);
        SetFlag(kZero, (a & value) == 0);
        SetFlag(kNegative, (value & 0x80) != 0);
        SetFlag(kOverflow, (value & 0x40) != 0);
        break;
    }
    case TOp::Asl: modify([this](std::uint8_t v) { SetFlag(kCarry, v & 0x80); return static_cast<std::uint8_t>(v << 1); }); break;
    case TOp::Lsr: modify([this](std::uint8_t v) { SetFlag(kCarry, v & 0x01); return static_cast<std::uint8_t>(v >> 1); }); break;
    case TOp::Rol:
        modify([this](std::uint8_t v) {
            // The old carry must be read before the bit shifted out replaces it: $80 with carry
            // set becomes $01, with carry set again.
            const int in = Flag(kCarry) ? 1 : 0;
            SetFlag(kCarry, v & 0x80);
            return static_cast<std::uint8_t>((v << 1) | in);
        });
        break;
    case TOp::Ror:
        modify([this](std::uint8_t v) {
            const int in = Flag(kCarry) ? 0x80 : 0;
            SetFlag(kCarry, v & 0x01);
            return static_cast<std::uint8_t>((v >> 1) | in);
        });
        break;
    case TOp::Inc: modify([](std::uint8_t v) { return static_cast<std::uint8_t>(v + 1); }); break;
    case TOp::Dec: modify([](std::uint8_t v) { return static_cast<std::uint8_t>(v - 1); }); break;
    case TOp::Inx: SetNZ(++x); break;
    case TOp::Iny: SetNZ(++y); break;
    case TOp::Dex: SetNZ(--x); break;
    case TOp::Dey: SetNZ(--y); break;
    case TOp::Tax: SetNZ(x = a); break;
    case TOp::Tay: SetNZ(y = a); break;
    case TOp::Txa: SetNZ(a = x); break;
    case TOp::Tya: SetNZ(a = y); break;
    case TOp::Tsx: SetNZ(x = sp); break;
    // Unlike the other transfers, TXS changes no flags.
    case TOp::Txs: sp = x; break;
    case TOp::Pha: Push(a); break;
    case TOp::Php: Push(p | kBreak | kUnused); break;
    case TOp::Pla: SetNZ(a = Pull()); break;
    // The break bit exists only in the pushed copy, so it is dropped on the way back.
    case TOp::Plp: p = static_cast<std::uint8_t>((Pull() & ~kBreak) | kUnused); break;
    case TOp::Clc: SetFlag(kCarry, false); break;
    case TOp::Sec: SetFlag(kCarry, true); break;
    case TOp::Cld: SetFlag(kDecimal, false); break;
    case TOp::Sed: SetFlag(kDecimal, true); break;
    case TOp::Cli: SetFlag(kInterrupt, false); break;
    case TOp::Sei: SetFlag(kInterrupt, true); break;
    case TOp::Clv: SetFlag(kOverflow, false); break;
    case TOp::Nop: break;
    case TOp::Bpl: Branch(!Flag(kNegative)); break;
    case TOp::Bmi: Branch(Flag(kNegative)); break;
    case TOp::Bvc: Branch(!Flag(kOverflow)); break;
    case TOp::Bvs: Branch(Flag(kOverflow)); break;
    case TOp::Bcc: Branch(!Flag(kCarry)); break;
    case TOp::Bcs: Branch(Flag(kCarry)); break;
    case TOp::Bne: Branch(!Flag(kZero)); break;
    case TOp::Beq: Branch(Flag(kZero)); break;
    case TOp::Jmp: pc = address; break;
    case TOp::Jsr: {
        // JSR pushes the address of its own last byte, high byte first, and RTS adds one. A JSR at
        // $1000 pushes $1002, and RTS goes on at $1003.
        const auto back = static_cast<std::uint16_t>(pc - 1);
        Push(static_cast<std::uint8_t>(back >> 8));
        Push(static_cast<std::uint8_t>(back));
        pc = address;
        break;
    }
    case TOp::Rts: {
        const std::uint16_t low = Pull();
        pc = static_cast<std::uint16_t>((low | (Pull() << 8)) + 1);
        break;
    }
    case TOp::Rti: {
        p = static_cast<std::uint8_t>((Pull() & ~kBreak) | kUnused);
        // RTI pulls the status first and then the address, which it uses as it is, without the one
        // that RTS adds.
        const std::uint16_t low = Pull();
        pc = static_cast<std::uint16_t>(low | (Pull() << 8));
        break;
    }
    case TOp::Bad:
    case TOp::Brk: break;
    }
    // Comes last because it needs the instruction's full cycle count, page crossings and taken
    // branches included.
    HaltForBadLine(start);
}

// Sets up a call as if from BASIC but runs nothing yet. RTS adds one to what it pulls, so pushing
// kReturnToBasic - 1 makes the program's last RTS land on kReturnToBasic.
void TCpu6502::Call(std::uint16_t address)
{
    sp = 0xF6;
    const auto back = static_cast<std::uint16_t>(kReturnToBasic - 1);
    Push(static_cast<std::uint8_t>(back >> 8));
    Push(static_cast<std::uint8_t>(back));
    pc = address;
}

// Returns where pc ended: at stopAt, at kReturnToBasic, or somewhere else if the instruction limit
// ran out. The instruction at stopAt is not run, so a caller can inspect the machine there and
// step on.
std::uint16_t TCpu6502::CallUntil(std::uint16_t address, std::uint16_t stopAt, std::uint64_t maxInstructions)
{
    Call(address);
    for (std::uint64_t n = 0; n < maxInstructions && pc != stopAt && pc != kReturnToBasic; ++n) Step();
    return pc;
}

// Follows the line links from $0801 to the zero link. Each line holds a two-byte link, a two-byte
// number, the text and a zero byte.
std::vector<std::string> ListBasic(const TC64Memory& memory)
{
    std::vector<std::string> lines;
    std::uint16_t line = 0x0801;
    while (true) {
        const auto next = static_cast<std::uint16_t>(memory.Ram(line) | (memory.Ram(line + 1) << 8));
        if (next == 0) return lines;
        // A link has to pass the four bytes of link and number, so the walk moves forward and
        // cannot circle.
        if (next <= line + 4) throw std::runtime_error("a line link that does not lead forward");
        const int number = memory.Ram(line + 2) | (memory.Ram(line + 3) << 8);
        std::string text = std::to_string(number) + " ";
        std::uint16_t at = static_cast<std::uint16_t>(line + 4);
        for (; memory.Ram(at) != 0 && at < next; ++at) {
            const std::uint8_t c = memory.Ram(at);
            if (c == 0x9E) text += "SYS";
            else if (c >= 0x80) text += "{token " + std::to_string(c) + "}";
            else text += static_cast<char>(c);
        }
        // The zero must be the byte just before the next line. If none was found, at has reached
        // next and this throws as well.
        if (at + 1 != next) throw std::runtime_error("a line link that does not follow the line's end");
        lines.push_back(text);
        line = next;
    }
}

// Returns 0 unless the program is a single line with a SYS in it. In "2026 SYS 2062" the match
// starts at 4, so the number is read from position 9.
std::uint16_t SysAddressOf(const TC64Memory& memory)
{
    const auto lines = ListBasic(memory);
    if (lines.size() != 1) return 0;
    const std::size_t sys = lines[0].find(" SYS ");
    return sys == std::string::npos ? 0 : static_cast<std::uint16_t>(std::stoi(lines[0].substr(sys + 5)));
}

}  // namespace velkar::test
