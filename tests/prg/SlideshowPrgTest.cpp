/*
 * Runs the slideshow program on a simulated 6502 against a disk image built in memory, and checks
 * the picture data, video registers and frame timing for four kinds of picture. ShowDisk turns
 * patterned files into a show plan, the program and a disk; TSlideshowRun then steps the processor
 * and answers the program's KERNAL calls from that disk. The tests move from load to load, by key
 * or by delay, and let some frames pass before they look at the screen. The cases at the end call
 * ShowPictureOf and MakeSlideshowPrg directly, for the files and plans they must refuse and for
 * the layout of the table behind the program.
 */
#include "TestSupport.h"
#include "core/EVelkarError.h"
#include "disk/TCbmDirectory.h"
#include "disk/TD64Writer.h"
#include "prg/PrgExport.h"
#include "prg/Slideshow.h"
#include "support/ViewerRun.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace velkar {
namespace {

using test::LineStart;
using test::RamHolds;
using test::WritesBetween;

constexpr std::uint16_t kSetlfs = 0xFFBA, kSetnam = 0xFFBD, kLoad = 0xFFD5, kClearScreen = 0xE544;

// A file of a format, load address first, whose every byte tells where it came from.
std::vector<std::uint8_t> PatternFile(std::uint16_t loadAddress, std::size_t size, unsigned salt)
{
    std::vector<std::uint8_t> file{static_cast<std::uint8_t>(loadAddress), static_cast<std::uint8_t>(loadAddress >> 8)};
    // Starting at 2 makes k the offset in the file. The page term keeps equal places in different
    // pages apart: with salt 7, offset 2 gives 14 and offset 258 gives 15.
    for (std::size_t k = 2; k < size; ++k) file.push_back(static_cast<std::uint8_t>(k * salt + (k >> 8)));
    return file;
}

std::vector<std::uint8_t> PatternKoala()
{
    auto file = PatternFile(0x6000, kKoalaFileSize, 7);
    // The background colour, behind 2 + 8000 + 1000 + 1000 bytes. A fixed value within 0 to 15 can
    // be compared directly with the border and background registers.
    file[10002] = 9;
    return file;
}

std::vector<std::uint8_t> PatternFunpainter()
{
    auto file = PatternFile(0x3FF0, kFunpainterFileSize, 13);
    const std::string name = "FUNPAINT (MT) ";
    std::copy(name.begin(), name.end(), file.begin() + 2);
    // The pattern has filled this byte too, so it must be cleared afterwards: ShowPictureOf turns
    // a packed file down.
    file[kFunpainterPackedFlag] = 0;
    return file;
}

std::vector<std::uint8_t> PatternMci()
{
    auto file = PatternFile(0x9C00, kMciFileSize, 11);
    file[kMciBackground] = 5;
    return file;
}

std::string Padded(std::string name)
{
    // Directory names are filled up with shifted spaces ($A0), and the lookup in Trap compares the
    // full width. A longer name would be cut.
    name.resize(kCbmNameLength, static_cast<char>(0xA0));
    return name;
}

std::span<const std::uint8_t> Part(const std::vector<std::uint8_t>& file, std::size_t offset, std::size_t size)
{
    // A view without a copy: the file must outlive it, and offset + size must lie within the file.
    return std::span(file).subspan(offset, size);
}

struct TShowFile {
    std::string name;
    std::string extension;
    std::vector<std::uint8_t> bytes;
};

std::vector<TShowFile> FourPictures()
{
    // The order counts: the tests address these files by index, expect the loads in this sequence
    // and list the kinds to match.
    return {{"KOALA.KLA", ".kla", PatternKoala()},
            {"FLI.FLI", ".fli", PatternFile(0x3C00, kFliFileSize, 5)},
            {"IFLI.FP2", ".fp2", PatternFunpainter()},
            {"MCI.MCI", ".mci", PatternMci()}};
}

// A disk with the slideshow first and the pictures after it, as d64 create writes it.
TD64Image ShowDisk(const std::vector<TShowFile>& files, std::vector<std::uint8_t>& program, int delaySeconds)
{
    std::vector<TShowPicture> pictures;
    for (const TShowFile& file : files) {
        auto picture = ShowPictureOf(file.bytes, file.extension, file.name);
        // An exception, because gtest's ASSERT macros cannot be used in a function that returns a
        // value.
        if (!picture) throw std::runtime_error("not showable: " + file.name);
        pictures.push_back(*picture);
    }
    // Handed back through the parameter because the run starts from these bytes directly; the copy
    // on the disk just takes the first place in the directory.
    program = MakeSlideshowPrg(pictures, delaySeconds);
    TD64Writer writer("SHOW", "SH");
    writer.AddPrg("SLIDESHOW", program);
    // The names must equal those given to ShowPictureOf above, since the program asks for its
    // files by the names in its table.
    for (const TShowFile& file : files) writer.AddPrg(file.name, file.bytes);
    return TD64Image(writer.Image());
}

// The slideshow on the test 6502, its KERNAL calls trapped: SETLFS and SETNAM are remembered, and
// LOAD is served from the disk image as the drive would, without the file's load address (the
// secondary address 0 the show asks for) to the address in X/Y.
struct TSlideshowRun : test::TViewerRun {
    // Declared before the directory, which the constructor reads from it; members are initialised
    // in this order.
    TD64Image image;
    TCbmDirectory directory;
    std::vector<std::string> loads;
    int device = -1, secondary = -1;
    std::string name;

    TSlideshowRun(const std::vector<std::uint8_t>& program, TD64Image disk)
        : TViewerRun(program), image(std::move(disk)), directory(ReadDirectory(image))
    {
        // Trap does the work of each call while the processor stands on its entry; the RTS then
        // takes the program back to its caller.
        for (const std::uint16_t stub : {kSetlfs, kSetnam, kLoad}) memory.Write(stub, 0x60, 0);  // RTS
        StubClearScreen();
        // $BA is where the KERNAL keeps the current device number. The first test expects the show
        // to hand this 8 on to SETLFS.
        memory.Write(0xBA, 8, 0);  // loaded from drive 8
    }

    void Trap()
    {
        // Must run once before each Step. A second call at the same program counter would serve
        // and record the same LOAD twice.
        if (cpu.pc == kSetlfs) {
            device = cpu.x;
            secondary = cpu.y;
        } else if (cpu.pc == kSetnam) {
            name.clear();
            // SETNAM gets the length in A and the address of the name in X (low) and Y (high).
            for (int i = 0; i < cpu.a; ++i) name += static_cast<char>(memory.Ram(static_cast<std::uint16_t>((cpu.x | (cpu.y << 8)) + i)));
        } else if (cpu.pc == kLoad) {
            loads.push_back(name);
            const auto bytes = ExtractFile(image, directory, Padded(name));
            auto at = static_cast<std::uint16_t>(cpu.x | (cpu.y << 8));
            // Skips the file's load address. The transfer costs no processor cycles, so the frame
            // counts in the tests contain no disk time.
            for (std::size_t i = 2; i < bytes.size(); ++i) memory.Write(at++, bytes[i], cpu.cycles);
            // As the KERNAL does, X/Y return the address behind the last byte: a Koala file of
            // 10003 bytes loaded at $8000 ends with X = $11, Y = $A7.
            cpu.x = static_cast<std::uint8_t>(at);
            cpu.y = static_cast<std::uint8_t>(at >> 8);
            cpu.p &= static_cast<std::uint8_t>(~1);  // carry clear: loaded
        }
    }
    // Runs up to that frame, or until the program returns to BASIC.
    void Run(std::uint64_t frame)
    {
        // The frame is counted from the start of the run, so callers add Frame() to wait for a
        // number of frames. A frame already reached returns at once.
        while (cpu.cycles < frame * test::kFrameCycles && !Returned()) {
            Trap();
            cpu.Step();
        }
    }
    std::uint64_t Frame() const { return cpu.cycles / test::kFrameCycles; }
    // Runs until the next LOAD has been served (at most `frames` frames).
    bool RunToLoad(std::uint64_t frames)
    {
        const std::size_t before = loads.size();
        const std::uint64_t end = Frame() + frames;
        while (loads.size() == before && Frame() < end && !Returned()) {
            Trap();
            // The step after a served LOAD still runs before the loop ends, which takes the
            // processor off the entry; otherwise the next Run would trap the same call again.
            cpu.Step();
        }
        // False when the frames ran out or the program went back to BASIC first.
        return loads.size() > before;
    }
    // A key pressed: the next LOAD follows within a few frames; the key is let go after it.
    bool PressKeyToLoad()
    {
        // Keyboard lines read 0 when pressed, so $FE is a key on bit 0 and $FF no key at all. The
        // value holds whichever column the program selects.
        memory.SetIo(0xDC01, 0xFE);
        const bool loaded = RunToLoad(5);
        memory.SetIo(0xDC01, 0xFF);
        return loaded;
    }
};

// After a load the copies and the set-up take some frames; the picture is shown by then.
constexpr int kSettleFrames = 40;

TEST(SlideshowPrg, ShowsEveryKindFromTheDiskInTurnAndGoesRound)
{
    const auto files = FourPictures();
    std::vector<std::uint8_t> program;
    TD64Image disk = ShowDisk(files, program, 0);
    TSlideshowRun run(program, std::move(disk));
    EXPECT_EQ(test::ListBasic(run.memory).size(), 1u);

    // Koala: bitmap, video matrix and colours where the Koala viewer puts them.
    ASSERT_TRUE(run.RunToLoad(5));
    EXPECT_EQ(run.loads.back(), "KOALA.KLA");
    EXPECT_EQ(run.device, 8);
    EXPECT_EQ(run.secondary, 0);
    run.Run(run.Frame() + kSettleFrames);
    const auto& koala = files[0].bytes;
    EXPECT_TRUE(RamHolds(run.memory, 0x6000, Part(koala, 2, 8000)));
    EXPECT_TRUE(RamHolds(run.memory, 0x5C00, Part(koala, 8002, 1000)));
    EXPECT_TRUE(test::ColourRamHolds(run.memory, Part(koala, 9002, 1000)));
    EXPECT_EQ(run.memory.Io(0xD020), 9);
    EXPECT_EQ(run.memory.Io(0xD021), 9);
    // $78 is matrix 7, 7 * $0400 = $1C00 into the bank, with the bitmap in its upper half: $5C00
    // and $6000 in bank 1.
    EXPECT_EQ(run.memory.Io(0xD018), 0x78);
    EXPECT_EQ(run.memory.Io(0xDD00) & 3, 2) << "bank 1";
    // The mask leaves out the raster bit and the vertical scroll, which are not part of the mode.
    EXPECT_EQ(run.memory.Io(0xD011) & 0x78, 0x38) << "bitmap mode, display on, 25 rows";
    EXPECT_EQ(run.memory.Io(0xD016) & 0x18, 0x18) << "multicolour, 40 columns";

    // FLI: the video matrices and bitmap in bank 1, every picture line its own matrix.
    ASSERT_TRUE(run.PressKeyToLoad());
    EXPECT_EQ(run.loads.back(), "FLI.FLI");
    run.Run(run.Frame() + kSettleFrames);
    const auto& fli = files[1].bytes;
    // The file starts with 2 address bytes and a 1024-byte colour RAM block; eight matrices of
    // 1024 bytes and the bitmap follow without a gap.
    EXPECT_TRUE(RamHolds(run.memory, 0x4000, Part(fli, 1026, 8192 + 8000)));
    EXPECT_TRUE(test::ColourRamHolds(run.memory, Part(fli, 2, 1000)));
    EXPECT_EQ(run.memory.Io(0xDD00) & 3, 2);
    // The current frame is still running and its writes are incomplete, so an earlier, finished
    // one is measured.
    test::ExpectFliLineTiming(run.memory, run.Frame() - 2);

    // Interlaced FLI: frame 1 in bank 1, frame 2 in bank 3, the banks taking turns.
    ASSERT_TRUE(run.PressKeyToLoad());
    EXPECT_EQ(run.loads.back(), "IFLI.FP2");
    run.Run(run.Frame() + kSettleFrames);
    const auto& ifli = files[2].bytes;
    EXPECT_TRUE(RamHolds(run.memory, 0x4000, Part(ifli, kFunpainterFirstFrame, 8192 + 8000)));
    EXPECT_TRUE(RamHolds(run.memory, 0xC000, Part(ifli, kFunpainterSecondFrame, 8192 + 8000)));
    EXPECT_TRUE(test::ColourRamHolds(run.memory, Part(ifli, kFunpainterColourRam, 1000)));
    const auto addresses = SlideshowAddresses();
    EXPECT_TRUE(RamHolds(run.memory, addresses.lineBackgrounds, Part(ifli, kFunpainterUpperBackgrounds, 100)));
    EXPECT_TRUE(RamHolds(run.memory, addresses.lineBackgrounds + 100, Part(ifli, kFunpainterLowerBackgrounds, 100)));
    // Three frames in a row, the last of them Frame() - 2, so that the following frame looked at
    // below is also complete.
    for (std::uint64_t frame = run.Frame() - 4; frame < run.Frame() - 1; ++frame) {
        test::ExpectFliLineTiming(run.memory, frame);
        const auto shown = test::ShownFrameAt(run.memory, LineStart(frame, 0x80));
        const auto next = test::ShownFrameAt(run.memory, LineStart(frame + 1, 0x80));
        EXPECT_NE(shown.bank, next.bank);
        EXPECT_NE(shown.xScroll, next.xScroll);
        // Picture line 50's background, as the file has it for that line.
        EXPECT_EQ(test::ValueAt(run.memory, 0xD021, LineStart(frame, test::kFirstPictureLine + 50) + 12),
                  ifli[kFunpainterUpperBackgrounds + 50]);
    }

    // MCI: frame 1 at $5c00/$6000 in bank 1, frame 2 at $8000/$a000 in bank 2.
    ASSERT_TRUE(run.PressKeyToLoad());
    EXPECT_EQ(run.loads.back(), "MCI.MCI");
    run.Run(run.Frame() + kSettleFrames);
    const auto& mci = files[3].bytes;
    EXPECT_TRUE(RamHolds(run.memory, 0x5C00, Part(mci, kMciFirstScreen, 1000)));
    EXPECT_TRUE(RamHolds(run.memory, 0x6000, Part(mci, kMciFirstBitmap, 8000)));
    EXPECT_TRUE(RamHolds(run.memory, 0x8000, Part(mci, kMciSecondScreen, 1000)));
    EXPECT_TRUE(RamHolds(run.memory, 0xA000, Part(mci, kMciSecondBitmap, 8000)));
    EXPECT_TRUE(test::ColourRamHolds(run.memory, Part(mci, kMciColourRam, 1000)));
    EXPECT_EQ(run.memory.Io(0xD021), 5);
    for (std::uint64_t frame = run.Frame() - 3; frame < run.Frame() - 1; ++frame) {
        const auto shown = test::ShownFrameAt(run.memory, LineStart(frame, 0x80));
        const auto next = test::ShownFrameAt(run.memory, LineStart(frame + 1, 0x80));
        // Whichever of the two frames is not the one at $5C00 must be the one at $8000: if the
        // shown one is at $5C00 its successor is checked, otherwise the shown one itself. The
        // bitmaps are treated alike.
        EXPECT_EQ(shown.screen == 0x5C00 ? next.screen : shown.screen, 0x8000);
        EXPECT_EQ(shown.bitmap == 0x6000 ? next.bitmap : shown.bitmap, 0xA000);
    }

    // After the last picture the first again.
    ASSERT_TRUE(run.PressKeyToLoad());
    EXPECT_EQ(run.loads.back(), "KOALA.KLA");
}

TEST(SlideshowPrg, TheKeyThatRanItDoesNotSkipAndRunStopLeavesToBasic)
{
    std::vector<std::uint8_t> program;
    const auto files = FourPictures();
    TD64Image disk = ShowDisk(files, program, 0);
    TSlideshowRun run(program, std::move(disk));
    run.memory.SetIo(0xDC01, 0xFE);  // RETURN still held
    ASSERT_TRUE(run.RunToLoad(5));
    run.Run(run.Frame() + kSettleFrames);
    run.memory.SetIo(0xDC01, 0xFF);
    // Letting go must not count as a press either, so the show gets 20 more frames before the
    // loads are counted.
    run.Run(run.Frame() + 20);
    EXPECT_EQ(run.loads.size(), 1u) << "a key held since the start went on to the next picture";
    run.memory.SetIo(0xDC01, 0x7F);  // RUN/STOP: row 7 of column 7
    run.Run(run.Frame() + 3);
    ASSERT_TRUE(run.Returned());
    test::ExpectTextScreenBack(run.memory, run.cpu);
    EXPECT_EQ(run.cpu.sp, 0xF6) << "the stack as SYS left it";
}

TEST(SlideshowPrg, TheDelayShowsTheNextPictureWithoutAKey)
{
    std::vector<std::uint8_t> program;
    TD64Image disk = ShowDisk(FourPictures(), program, 1);
    TSlideshowRun run(program, std::move(disk));
    ASSERT_TRUE(run.RunToLoad(5));
    const std::uint64_t first = run.Frame();
    // At most 100 frames: 50 for the delay, up to 40 for copying and setting up, and some to
    // spare.
    ASSERT_TRUE(run.RunToLoad(kSettleFrames + 60));
    const std::uint64_t shownFor = run.Frame() - first;
    EXPECT_GE(shownFor, 50u) << "one second is 50 PAL frames";
    // Measured from load to load, so the copies and the set-up of the first picture are included
    // beside the delay itself.
    EXPECT_LE(shownFor, 50u + kSettleFrames);
    EXPECT_EQ(run.loads.back(), "FLI.FLI");
}

TEST(Slideshow, TellsEachKindByItsFormatLoadAddressAndLength)
{
    const auto files = FourPictures();
    const TShowKind kinds[] = {TShowKind::MulticolourBitmap, TShowKind::Fli, TShowKind::InterlacedFli,
                               TShowKind::MulticolourInterlace};
    for (std::size_t i = 0; i < files.size(); ++i) {
        const auto picture = ShowPictureOf(files[i].bytes, files[i].extension, files[i].name);
        ASSERT_TRUE(picture) << files[i].name;
        EXPECT_EQ(picture->kind, kinds[i]);
        // The two address bytes at the start of a file are not loaded into memory and do not
        // count.
        EXPECT_EQ(picture->loadedLength, files[i].bytes.size() - 2);
    }
    auto packed = PatternFunpainter();
    packed[kFunpainterPackedFlag] = 1;
    auto shortKoala = PatternKoala();
    shortKoala.resize(9000);
    auto movedFli = PatternFile(0x4000, kFliFileSize, 5);
    const std::vector<std::uint8_t> text{'h', 'i'};
    EXPECT_FALSE(ShowPictureOf(packed, ".fp2", "P")) << "a packed Funpainter 2 file";
    EXPECT_FALSE(ShowPictureOf(shortKoala, ".kla", "S")) << "a Koala file too short for its parts";
    EXPECT_FALSE(ShowPictureOf(movedFli, ".fli", "M")) << "an FLI file of another load address";
    EXPECT_FALSE(ShowPictureOf(text, ".txt", "T"));
    auto longerFli = PatternFile(0x3C00, kFliFileSize + 65, 5);
    EXPECT_TRUE(ShowPictureOf(longerFli, ".fli", "L")) << "FLI files with a few bytes more load along";
    auto hugeKoala = PatternKoala();
    // The show loads Koala files at $8000, so 20998 bytes would end at $D206, beyond the start of
    // the I/O area at $D000.
    hugeKoala.resize(21000);
    EXPECT_FALSE(ShowPictureOf(hugeKoala, ".kla", "H")) << "it would load into the I/O area";
    // The same bytes are accepted as .mci, so here it is the extension that decides.
    EXPECT_FALSE(ShowPictureOf(PatternMci(), ".4bt", "G")) << "a GoDot picture has no viewer";
}

TEST(Slideshow, RefusesPlansThatWouldBreakThePictureOrTheProgram)
{
    auto picture = *ShowPictureOf(PatternKoala(), ".kla", "K");
    // The unchanged plan must pass first; otherwise the refusals below could have some other cause
    // than the one change each makes.
    EXPECT_NO_THROW(MakeSlideshowPrg({picture}, 0));
    EXPECT_THROW(MakeSlideshowPrg({}, 0), EVelkarError);
    EXPECT_THROW(MakeSlideshowPrg({picture}, kMaxShowDelaySeconds + 1), EVelkarError);

    auto clobbering = picture;  // the bitmap first over the video matrix still to be copied
    // Placed at the front, this copy would write over the source of a later one before that has
    // been read.
    clobbering.copies.insert(clobbering.copies.begin(), TShowCopy{0x8000, clobbering.copies[1].source, 8000, 0x35});
    EXPECT_THROW(MakeSlideshowPrg({clobbering}, 0), EVelkarError);
    auto ontoProgram = picture;
    ontoProgram.copies.push_back({0x8000, 0x0900, 100, 0x35});
    // $0900 lies within the program, which begins at the BASIC start.
    EXPECT_THROW(MakeSlideshowPrg({ontoProgram}, 0), EVelkarError);
    auto upwards = picture;  // a copy up into its own source would repeat its first bytes
    // Copied in ascending order, $8000 would land on $8010 before $8010 is read, so the first 16
    // bytes would repeat through all 100.
    upwards.copies.push_back({0x8000, 0x8010, 100, 0x35});
    EXPECT_THROW(MakeSlideshowPrg({upwards}, 0), EVelkarError);
    auto overIo = picture;
    overIo.loadAddress = 0xC000;
    // $C000 to $DFFF, right across the I/O area.
    overIo.loadedLength = 0x2000;
    EXPECT_THROW(MakeSlideshowPrg({overIo}, 0), EVelkarError);
}

TEST(Slideshow, TheTableFollowsTheProgram)
{
    const auto picture = *ShowPictureOf(PatternKoala(), ".kla", "KOALA.KLA");
    const auto program = MakeSlideshowPrg({picture, picture}, 3);
    // An address in memory becomes an offset in the file by taking off the BASIC start and adding
    // the 2 bytes of the load address.
    const std::size_t table = SlideshowAddresses().table - kBasicStart + 2;
    ASSERT_EQ(table, prg::kSlideshow.size());
    // The delay is stored in frames, low byte first: 3 * 50 = 150.
    EXPECT_EQ(program[table] | (program[table + 1] << 8), 150) << "3 s of PAL frames";
    EXPECT_EQ(program[table + 2], 2);
    EXPECT_EQ(program[table + 3], 0) << "a multicolour bitmap";
    EXPECT_EQ(program[table + 4] | (program[table + 5] << 8), 0x8000);
    // The name's length stands at table + 6 and its characters from table + 7 on; KOALA.KLA has 9,
    // so they end at table + 15.
    EXPECT_EQ(std::string(program.begin() + static_cast<std::ptrdiff_t>(table) + 7,
                          program.begin() + static_cast<std::ptrdiff_t>(table) + 7 + program[table + 6]),
              "KOALA.KLA");
}

}  // namespace
}  // namespace velkar
