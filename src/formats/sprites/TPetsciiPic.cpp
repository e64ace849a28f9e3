/*
 * Brings several kinds of text screen into one form, a TTextScreen, and has DrawTextScreen draw
 * it. DecodeStream goes by the extension, then by exact file length and, for one kind, a
 * signature; if nothing fits, the optional stays empty and the file is shown as unrecognised. The
 * screen refers to the bytes through spans, so the buffers behind them must outlive the drawing.
 */
#include "formats/sprites/TPetsciiPic.h"

#include "core/EVelkarError.h"
#include "core/TByteReader.h"
#include "core/TPictureRegistry.h"
#include "formats/CharacterRom.h"
#include "formats/CompanionFile.h"

#include <optional>
#include <vector>

namespace velkar {
namespace {

constexpr int kScreenColumns = 40;
constexpr int kScreenRows = 25;
constexpr std::size_t kScreenCells = 1000;
constexpr std::uint8_t kBlack = 0;

constexpr std::size_t kPetSize = 2026;
constexpr std::size_t kPet2Size = 4105;
constexpr std::size_t kPetDrawSize = 2029;
constexpr std::size_t kSmallBotSize = 70;
constexpr std::size_t kLargeBotSize = 384;
constexpr std::size_t kScrSize = 1002;

// Takes 1000 bytes at both offsets without checking them, so callers must have tested the file's
// length first.
TTextScreen FullScreen(std::span<const std::uint8_t> file, std::size_t codes, std::size_t colours,
                       std::uint8_t background)
{
    return {kScreenColumns, kScreenRows, file.subspan(codes, kScreenCells), file.subspan(colours, kScreenCells),
            background, CharacterSetRom(TCharacterSet::UpperCaseGraphics)};
}

bool IsPet2(std::span<const std::uint8_t> file)
{
    // The length comes first, so the four bytes are known to exist when they are read.
    return file.size() == kPet2Size && file[0] == 0xD0 && file[1] == 0xC5 && file[2] == 0xD4 && file[3] == '2';
}

std::optional<TTextScreen> PetScreen(std::span<const std::uint8_t> file)
{
    // The colours fill the file exactly to its end: 1026 + 1000 = 2026.
    if (file.size() == kPetSize) return FullScreen(file, 2, 1026, file[1003]);
    if (!IsPet2(file)) return std::nullopt;
    TTextScreen screen = FullScreen(file, 55, 1055, file[2056]);
    // Replaces the ROM set that FullScreen put in.
    screen.charset = file.subspan(2057, kCharacterSetSize);
    return screen;
}

std::optional<TTextScreen> BotScreen(std::span<const std::uint8_t> file)
{
    // Colours come first and codes second, one byte each per cell: 5 x 7 gives 35 + 35 = 70 bytes,
    // 12 x 16 gives 192 + 192 = 384.
    const auto screen = [&](int columns, int rows) {
        const std::size_t cells = std::size_t(columns * rows);
        return TTextScreen{columns, rows, file.subspan(cells, cells), file.first(cells), kBlack,
                           CharacterSetRom(TCharacterSet::UpperCaseGraphics)};
    };
    if (file.size() == kSmallBotSize) return screen(5, 7);
    if (file.size() == kLargeBotSize) return screen(12, 16);
    return std::nullopt;
}

}  // namespace

void TPetsciiPic::DecodeStream(std::span<const std::uint8_t> bytes)
{
    m_items = {};
    const std::string& extension = FileExtension();
    // Declared out here because the screen's colour span points into it until DrawTextScreen is
    // done.
    std::vector<std::uint8_t> colourFile;
    std::optional<TTextScreen> screen;
    if (extension == ".pet") screen = PetScreen(bytes);
    if (extension == ".pdr" && bytes.size() == kPetDrawSize) screen = FullScreen(bytes, 5, 1029, bytes[3]);
    if (extension == ".pbot") screen = BotScreen(bytes);
    if (extension == ".scr" && bytes.size() == kScrSize) {
        colourFile = ReadCompanionFile(FileName(), ".col", kScrSize);
        // A companion of the wrong length ends here too, with the same message. This raises an
        // error instead of showing the file as unrecognised, since the screen file itself did
        // match.
        if (colourFile.size() != kScrSize)
            throw EVelkarError("no colour file " + FileName().stem().string() + ".col beside it");
        screen = TTextScreen{kScreenColumns, kScreenRows, bytes.subspan(2), std::span(colourFile).subspan(2), kBlack,
                             CharacterSetRom(TCharacterSet::UpperCaseGraphics)};
    }
    if (!screen) {
        ShowUnrecognised();
        return;
    }
    m_items = DrawTextScreen(m_indexMap, *screen);
    ShowIndexMap();
}

void RegisterPetsciiPic(TPictureRegistry& registry)
{
    registry.Register<TPetsciiPic>("pet", "PETSCII Editor");
    registry.Register<TPetsciiPic>("pdr", "PetDraw64");
    registry.Register<TPetsciiPic>("pbot", "PETSCII BOT");
    registry.Register<TPetsciiPic>("scr", "PETSCII Editor Screen");
}

}  // namespace velkar
