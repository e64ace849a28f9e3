/*
 * Builds a Koala picture from a known pattern, turns it into a viewer program and runs that
 * program on the simulated C64 until it asks the KERNAL for a key. The screen, bitmap and colours
 * are then looked up through the video registers the viewer set, and compared with the blocks of
 * the input file. One test goes on past the key wait to check the way back to BASIC. Others check
 * the size rules and the rearranging of another file layout into Koala order.
 */
#include "core/EVelkarError.h"
#include "prg/PrgExport.h"
#include "support/ViewerRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

namespace velkar {
namespace {

constexpr std::uint16_t kGetin = 0xFFE4;  // the KERNAL's "next key" routine
constexpr std::uint16_t kColourRam = 0xD800;
// Bounds a viewer that never asks for a key: CallUntil then gives up, and stoppedAt is not kGetin.
constexpr std::uint64_t kEnoughInstructions = 1'000'000;

// A Koala file whose every byte tells where it came from: a misplaced block cannot pass.
std::vector<std::uint8_t> PatternKoala(std::uint8_t background)
{
    // The load address $6000, low byte first. With the 8000, 1000, 1000 and 1 bytes that follow,
    // the file comes to 10003 bytes.
    std::vector<std::uint8_t> file{0x00, 0x60};
    // i * 7 alone would repeat every 256 bytes; mixing in i >> 8 makes one page differ from the
    // next.
    for (int i = 0; i < 8000; ++i) file.push_back(static_cast<std::uint8_t>(i * 7 ^ (i >> 8)));
    for (int i = 0; i < 1000; ++i) file.push_back(static_cast<std::uint8_t>(i * 13 + 1));
    for (int i = 0; i < 1000; ++i) file.push_back(static_cast<std::uint8_t>((i * 5) & 15));
    file.push_back(background);
    return file;
}

// The offset counts from the picture data, not from the file's start: offset 8000 is file byte
// 8002. The span only views the vector, which must outlive it.
std::span<const std::uint8_t> Block(const std::vector<std::uint8_t>& koala, std::size_t offset, std::size_t size)
{
    return std::span(koala).subspan(2 + offset, size);
}

// The last value the program wrote to an I/O register, if any.
std::optional<std::uint8_t> LastWrite(const test::TC64Memory& memory, std::uint16_t address)
{
    // Stays empty if the register was never written, and an empty optional equals no expected
    // value, so such a check fails.
    std::optional<std::uint8_t> value;
    for (const auto& write : memory.IoWrites())
        if (write.address == address) value = write.value;
    return value;
}

// A machine with the viewer loaded and run to its key wait. memory is declared before cpu because
// cpu is built on it.
struct TRunViewer {
    test::TC64Memory memory;
    test::TCpu6502 cpu{memory};
    std::uint16_t sysAddress = 0;

    // Loads the program, reads the SYS address from its BASIC line and runs it to the key wait.
    explicit TRunViewer(const std::vector<std::uint8_t>& program)
    {
        EXPECT_EQ(memory.Load(program), kBasicStart);
        sysAddress = test::SysAddressOf(memory);
        stoppedAt = cpu.CallUntil(sysAddress, kGetin, kEnoughInstructions);
    }
    // This initialiser runs before the constructor's body, though it stands below it, so the
    // address stored there is kept.
    std::uint16_t stoppedAt = 0;

    // The bank bits count backwards: 3 is bank 0, and 2 gives (3 - 2) * $4000 = $4000.
    std::uint16_t VicBankBase() const { return static_cast<std::uint16_t>((3 - (memory.Io(0xDD00) & 3)) * 0x4000); }
    // The upper four bits of $D018 count 1K steps within the bank: $78 in bank $4000 gives $4000 +
    // 7 * $400 = $5C00.
    std::uint16_t ScreenAddress() const { return static_cast<std::uint16_t>(VicBankBase() + (memory.Io(0xD018) >> 4) * 0x400); }
    std::uint16_t BitmapAddress() const
    {
        return static_cast<std::uint16_t>(VicBankBase() + ((memory.Io(0xD018) & 0x08) ? 0x2000 : 0));
    }
};

TEST(KoalaViewerPrg, BasicLineListsAsSysToTheViewer)
{
    test::TC64Memory memory;
    memory.Load(MakeKoalaViewerPrg(PatternKoala(0)));
    const auto lines = test::ListBasic(memory);
    ASSERT_EQ(lines.size(), 1u);
    // The code starts right after the BASIC program's closing zero link.
    EXPECT_EQ(lines[0], "2026 SYS 2062");
    // 2062 is $080E, so the zero link that ends the BASIC program fills the two bytes just before
    // it.
    EXPECT_EQ(memory.Ram(0x080C) | memory.Ram(0x080D), 0);
}

TEST(KoalaViewerPrg, ShowsTheKoalaDataInMulticolourBitmapMode)
{
    for (const std::uint8_t background : {0, 6, 15}) {
        const auto koala = PatternKoala(background);
        const TRunViewer run(MakeKoalaViewerPrg(koala));
        // Stops here on failure, since the checks below mean something only once the viewer has
        // finished setting up.
        ASSERT_EQ(run.stoppedAt, kGetin) << "the viewer never waited for a key";

        const std::uint8_t control1 = run.memory.Io(0xD011);
        EXPECT_EQ(control1 & 0x60, 0x20) << "bitmap mode without extended colour";
        EXPECT_EQ(control1 & 0x18, 0x18) << "display on, 25 rows";
        EXPECT_EQ(run.memory.Io(0xD016) & 0x18, 0x18) << "multicolour, 40 columns";
        EXPECT_EQ(run.memory.Io(0xDD02) & 3, 3) << "the bank bits are outputs";
        EXPECT_EQ(run.VicBankBase(), 0x4000);
        // LastWrite shows that the viewer itself wrote the colour; reading the register alone
        // would not tell.
        EXPECT_EQ(LastWrite(run.memory, 0xD020), background);
        EXPECT_EQ(LastWrite(run.memory, 0xD021), background);

        EXPECT_TRUE(test::RamHolds(run.memory, run.BitmapAddress(), Block(koala, 0, 8000))) << "bitmap";
        EXPECT_TRUE(test::RamHolds(run.memory, run.ScreenAddress(), Block(koala, 8000, 1000))) << "video matrix";
        // Colour RAM lies in the I/O area, so it is read through Io. Its block begins 9000 bytes
        // into the data, after bitmap and video matrix.
        for (int i = 0; i < 1000; ++i)
            ASSERT_EQ(run.memory.Io(static_cast<std::uint16_t>(kColourRam + i)), koala[2 + 9000 + i]) << "colour RAM " << i;
    }
}

TEST(KoalaViewerPrg, WritesNoIoBeyondColourRamAndTheVideoRegisters)
{
    const TRunViewer run(MakeKoalaViewerPrg(PatternKoala(3)));
    for (const auto& write : run.memory.IoWrites()) {
        const bool vic = write.address >= 0xD011 && write.address <= 0xD021;
        const bool colourRam = write.address >= kColourRam && write.address < kColourRam + 1000;
        const bool cia2 = write.address == 0xDD00 || write.address == 0xDD02;
        EXPECT_TRUE(vic || colourRam || cia2) << std::hex << write.address;
    }
}

TEST(KoalaViewerPrg, KeyGivesTheTextScreenBackAndReturnsToBasic)
{
    TRunViewer run(MakeKoalaViewerPrg(PatternKoala(1)));
    ASSERT_EQ(run.stoppedAt, kGetin);
    // A stand-in KERNAL: GETIN hands over the key "A", the screen editor's clear screen returns.
    constexpr std::uint16_t kClearScreen = 0xE544;
    // The three bytes at GETIN are LDA #"A" and RTS, as the routine returns its key in the
    // accumulator.
    run.memory.Write(kGetin, 0xA9, 0), run.memory.Write(kGetin + 1, 'A', 0), run.memory.Write(kGetin + 2, 0x60, 0);
    run.memory.Write(kClearScreen, 0x60, 0);
    std::uint16_t clearedAt = 0;
    // pc is looked at before each step, so reaching the clear-screen routine is noticed before its
    // RTS leaves it. The limit of 100 ends a viewer that does not return.
    for (int n = 0; n < 100 && run.cpu.pc != test::TCpu6502::kReturnToBasic; ++n) {
        if (run.cpu.pc == kClearScreen) clearedAt = kClearScreen;
        run.cpu.Step();
    }
    EXPECT_EQ(run.cpu.pc, test::TCpu6502::kReturnToBasic) << "the SYS does not return";
    EXPECT_EQ(clearedAt, kClearScreen) << "the text screen is not cleared";
    EXPECT_EQ(run.memory.Io(0xDD00) & 3, 3) << "bank 0";
    // The KERNAL's own value: video matrix at $0400, character set at $1000.
    EXPECT_EQ(run.memory.Io(0xD018), 0x15);
    EXPECT_EQ(run.memory.Io(0xD011), 0x1B);
    EXPECT_EQ(run.memory.Io(0xD016), 0xC8);
}

TEST(KoalaViewerPrg, ShortFileIsRefusedAndPaddingLeftOut)
{
    auto koala = PatternKoala(2);
    EXPECT_THROW(MakeKoalaViewerPrg(std::span(koala).first(kKoalaFileSize - 1)), EVelkarError);
    const auto plain = MakeKoalaViewerPrg(koala);
    koala.insert(koala.end(), {0xAA, 0xBB, 0xCC});  // a 10006-byte file
    EXPECT_EQ(MakeKoalaViewerPrg(koala), plain);
    // The file's two load address bytes do not go into the program, only the data after them.
    EXPECT_EQ(plain.size(), prg::kKoalaViewer.size() + kKoalaFileSize - 2);
}

TEST(KoalaViewerPrg, OtherMulticolourLayoutsAreTakenApartIntoKoalaOrder)
{
    const auto koala = PatternKoala(9);
    // An Advanced Art Studio file: bitmap, video matrix, the background at 9002 (a file offset of
    // 9003, past the border byte), colour RAM at 9018.
    std::vector<std::uint8_t> studio(10018, 0xEE);
    studio[0] = 0x00, studio[1] = 0x20;
    std::copy_n(koala.begin() + 2, 8000, studio.begin() + 2);
    std::copy_n(koala.begin() + 8002, 1000, studio.begin() + 8002);
    std::copy_n(koala.begin() + 9002, 1000, studio.begin() + 9018);
    studio[9003] = 9;
    const TIniWriteFormat layout{.loadAddressYes = true, .loadAddressLow = 0, .loadAddressHigh = 0x20,
                                 .headerLength = 0, .fileLength = 10018,
                                 .bitmap1 = 2, .vram1 = 8002, .bram1 = 9002, .cram = 9018};
    // The studio file loads at $2000 and the Koala file at $6000, so equality also demands a new
    // load address.
    EXPECT_EQ(KoalaFileOf(studio, layout), koala);
    // A file cut short reads as zeros beyond its end rather than past its buffer.
    const auto cut = KoalaFileOf(std::span(studio).first(100), layout);
    ASSERT_EQ(cut.size(), kKoalaFileSize);
    // The 100 bytes left are the load address and 98 bitmap bytes, which land at the same offsets;
    // the rest has no source.
    EXPECT_TRUE(std::all_of(cut.begin() + 100, cut.end(), [](std::uint8_t b) { return b == 0; }));
}

}  // namespace
}  // namespace velkar
