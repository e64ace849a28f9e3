#include "core/EVelkarError.h"
#include "prg/PrgExport.h"
#include "support/ViewerRun.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace velkar {
namespace {

constexpr std::uint16_t kGetin = 0xFFE4;  // the KERNAL's "next key" routine
// Bounds the run, so that a viewer which never reaches its key wait fails the check on stoppedAt
// instead of hanging the test.
constexpr std::uint64_t kEnoughInstructions = 1'000'000;

// An Art Studio hires file whose every byte tells where it came from: a misplaced block cannot pass.
std::vector<std::uint8_t> PatternArtStudio()
{
    std::vector<std::uint8_t> file{0x00, 0x20};
    // The shift term tells the pages apart, as i * 11 alone repeats after 256 bytes: i = 0 gives
    // 0, i = 256 gives 0 ^ 2 = 2.
    for (int i = 0; i < 8000; ++i) file.push_back(static_cast<std::uint8_t>(i * 11 ^ (i >> 7)));
    for (int i = 0; i < 1000; ++i) file.push_back(static_cast<std::uint8_t>(i * 17 + 3));
    return file;
}

struct TRunHiresViewer {
    test::TC64Memory memory;
    // Built on the memory above, so the two must stay declared in this order.
    test::TCpu6502 cpu{memory};
    std::uint16_t stoppedAt = 0;

    // Loads the program and runs it from its BASIC line's SYS to the key wait.
    explicit TRunHiresViewer(const std::vector<std::uint8_t>& program)
    {
        EXPECT_EQ(memory.Load(program), kBasicStart);
        stoppedAt = cpu.CallUntil(test::SysAddressOf(memory), kGetin, kEnoughInstructions);
    }
};

TEST(HiresViewerPrg, BasicLineListsAsSysToTheViewer)
{
    test::TC64Memory memory;
    memory.Load(MakeHiresViewerPrg(PatternArtStudio()));
    const auto lines = test::ListBasic(memory);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "2026 SYS 2062");
}

TEST(HiresViewerPrg, ShowsTheBitmapAndVideoMatrixInHiresBitmapMode)
{
    const auto studio = PatternArtStudio();
    const TRunHiresViewer run(MakeHiresViewerPrg(studio));
    ASSERT_EQ(run.stoppedAt, kGetin) << "the viewer never waited for a key";
    const std::uint8_t control1 = run.memory.Io(0xD011);
    EXPECT_EQ(control1 & 0x60, 0x20) << "bitmap mode without extended colour";
    EXPECT_EQ(control1 & 0x18, 0x18) << "display on, 25 rows";
    EXPECT_EQ(run.memory.Io(0xD016) & 0x18, 0x08) << "hires, 40 columns";
    EXPECT_EQ(run.memory.Io(0xDD02) & 3, 3) << "the bank bits are outputs";
    const test::TShownFrame shown = test::ShownFrameAt(run.memory, run.cpu.cycles);
    EXPECT_EQ(shown.bank, 0x4000);
    EXPECT_EQ(shown.screen, 0x5C00);
    EXPECT_EQ(shown.bitmap, 0x6000);
    EXPECT_EQ(test::ValueAt(run.memory, 0xD020, run.cpu.cycles), 0) << "a black border";
    EXPECT_TRUE(test::RamHolds(run.memory, shown.bitmap, std::span(studio).subspan(2, 8000))) << "bitmap";
    EXPECT_TRUE(test::RamHolds(run.memory, shown.screen, std::span(studio).subspan(8002, 1000))) << "video matrix";
}

TEST(HiresViewerPrg, WritesNoIoBeyondTheVideoRegisters)
{
    const TRunHiresViewer run(MakeHiresViewerPrg(PatternArtStudio()));
    // The run ends at the key wait, so this covers the set-up and not the way out. A write to
    // colour RAM at $D800, which hires bitmap mode does not use, would fail here.
    for (const auto& write : run.memory.IoWrites()) {
        const bool vic = write.address >= 0xD011 && write.address <= 0xD021;
        const bool cia2 = write.address == 0xDD00 || write.address == 0xDD02;
        EXPECT_TRUE(vic || cia2) << std::hex << write.address;
    }
}

TEST(HiresViewerPrg, KeyGivesTheTextScreenBackAndReturnsToBasic)
{
    TRunHiresViewer run(MakeHiresViewerPrg(PatternArtStudio()));
    ASSERT_EQ(run.stoppedAt, kGetin);
    // A stand-in KERNAL: GETIN hands over the key "A", the screen editor's clear screen returns.
    constexpr std::uint16_t kClearScreen = 0xE544;
    run.memory.Write(kGetin, 0xA9, 0), run.memory.Write(kGetin + 1, 'A', 0), run.memory.Write(kGetin + 2, 0x60, 0);
    run.memory.Write(kClearScreen, 0x60, 0);
    bool cleared = false;
    for (int n = 0; n < 100 && run.cpu.pc != test::TCpu6502::kReturnToBasic; ++n) {
        // Looked at before the step, since the RTS placed there leaves the address again at once.
        cleared = cleared || run.cpu.pc == kClearScreen;
        run.cpu.Step();
    }
    EXPECT_EQ(run.cpu.pc, test::TCpu6502::kReturnToBasic) << "the SYS does not return";
    EXPECT_TRUE(cleared) << "the text screen is not cleared";
    // The bank bits are inverted: 3 selects bank 0, 2 selects bank 1.
    EXPECT_EQ(run.memory.Io(0xDD00) & 3, 3) << "bank 0";
    EXPECT_EQ(run.memory.Io(0xD018), 0x15);
    EXPECT_EQ(run.memory.Io(0xD011), 0x1B);
    EXPECT_EQ(run.memory.Io(0xD016), 0xC8);
    EXPECT_EQ(run.memory.Io(0xD020), 14);
    EXPECT_EQ(run.memory.Io(0xD021), 6);
}

TEST(HiresViewerPrg, ShortFileIsRefusedAndTheBorderBytesLeftOut)
{
    auto studio = PatternArtStudio();
    EXPECT_THROW(MakeHiresViewerPrg(std::span(studio).first(kArtStudioFileSize - 1)), EVelkarError);
    const auto plain = MakeHiresViewerPrg(studio);
    studio.insert(studio.end(), {0x06, 0, 0, 0, 0, 0, 0});  // a 9009-byte file
    EXPECT_EQ(MakeHiresViewerPrg(studio), plain);
    // The file's own two address bytes are dropped, so 9000 bytes follow the viewer code.
    EXPECT_EQ(plain.size(), prg::kHiresViewer.size() + kArtStudioFileSize - 2);
}

TEST(HiresViewerPrg, OtherHiresLayoutsAreTakenApartIntoArtStudioOrder)
{
    const auto studio = PatternArtStudio();
    // A Doodle file: video matrix first (1024 bytes), then the bitmap.
    std::vector<std::uint8_t> doodle(9218, 0xEE);
    doodle[0] = 0x00, doodle[1] = 0x5C;
    // The $EE filler remains in the 24 bytes behind the matrix and the 192 behind the bitmap;
    // copying from a wrong offset would bring it into the result.
    std::copy_n(studio.begin() + 8002, 1000, doodle.begin() + 2);
    std::copy_n(studio.begin() + 2, 8000, doodle.begin() + 1026);
    // The offsets count from the start of the file, load address included: the matrix at 2, the
    // bitmap at 2 + 1024 = 1026. The result must still carry Art Studio's $2000 and not this
    // file's $5C00.
    TIniWriteFormat layout{.loadAddressYes = true, .loadAddressLow = 0, .loadAddressHigh = 0x5C, .headerLength = 0,
                           .fileLength = 9218, .bitmap1 = 1026, .vram1 = 2, .bram1 = 0, .cram = 0, .hires = true};
    EXPECT_EQ(ArtStudioFileOf(doodle, layout), studio);
    // Without video RAM every cell takes the layout's fixed colours.
    layout.videoYes = false;
    layout.fixedVideo = 0x10;
    const auto fixed = ArtStudioFileOf(doodle, layout);
    ASSERT_EQ(fixed.size(), kArtStudioFileSize);
    EXPECT_TRUE(std::all_of(fixed.begin() + 8002, fixed.end(), [](std::uint8_t b) { return b == 0x10; }));
    // A file cut short reads as zeros beyond its end rather than past its buffer.
    layout.videoYes = true;
    // Of 100 bytes two are the load address, which leaves 98 of the matrix: 8002 to 8099 in the
    // result are real, the 902 after them zero.
    const auto cut = ArtStudioFileOf(std::span(doodle).first(100), layout);
    ASSERT_EQ(cut.size(), kArtStudioFileSize);
    const auto zero = [](std::uint8_t b) { return b == 0; };
    EXPECT_TRUE(std::all_of(cut.begin() + 2, cut.begin() + 8002, zero)) << "the bitmap lies past the end";
    EXPECT_TRUE(std::equal(cut.begin() + 8002, cut.begin() + 8100, studio.begin() + 8002));
    EXPECT_TRUE(std::all_of(cut.begin() + 8100, cut.end(), zero));
}

}  // namespace
}  // namespace velkar
