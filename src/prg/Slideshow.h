#pragma once
// The slideshow program of a disk image: a C64 program (asm/slideshow.asm) that loads the disk's
// pictures in turn through the KERNAL and shows each with the viewer code of its kind, followed
// by a table this side writes: what to load, and where each part of a picture goes once loaded.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace velkar::prg {
extern const std::span<const std::uint8_t> kSlideshow;
}  // namespace velkar::prg

namespace velkar {

// The viewer code that shows a picture, numbered as the program's table numbers them.
enum class TShowKind : std::uint8_t { MulticolourBitmap = 0, Fli = 1, InterlacedFli = 2, MulticolourInterlace = 3 };

// One block the program copies after the load: length bytes from source to target, upwards, with
// the processor port set to processorPort while it runs (the ROMs out, the I/O area too where the
// target lies beneath it).
struct TShowCopy {
    std::uint16_t source = 0;
    std::uint16_t target = 0;
    std::uint16_t length = 0;
    std::uint8_t processorPort = 0;

    bool operator==(const TShowCopy&) const = default;
};

// A picture of the show: its file's name on the disk, the viewer, where the KERNAL loads the file
// (without its two-byte load address), its length there, and the copies that follow.
struct TShowPicture {
    std::string cbmName;
    TShowKind kind = TShowKind::MulticolourBitmap;
    std::uint16_t loadAddress = 0;
    std::size_t loadedLength = 0;
    std::vector<TShowCopy> copies;
};

// Where the program keeps the picture's backgrounds: 200 bytes a line, and the one background of
// a bitmap picture.
struct TSlideshowAddresses {
    std::uint16_t lineBackgrounds = 0;
    std::uint16_t pictureBackground = 0;
    std::uint16_t table = 0;  // the program's end, where the table goes
};
TSlideshowAddresses SlideshowAddresses();

// How the show loads and shows a picture file, told by its format (the extension, with its dot,
// as the file is named), its load address and its length: an FLI-Designer picture, an unpacked
// Funpainter 2 picture, an unpacked Multicolor-Interlace picture, or a multicolour bitmap of a
// saveable settings format with its own load address. Nothing for any other file.
std::optional<TShowPicture> ShowPictureOf(std::span<const std::uint8_t> file, const std::string& extension,
                                          const std::string& cbmName);

// The frames of a PAL C64 in the given seconds, the program's delay; 0 waits for a key.
constexpr int kShowFramesPerSecond = 50;
constexpr int kMaxShowDelaySeconds = 1300;

// The program with its table. Raises EVelkarError when there is no picture, more than 255, or
// the table would reach the memory the pictures load into, and when a picture's copies would
// read what an earlier copy overwrote or reach the program.
std::vector<std::uint8_t> MakeSlideshowPrg(const std::vector<TShowPicture>& pictures, int delaySeconds);

}  // namespace velkar
