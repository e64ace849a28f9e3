#include "disk/D64Thumbnail.h"

#include "core/EVelkarError.h"
#include "core/NumberText.h"
#include "core/SettingsLocation.h"
#include "core/TIniFile.h"
#include "disk/CbmNameText.h"
#include "formats/sprites/TPetsciiPic.h"

#include <algorithm>

namespace velkar {
namespace {

constexpr int kColumns = 40;
constexpr int kRows = 25;
constexpr std::uint8_t kLightBlue = 14;
constexpr std::uint8_t kBlue = 6;
constexpr std::uint8_t kReverse = 0x80;
constexpr std::uint8_t kShiftedSpace = 0xA0;
// The columns of a listing line: the quoted name starts after the block count, the type after
// the name's field of 16.
constexpr std::size_t kNameColumn = 5;
constexpr std::size_t kTypeColumn = kNameColumn + 18 + 1;
constexpr int kLinesOverPicture = 3;

// The screen code of a PETSCII byte as the screen editor prints it inside quotes, where the
// control codes show as reversed characters.
std::uint8_t ScreenCode(std::uint8_t petscii)
{
    if (petscii < 0x20) return static_cast<std::uint8_t>(petscii | kReverse);
    if (petscii < 0x40) return petscii;
    if (petscii < 0x60) return static_cast<std::uint8_t>(petscii - 0x40);
    if (petscii < 0x80) return static_cast<std::uint8_t>(petscii - 0x20);
    if (petscii < 0xA0) return static_cast<std::uint8_t>(petscii + 0x40);
    if (petscii < 0xC0) return static_cast<std::uint8_t>(petscii - 0x40);
    if (petscii < 0xE0) return static_cast<std::uint8_t>(petscii - 0x80);
    if (petscii < 0xFF) return static_cast<std::uint8_t>(petscii - 0x80);
    return 0x5E;
}

std::string ScreenCodes(std::string_view petscii)
{
    std::string codes;
    for (const char c : petscii) codes += static_cast<char>(ScreenCode(static_cast<std::uint8_t>(c)));
    return codes;
}

void PadTo(std::string& line, std::size_t column)
{
    if (line.size() < column) line.append(column - line.size(), ' ');
}

std::string HeaderLine(const TCbmDirectory& directory)
{
    // The disk ID and DOS type are five bytes with a shifted space between them.
    std::string header = "\"" + directory.diskName.substr(0, 16) + "\" " + directory.diskId.substr(0, 5);
    std::string line = "0 ";
    for (const char code : ScreenCodes(header)) line += static_cast<char>(static_cast<std::uint8_t>(code) | kReverse);
    return line;
}

std::string FileLine(const TCbmDirEntry& entry)
{
    std::string line = ScreenCodes(std::to_string(entry.blocks));
    PadTo(line, kNameColumn - 1);
    line += ' ';
    const std::string name = entry.caption.substr(0, entry.caption.find(static_cast<char>(kShiftedSpace)));
    line += ScreenCodes("\"" + name + "\"");
    PadTo(line, kTypeColumn);
    const std::string type = entry.typeText.substr(entry.typeText.find_first_not_of('>'));
    line += ScreenCodes(type + (entry.locked ? "<" : ""));
    return line;
}

// A PETSCII Editor screen of the lines (2026 bytes: load address, codes, background, colours), the
// rows below the lines blank.
std::vector<std::uint8_t> TextScreenFile(const std::vector<std::string>& lines, int rows)
{
    std::vector<std::uint8_t> file(2026, 0);
    file[1] = 0x04;
    std::fill_n(file.begin() + 2, kColumns * kRows, ' ');
    std::fill_n(file.begin() + 1026, kColumns * kRows, kLightBlue);
    file[1003] = kBlue;
    for (int row = 0; row < std::min<int>(rows, static_cast<int>(lines.size())); ++row) {
        const std::string& line = lines[static_cast<std::size_t>(row)];
        std::copy_n(line.begin(), std::min<std::size_t>(line.size(), kColumns), file.begin() + 2 + row * kColumns);
    }
    return file;
}

TBitmap32 DrawnScreen(const std::vector<std::string>& lines, int rows)
{
    TPetsciiPic screen;
    screen.LoadNamedStream("listing.pet", TextScreenFile(lines, rows));
    return screen.Picture();
}

// The first file that reads as a C64 picture of the format its name's extension names.
std::optional<TBitmap32> FirstPicture(const TD64Image& image, const TCbmDirectory& directory,
                                      const TPictureRegistry& registry)
{
    for (const TCbmDirEntry& entry : directory.entries) {
        const std::string_view name = UnpaddedCbmName(entry.caption);
        const std::size_t dot = name.rfind('.');
        if (dot == std::string_view::npos || dot + 1 == name.size()) continue;
        const TPictureFormat* format = registry.FindExtension(ToLowerAscii(std::string(name.substr(dot + 1))));
        if (format == nullptr) continue;
        try {
            auto picture = format->create();
            picture->LoadNamedStream("disk-entry." + format->extension, ExtractEntry(image, entry));
            if (picture->LoadStatus() != TLoadStatus::Unrecognised && !picture->Picture().Empty())
                return picture->Picture();
        } catch (const EVelkarError&) {
            // A file that does not read as its name says is no picture; the next may be.
        }
    }
    return std::nullopt;
}

// The top rows of text over the top of picture.
void DrawOver(TBitmap32& picture, const TBitmap32& text, int rows)
{
    const int width = std::min(picture.Width(), text.Width());
    const int height = std::min({picture.Height(), text.Height(), rows});
    for (int y = 0; y < height; ++y) std::copy_n(text.ScanLine(y), width, picture.ScanLine(y));
}

}  // namespace

std::vector<std::string> D64ListingLines(const TCbmDirectory& directory, int freeBlocks)
{
    std::vector<std::string> lines{HeaderLine(directory)};
    for (const TCbmDirEntry& entry : directory.entries) lines.push_back(FileLine(entry));
    lines.push_back(ScreenCodes(std::to_string(freeBlocks) + " BLOCKS FREE."));
    return lines;
}

TD64ThumbnailKind ChosenD64ThumbnailKind()
{
    const TIniFile ini(SettingsFilePath());
    return ini.ReadInteger("Thumbnails", "D64Picture", 1) == 0 ? TD64ThumbnailKind::Listing
                                                               : TD64ThumbnailKind::FirstPicture;
}

TBitmap32 D64ThumbnailPicture(const TD64Image& image, TD64ThumbnailKind kind, const TPictureRegistry& registry)
{
    if (!image.Recognised()) throw EVelkarError(NotD64ImageText());
    const TCbmDirectory directory = ReadDirectory(image);
    std::vector<std::string> lines = D64ListingLines(directory, BamFreeBlocks(image));
    if (kind == TD64ThumbnailKind::FirstPicture) {
        if (auto picture = FirstPicture(image, directory, registry)) {
            DrawOver(*picture, DrawnScreen(lines, kLinesOverPicture), kLinesOverPicture * 8);
            return *picture;
        }
    }
    lines.push_back(ScreenCodes("READY."));
    return DrawnScreen(lines, kRows);
}

}  // namespace velkar
