/*
 * Builds C64 viewer programs by copying an assembled viewer and appending the picture's bytes in
 * the order that viewer reads them. Each Make function refuses a file that is too short before it
 * copies blocks at fixed offsets, and leaves out the load address. For pictures in a settings
 * format, KoalaFileOf and ArtStudioFileOf come first: they gather the parts from where the format
 * puts them into a file of exactly the size the Koala and hires functions require.
 */
#include "prg/PrgExport.h"

#include "core/EVelkarError.h"
#include "core/TByteReader.h"

#include <string>

namespace velkar {

namespace {

void RefuseShortFile(std::span<const std::uint8_t> file, std::size_t size, const std::string& picture)
{
    // Longer files pass: a Koala file of 10006 bytes is taken, one of 10002 is refused.
    if (file.size() < size)
        throw EVelkarError(picture + " has " + std::to_string(size) + " bytes, this one " + std::to_string(file.size()));
}

void AppendBlock(std::vector<std::uint8_t>& program, std::span<const std::uint8_t> file, std::size_t offset,
                 std::size_t size)
{
    // subspan does not check its bounds, so offset + size must lie within file; callers ensure
    // that through RefuseShortFile.
    const auto block = file.subspan(offset, size);
    program.insert(program.end(), block.begin(), block.end());
}

// A frame: eight video matrices and the bitmap, which the viewer moves as a whole VIC bank.
constexpr std::size_t kIfliFrameSize = 8 * 1024 + 8000;
constexpr std::size_t kVicBankSize = 0x4000;

constexpr std::size_t kBitmapSize = 8000;
constexpr std::size_t kCellCount = 1000;

}  // namespace

std::vector<std::uint8_t> MakeKoalaViewerPrg(std::span<const std::uint8_t> koalaFile)
{
    RefuseShortFile(koalaFile, kKoalaFileSize, "a Koala Painter picture");
    std::vector<std::uint8_t> program(prg::kKoalaViewer.begin(), prg::kKoalaViewer.end());
    AppendBlock(program, koalaFile, 2, kKoalaFileSize - 2);  // without its load address
    return program;
}

std::vector<std::uint8_t> MakeHiresViewerPrg(std::span<const std::uint8_t> artStudioFile)
{
    RefuseShortFile(artStudioFile, kArtStudioFileSize, "an Art Studio hires picture");
    std::vector<std::uint8_t> program(prg::kHiresViewer.begin(), prg::kHiresViewer.end());
    AppendBlock(program, artStudioFile, 2, kArtStudioFileSize - 2);
    return program;
}

std::vector<std::uint8_t> MakeFliViewerPrg(std::span<const std::uint8_t> fliFile)
{
    RefuseShortFile(fliFile, kFliFileSize, "an FLI-Designer picture");
    std::vector<std::uint8_t> program(prg::kFliViewer.begin(), prg::kFliViewer.end());
    // This adds 17407 bytes; the zero below makes them 17408, which is 68 pages of 256.
    AppendBlock(program, fliFile, 2, kFliFileSize - 2);
    // The viewer moves whole pages, $3c00-$7fff: the last, unused byte is carried too.
    program.push_back(0);
    return program;
}

std::vector<std::uint8_t> MakeIfliViewerPrg(std::span<const std::uint8_t> funpainterFile)
{
    RefuseShortFile(funpainterFile, kFunpainterFileSize, "an unpacked Funpainter 2 picture");
    // Reading the flag relies on the length check above.
    if (funpainterFile[kFunpainterPackedFlag] != 0)
        throw EVelkarError("the Funpainter 2 picture is packed; the viewer takes unpacked ones");
    // The viewer's order (ifli_viewer.asm): backgrounds, colour RAM, frame 2, frame 1, each frame
    // filled up to a whole bank.
    std::vector<std::uint8_t> program(prg::kIfliViewer.begin(), prg::kIfliViewer.end());
    AppendBlock(program, funpainterFile, kFunpainterUpperBackgrounds, 100);
    AppendBlock(program, funpainterFile, kFunpainterLowerBackgrounds, 100);
    AppendBlock(program, funpainterFile, kFunpainterColourRam, kCellCount);
    // The second frame goes first, against the file's order. Each frame has 16192 bytes, so 192
    // zeros bring it to 16384 and the next block starts exactly one bank later.
    for (const std::size_t frame : {kFunpainterSecondFrame, kFunpainterFirstFrame}) {
        AppendBlock(program, funpainterFile, frame, kIfliFrameSize);
        program.resize(program.size() + kVicBankSize - kIfliFrameSize, 0);
    }
    return program;
}

std::vector<std::uint8_t> MakeMciViewerPrg(std::span<const std::uint8_t> mciFile)
{
    RefuseShortFile(mciFile, kMciFileSize, "a Multicolor-Interlace picture");
    // The viewer's order (mci_viewer.asm).
    std::vector<std::uint8_t> program(prg::kMciViewer.begin(), prg::kMciViewer.end());
    // Parts are picked by offset, so gaps in the file, such as bytes 1003 to 1025 behind the
    // background, stay out of the program.
    AppendBlock(program, mciFile, kMciBackground, 1);
    AppendBlock(program, mciFile, kMciColourRam, kCellCount);
    AppendBlock(program, mciFile, kMciFirstScreen, kCellCount);
    AppendBlock(program, mciFile, kMciFirstBitmap, kBitmapSize);
    AppendBlock(program, mciFile, kMciSecondScreen, kCellCount);
    AppendBlock(program, mciFile, kMciSecondBitmap, kBitmapSize);
    return program;
}

namespace {

constexpr std::uint16_t kKoalaLoadAddress = 0x6000;
constexpr std::uint16_t kArtStudioLoadAddress = 0x2000;

// Unlike AppendBlock this accepts a negative offset, which yields count zeros. The block has count
// bytes in every case, so the parts after it keep their places.
void AppendFrom(std::vector<std::uint8_t>& koala, std::span<const std::uint8_t> file, std::int64_t offset,
                std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
        koala.push_back(offset < 0 ? std::uint8_t{0} : ByteAt(file, static_cast<std::size_t>(offset) + i));
}

}  // namespace

std::vector<std::uint8_t> KoalaFileOf(std::span<const std::uint8_t> file, const TIniWriteFormat& format)
{
    // Low byte first: 0x6000 becomes 00 60. With 8000 + 1000 + 1000 + 1 bytes behind it the result
    // has 10003, which MakeKoalaViewerPrg accepts even when the source file was short.
    std::vector<std::uint8_t> koala{kKoalaLoadAddress & 0xFF, kKoalaLoadAddress >> 8};
    const std::int64_t start = DataStartOffset(format.loadAddressYes, format.headerLength);
    AppendFrom(koala, file, start + CellDataPosition(format.bitmap1), kBitmapSize);
    AppendFrom(koala, file, start + CellDataPosition(format.vram1), kCellCount);
    AppendFrom(koala, file, start + CellDataPosition(format.cram), kCellCount);
    AppendFrom(koala, file, start + SingleBackgroundPosition(format.bram1, format.loadAddressYes), 1);
    return koala;
}

std::vector<std::uint8_t> ArtStudioFileOf(std::span<const std::uint8_t> file, const TIniWriteFormat& format)
{
    std::vector<std::uint8_t> studio{kArtStudioLoadAddress & 0xFF, kArtStudioLoadAddress >> 8};
    const std::int64_t start = DataStartOffset(format.loadAddressYes, format.headerLength);
    AppendFrom(studio, file, start + CellDataPosition(format.bitmap1), kBitmapSize);
    // Without a stored video matrix, 1000 copies of the fixed byte take its place, so both
    // branches end at 2 + 8000 + 1000 = 9002 bytes.
    if (format.videoYes)
        AppendFrom(studio, file, start + CellDataPosition(format.vram1), kCellCount);
    else
        studio.insert(studio.end(), kCellCount, format.fixedVideo);
    return studio;
}

}  // namespace velkar
