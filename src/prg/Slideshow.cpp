#include "prg/Slideshow.h"

#include "convert/SavePicture.h"
#include "core/EVelkarError.h"
#include "core/SettingsLocation.h"
#include "core/TIniFile.h"
#include "formats/bitmap/TIniFormat.h"
#include "prg/PrgExport.h"

#include <algorithm>

namespace velkar {
namespace {

// The memory the show's VIC-II set-ups use (slideshow.asm).
constexpr std::uint16_t kBitmapScreen = 0x5C00;
constexpr std::uint16_t kBitmap = 0x6000;
constexpr std::uint16_t kColourRam = 0xD800;
constexpr std::uint16_t kIoStart = 0xD000;
constexpr std::uint16_t kIoEnd = 0xE000;
constexpr std::uint16_t kColourRamEnd = 0xDC00;
constexpr std::uint16_t kMciSecondScreenAt = 0x8000;
constexpr std::uint16_t kMciSecondBitmapAt = 0xA000;
constexpr std::uint16_t kIfliSecondMatrices = 0xC000;
constexpr std::uint16_t kIfliSecondBitmap = 0xE000;
// Bitmap and multicolour interlace files load here, clear of the parts they are copied to and of
// the I/O area (a multicolour interlace file at its own $9c00 would reach it).
constexpr std::uint16_t kBitmapBuffer = 0x8000;
constexpr std::uint16_t kFliLoad = 0x3C00;
constexpr std::uint16_t kFunpainterLoad = 0x3FF0;
constexpr std::uint16_t kMciLoad = 0x9C00;

constexpr std::uint8_t kAllRamWithIo = 0x35;
constexpr std::uint8_t kAllRam = 0x34;
constexpr std::size_t kCellCount = 1000;
constexpr std::size_t kBitmapSize = 8000;
constexpr std::size_t kFliMatrices = 8 * 1024;

std::uint16_t LoadAddressOf(std::span<const std::uint8_t> file)
{
    return file.size() < 2 ? 0 : static_cast<std::uint16_t>(file[0] | (file[1] << 8));
}

struct TRange {
    std::uint32_t start = 0;
    std::uint32_t end = 0;
    bool Meets(const TRange& other) const { return start < other.end && other.start < end; }
};

TRange SourceOf(const TShowCopy& copy) { return {copy.source, std::uint32_t{copy.source} + copy.length}; }
TRange TargetOf(const TShowCopy& copy) { return {copy.target, std::uint32_t{copy.target} + copy.length}; }

// A copy writing beneath the I/O registers switches them out, except one into colour RAM, which is
// one of them; every copy switches the ROMs out, as files reach beneath BASIC and the KERNAL.
std::uint8_t PortFor(std::uint16_t target, std::size_t length)
{
    const TRange range{target, static_cast<std::uint32_t>(target + length)};
    const bool intoColourRam = range.start >= kColourRam && range.end <= kColourRamEnd;
    const bool underIo = range.Meets({kIoStart, kIoEnd}) && !intoColourRam;
    return underIo ? kAllRam : kAllRamWithIo;
}

// A copy of a part of the file, named by its file offset (the load address at 0 and 1), loaded at
// loadAddress without those two bytes.
TShowCopy PartCopy(std::uint16_t loadAddress, std::size_t fileOffset, std::uint16_t target, std::size_t length)
{
    return {static_cast<std::uint16_t>(loadAddress + fileOffset - 2), target, static_cast<std::uint16_t>(length),
            PortFor(target, length)};
}

TShowPicture Loaded(const std::string& cbmName, TShowKind kind, std::uint16_t loadAddress, std::size_t fileSize)
{
    TShowPicture picture;
    picture.cbmName = cbmName;
    picture.kind = kind;
    picture.loadAddress = loadAddress;
    picture.loadedLength = fileSize - 2;
    return picture;
}

TShowPicture FliShow(const std::string& cbmName, std::size_t fileSize)
{
    // Video matrices and bitmap load where the viewer shows them; colour RAM comes from $3c00.
    TShowPicture picture = Loaded(cbmName, TShowKind::Fli, kFliLoad, fileSize);
    picture.copies = {PartCopy(kFliLoad, 2, kColourRam, kCellCount)};
    return picture;
}

TShowPicture FunpainterShow(const std::string& cbmName, std::size_t fileSize)
{
    // Frame 1 loads where it is shown. Frame 2's bitmap goes first, as frame 2's video matrices
    // then cover the bitmap's end and the lower backgrounds at $c000.
    const TSlideshowAddresses program = SlideshowAddresses();
    TShowPicture picture = Loaded(cbmName, TShowKind::InterlacedFli, kFunpainterLoad, fileSize);
    picture.copies = {
        PartCopy(kFunpainterLoad, kFunpainterUpperBackgrounds, program.lineBackgrounds, 100),
        PartCopy(kFunpainterLoad, kFunpainterLowerBackgrounds, static_cast<std::uint16_t>(program.lineBackgrounds + 100), 100),
        PartCopy(kFunpainterLoad, kFunpainterColourRam, kColourRam, kCellCount),
        PartCopy(kFunpainterLoad, kFunpainterSecondFrame + kFliMatrices, kIfliSecondBitmap, kBitmapSize),
        PartCopy(kFunpainterLoad, kFunpainterSecondFrame, kIfliSecondMatrices, kFliMatrices),
    };
    return picture;
}

TShowPicture MciShow(const std::string& cbmName, std::size_t fileSize)
{
    // Frame 2's video matrix goes to $8000 once frame 1's matrix and the background have left it.
    const TSlideshowAddresses program = SlideshowAddresses();
    TShowPicture picture = Loaded(cbmName, TShowKind::MulticolourInterlace, kBitmapBuffer, fileSize);
    picture.copies = {
        PartCopy(kBitmapBuffer, kMciBackground, program.pictureBackground, 1),
        PartCopy(kBitmapBuffer, kMciFirstScreen, kBitmapScreen, kCellCount),
        PartCopy(kBitmapBuffer, kMciFirstBitmap, kBitmap, kBitmapSize),
        PartCopy(kBitmapBuffer, kMciColourRam, kColourRam, kCellCount),
        PartCopy(kBitmapBuffer, kMciSecondScreen, kMciSecondScreenAt, kCellCount),
        PartCopy(kBitmapBuffer, kMciSecondBitmap, kMciSecondBitmapAt, kBitmapSize),
    };
    return picture;
}

std::optional<TShowPicture> BitmapShow(std::span<const std::uint8_t> file, const std::string& extension,
                                       const std::string& cbmName)
{
    const TIniFile ini(SettingsFilePath());
    const std::optional<int> section = FindIniFormatSection(ini, extension);
    if (!section) return std::nullopt;
    const TIniWriteFormat format = ReadIniWriteFormat(ini, *section);
    const std::uint16_t ownAddress = static_cast<std::uint16_t>(format.loadAddressLow | (format.loadAddressHigh << 8));
    if (!format.loadAddressYes || LoadAddressOf(file) != ownAddress) return std::nullopt;
    const std::int64_t start = DataStartOffset(format.loadAddressYes, format.headerLength);
    const std::int64_t bitmap = start + CellDataPosition(format.bitmap1);
    const std::int64_t screen = start + CellDataPosition(format.vram1);
    const std::int64_t colours = start + CellDataPosition(format.cram);
    const std::int64_t background = start + SingleBackgroundPosition(format.bram1, format.loadAddressYes);
    const auto inFile = [&](std::int64_t offset, std::size_t length) {
        return offset >= 2 && offset + static_cast<std::int64_t>(length) <= static_cast<std::int64_t>(file.size());
    };
    if (!inFile(bitmap, kBitmapSize) || !inFile(screen, kCellCount) || !inFile(colours, kCellCount) ||
        !inFile(background, 1))
        return std::nullopt;
    const auto at = [](std::int64_t offset) { return static_cast<std::size_t>(offset); };
    TShowPicture picture = Loaded(cbmName, TShowKind::MulticolourBitmap, kBitmapBuffer, file.size());
    picture.copies = {
        PartCopy(kBitmapBuffer, at(background), SlideshowAddresses().pictureBackground, 1),
        PartCopy(kBitmapBuffer, at(screen), kBitmapScreen, kCellCount),
        PartCopy(kBitmapBuffer, at(colours), kColourRam, kCellCount),
        PartCopy(kBitmapBuffer, at(bitmap), kBitmap, kBitmapSize),
    };
    return picture;
}

void Refuse(const TShowPicture& picture, const std::string& why)
{
    throw EVelkarError("the slideshow cannot show " + picture.cbmName + ": " + why);
}

// What the program relies on: the file loads clear of the program and the I/O area, and no copy
// reaches the program (but its backgrounds), overwrites what a later copy reads, or runs into
// itself from below.
void CheckPlan(const TShowPicture& picture, std::uint32_t programEnd)
{
    const TSlideshowAddresses program = SlideshowAddresses();
    const TRange loaded{picture.loadAddress, picture.loadAddress + static_cast<std::uint32_t>(picture.loadedLength)};
    if (loaded.start < programEnd || loaded.Meets({kIoStart, kIoEnd})) Refuse(picture, "it would load over the program or the I/O area");
    const TRange backgrounds{program.pictureBackground, std::uint32_t{program.lineBackgrounds} + 200u};
    for (std::size_t i = 0; i < picture.copies.size(); ++i) {
        const TShowCopy& copy = picture.copies[i];
        const TRange target = TargetOf(copy);
        if (target.Meets({kBasicStart, programEnd}) && (target.start < backgrounds.start || target.end > backgrounds.end))
            Refuse(picture, "a part would land on the program");
        if (SourceOf(copy).Meets(target) && copy.target > copy.source) Refuse(picture, "a part would overwrite itself");
        for (std::size_t j = 0; j < i; ++j)
            if (TargetOf(picture.copies[j]).Meets(SourceOf(copy))) Refuse(picture, "a part would be overwritten before it is copied");
    }
}

void PutWord(std::vector<std::uint8_t>& bytes, std::uint16_t word)
{
    bytes.push_back(static_cast<std::uint8_t>(word & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(word >> 8));
}

void PutEntry(std::vector<std::uint8_t>& table, const TShowPicture& picture)
{
    table.push_back(static_cast<std::uint8_t>(picture.kind));
    PutWord(table, picture.loadAddress);
    table.push_back(static_cast<std::uint8_t>(picture.cbmName.size()));
    table.insert(table.end(), picture.cbmName.begin(), picture.cbmName.end());
    table.push_back(static_cast<std::uint8_t>(picture.copies.size()));
    for (const TShowCopy& copy : picture.copies) {
        PutWord(table, copy.source);
        PutWord(table, copy.target);
        PutWord(table, copy.length);
        table.push_back(copy.processorPort);
    }
}

}  // namespace

TSlideshowAddresses SlideshowAddresses()
{
    // Right after the BASIC line, whose link word leads to the end of the program's BASIC.
    const std::span<const std::uint8_t> program = prg::kSlideshow;
    const std::size_t basicEnd = static_cast<std::size_t>(program[2] | (program[3] << 8)) - kBasicStart + 2;
    const auto word = [&](std::size_t at) { return static_cast<std::uint16_t>(program[at] | (program[at + 1] << 8)); };
    const std::size_t header = basicEnd + 2;
    return {word(header), word(header + 2), word(header + 4)};
}

namespace {

std::optional<TShowPicture> ShowOfFormat(std::span<const std::uint8_t> file, const std::string& extension,
                                         const std::string& cbmName)
{
    const std::uint16_t loadAddress = LoadAddressOf(file);
    switch (SaveWriterFor(extension, {})) {
    case TSaveWriter::Fli:
        // Some editors save a few bytes more than FLI-Designer; they load along.
        if (file.size() >= kFliFileSize && loadAddress == kFliLoad) return FliShow(cbmName, file.size());
        return std::nullopt;
    case TSaveWriter::Ifli:
        if (file.size() == kFunpainterFileSize && loadAddress == kFunpainterLoad && file[kFunpainterPackedFlag] == 0)
            return FunpainterShow(cbmName, file.size());
        return std::nullopt;
    case TSaveWriter::Mci:
        if (file.size() == kMciFileSize && loadAddress == kMciLoad) return MciShow(cbmName, file.size());
        return std::nullopt;
    default:
        break;
    }
    if (SaveWriterFor(extension, SaveableSettingsFormats()) != TSaveWriter::SettingsFormat) return std::nullopt;
    return BitmapShow(file, extension, cbmName);
}

}  // namespace

std::optional<TShowPicture> ShowPictureOf(std::span<const std::uint8_t> file, const std::string& extension,
                                          const std::string& cbmName)
{
    auto picture = ShowOfFormat(file, extension, cbmName);
    // A longer file than its layout needs must still load below the I/O area.
    if (picture && picture->loadAddress + picture->loadedLength > kIoStart) return std::nullopt;
    return picture;
}

std::vector<std::uint8_t> MakeSlideshowPrg(const std::vector<TShowPicture>& pictures, int delaySeconds)
{
    if (pictures.empty()) throw EVelkarError("the slideshow has no picture to show");
    if (pictures.size() > 255) throw EVelkarError("the slideshow shows at most 255 pictures");
    if (delaySeconds < 0 || delaySeconds > kMaxShowDelaySeconds)
        throw EVelkarError("the slideshow's delay is 0 to " + std::to_string(kMaxShowDelaySeconds) + " seconds");
    std::vector<std::uint8_t> program(prg::kSlideshow.begin(), prg::kSlideshow.end());
    PutWord(program, static_cast<std::uint16_t>(delaySeconds * kShowFramesPerSecond));
    program.push_back(static_cast<std::uint8_t>(pictures.size()));
    for (const TShowPicture& picture : pictures) PutEntry(program, picture);
    const std::uint32_t programEnd = kBasicStart + static_cast<std::uint32_t>(program.size()) - 2;
    for (const TShowPicture& picture : pictures) CheckPlan(picture, programEnd);
    return program;
}

}  // namespace velkar
