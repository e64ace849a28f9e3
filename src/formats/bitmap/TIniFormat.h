#pragma once

// A Format<n> section of velkar.ini: a simple C64 bitmap format described by keys alone. The
// numbers of a section are number-strings, converted strictly: a key that the active flags need
// and that is missing or malformed raises EConvertError. A key the flags do not enable keeps 0.

#include "core/TIniFile.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velkar {

// What the reader takes from a section.
struct TIniFormat {
    std::string name;
    bool loadAddressYes = false;  // the file starts with a 2-byte little-endian load address
    std::int32_t loadAddress = 0;  // 0 accepts any
    std::uint8_t headerLength = 0;  // bytes before the data; 0: two with a load address, else none
    bool fileLengthYes = false;
    std::int32_t fileLength = 0;
    // Further lengths real files of the format have (extra bytes at the end, or a few missing);
    // the reader accepts them beside FileLength, the writer always writes FileLength.
    std::vector<std::int32_t> otherFileLengths;

    bool packed = false;
    bool packByteFirst = false;  // a run is escape, count, value (else escape, value, count)
    bool packIf = false;          // the file is packed unless its marker byte says otherwise
    std::int32_t packByteNum = 0;  // 1-based file position of the marker
    std::uint8_t checkPackByte = 0;  // the marker value of an unpacked file
    bool ifPackByte = false;
    std::uint8_t packByte = 0;
    bool ifPackOffset = false;  // the escape byte is read from the file
    std::int32_t packOffset = 0;  // 1-based file position of the escape byte

    bool bitmap1Yes = false, bitmap2Yes = false;
    bool vram1Yes = false, vram2Yes = false;
    bool bram1Yes = false, bram2Yes = false;
    bool cramYes = false;
    std::int32_t bitmap1 = 0, bitmap2 = 0;
    std::int32_t vram1 = 0, vram2 = 0;
    std::int32_t bram1 = 0, bram2 = 0;
    std::int32_t cram = 0;
    bool oneByte = false;  // two bitmaps: one background colour for all lines
    bool oneCRam = false;  // one colour-RAM colour for the whole picture
    std::uint8_t fromLine = 0;  // first line whose background comes from the second table
    // The video-RAM byte of every cell of a single-bitmap picture without video RAM: hires set bits
    // show its high nibble, clear bits its low nibble. Unset: the background colour on black.
    std::optional<std::uint8_t> fixedVideo;

    std::int32_t pixelsX = 0;  // 160 means multicolour; 0 when no size key is set
    std::int32_t pixelsY = 0;
    bool pixelsOffsetYes = false;  // the shown size is read from two bytes of the file
    std::int32_t pixOffsetX = 0, pixOffsetY = 0;  // 1-based file positions

    bool operator==(const TIniFormat&) const = default;
};

// Whether two descriptions decode a file they both accept into the same picture: everything but
// the name and the load-address and length checks agrees.
bool SameLayout(const TIniFormat& a, const TIniFormat& b);

// What the writer takes from a section: where a multicolour picture's parts go, or a hires
// picture's.
struct TIniWriteFormat {
    bool loadAddressYes = true;
    std::uint8_t loadAddressLow = 0, loadAddressHigh = 0;
    std::uint8_t headerLength = 0;
    std::int32_t fileLength = 0;
    std::int32_t bitmap1 = 0, vram1 = 0, bram1 = 0, cram = 0;
    // A hires layout: the bitmap and, with videoYes, the video RAM; without it every cell shows
    // fixedVideo, as the reader takes it (set bits its high nibble, clear bits its low nibble).
    bool hires = false;
    bool videoYes = true;
    std::uint8_t fixedVideo = kDefaultHiresVideo;

    // What a hires section without video RAM or VRamValue shows: white where bits are clear.
    static constexpr std::uint8_t kDefaultHiresVideo = 0x01;
};

// The number n of the last Format<n> section whose FileExt equals fileExt (with its dot),
// ignoring letter case; several sections for one extension: the last one counts.
std::optional<int> FindIniFormatSection(const TIniFile& ini, std::string_view fileExt);

TIniFormat ReadIniFormat(const TIniFile& ini, int number);
// The written load address is SaveLoadAdress when the section has one (its LoadAdress may then be
// 0, accepting any address when reading), else LoadAdress. Raises EConvertError for a missing or
// malformed FileLength, Bitmap1, VRam1, BRam1 or CRam, or a written load address that is not of
// the form $HHLL. A hires section needs neither BRam1 nor CRam, and VRam1 only with VRam1Yes.
TIniWriteFormat ReadIniWriteFormat(const TIniFile& ini, int number);

// Whether the section describes a single hires bitmap, 320 pixels wide: the layout the hires
// writer fills. Raises EConvertError for a malformed PixelsX.
bool IsHiresIniFormat(const TIniFile& ini, int number);

std::string IniFormatSectionName(int number);

// Where the parts of a picture lie. The unpacked data start after the header: at file offset
// HeaderLength when that is set, else after the load address when there is one, else at 0. The
// position keys count from two bytes before that start for bitmaps, video and colour RAM, and
// differently again for the background byte; reader and writer share these rules.
constexpr std::int64_t DataStartOffset(bool loadAddressYes, std::uint8_t headerLength)
{
    return headerLength > 0 ? headerLength : (loadAddressYes ? 2 : 0);
}
// The first bitmap byte, and (single bitmap) the first video-RAM or colour-RAM byte.
constexpr std::int64_t CellDataPosition(std::int32_t key) { return std::int64_t{key} - 2; }
// The background byte of a single-bitmap picture: BRAm1 + 1 as a file offset in both cases when
// the header is the usual one.
constexpr std::int64_t SingleBackgroundPosition(std::int32_t key, bool loadAddressYes)
{
    return loadAddressYes ? std::int64_t{key} - 1 : std::int64_t{key} + 1;
}

}  // namespace velkar
