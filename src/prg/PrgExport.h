#pragma once
// Self-starting C64 programs that show a picture: a BASIC line "SYS nnnn" at $0801, the viewer's
// 6502 code (assembled at build time from asm/), then the picture's data as the viewer expects it.
// LOAD"*",8,1 (or LOAD"NAME",8) and RUN show the picture; a key returns to BASIC.

#include "formats/bitmap/TIniFormat.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace velkar::prg {

// The assembled viewers, each a program with its two-byte load address; the picture data goes
// straight after the last byte.
extern const std::span<const std::uint8_t> kKoalaViewer;
extern const std::span<const std::uint8_t> kHiresViewer;
extern const std::span<const std::uint8_t> kFliViewer;
extern const std::span<const std::uint8_t> kIfliViewer;
extern const std::span<const std::uint8_t> kMciViewer;

}  // namespace velkar::prg

namespace velkar {

// Where BASIC programs load and RUN starts.
constexpr std::uint16_t kBasicStart = 0x0801;

// A Koala Painter file: load address, 8000 bytes bitmap, 1000 video matrix, 1000 colour RAM, one
// background byte. Longer files (some are 10006 bytes) carry padding that is left out.
constexpr std::size_t kKoalaFileSize = 10003;

// The viewer program for a Koala Painter file. Raises EVelkarError for a file shorter than one.
std::vector<std::uint8_t> MakeKoalaViewerPrg(std::span<const std::uint8_t> koalaFile);

// An Art Studio hires file: load address, 8000 bytes bitmap, 1000 video matrix. Longer files
// (9003 and 9009 bytes) carry a border byte and padding that are left out.
constexpr std::size_t kArtStudioFileSize = 9002;

// The hires viewer program for an Art Studio hires file. Raises EVelkarError for a file shorter
// than one.
std::vector<std::uint8_t> MakeHiresViewerPrg(std::span<const std::uint8_t> artStudioFile);

// An FLI-Designer file: load address $3c00, colour RAM, 24 unused bytes, eight video matrices of
// 1024 bytes, the bitmap, 191 unused bytes up to $7ffe.
constexpr std::size_t kFliFileSize = 17409;

// The raster-timed viewer program for an FLI-Designer file. Raises EVelkarError for a file
// shorter than one.
std::vector<std::uint8_t> MakeFliViewerPrg(std::span<const std::uint8_t> fliFile);

// An unpacked Funpainter 2 file (what the interlaced FLI writer saves): load address $3ff0, name,
// packed flag 0, escape byte, then both FLI frames, the shared colour RAM and the backgrounds of
// every line.
constexpr std::size_t kFunpainterFileSize = 33694;

// Funpainter 2 file offsets.
constexpr std::size_t kFunpainterPackedFlag = 16;
constexpr std::size_t kFunpainterFirstFrame = 18;
constexpr std::size_t kFunpainterUpperBackgrounds = 16218;
constexpr std::size_t kFunpainterColourRam = 16402;
constexpr std::size_t kFunpainterSecondFrame = 17402;
constexpr std::size_t kFunpainterLowerBackgrounds = 33594;

// The interlaced FLI viewer program for an unpacked Funpainter 2 file. Raises EVelkarError for a
// shorter or a packed file.
std::vector<std::uint8_t> MakeIfliViewerPrg(std::span<const std::uint8_t> funpainterFile);

// An unpacked Multicolor-Interlace file: load address $9c00, frame 1's video matrix and the
// background, frame 1's bitmap, frame 2's bitmap and video matrix, the shared colour RAM.
constexpr std::size_t kMciFileSize = 19434;

// Multicolor-Interlace file offsets.
constexpr std::size_t kMciFirstScreen = 2;
constexpr std::size_t kMciBackground = 1002;
constexpr std::size_t kMciFirstBitmap = 1026;
constexpr std::size_t kMciSecondBitmap = 9218;
constexpr std::size_t kMciSecondScreen = 17410;
constexpr std::size_t kMciColourRam = 18434;


// The multicolour interlace viewer program for an unpacked Multicolor-Interlace file. Raises
// EVelkarError for a shorter file.
std::vector<std::uint8_t> MakeMciViewerPrg(std::span<const std::uint8_t> mciFile);

// The Koala Painter file of a picture that the settings formats' writer saved in the section
// described by format: bitmap, video matrix, colour RAM and background taken from where that
// writer put them (bytes past the file's end read as 0).
std::vector<std::uint8_t> KoalaFileOf(std::span<const std::uint8_t> file, const TIniWriteFormat& format);

// The Art Studio hires file of a picture that the settings formats' hires writer saved in the
// section described by format: the bitmap and the video matrix from where that writer put them, or
// the section's fixed video byte in every cell (bytes past the file's end read as 0).
std::vector<std::uint8_t> ArtStudioFileOf(std::span<const std::uint8_t> file, const TIniWriteFormat& format);

}  // namespace velkar
