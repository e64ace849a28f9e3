#pragma once

#include "core/TBitmap32.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace velkar {

// What every PC picture reader returns: the decoded picture, opaque, and whether the file ended
// before the last pixel (the pixels not reached stay opaque black).
struct TPcImage {
    TBitmap32 picture;
    bool truncated = false;
};

// Decoding limits: a header may claim any size, so nothing is allocated before it is checked.
constexpr int kMaxPcPictureSide = 16384;
constexpr std::int64_t kMaxPcPicturePixels = 100'000'000;

// The size a picture is wanted at, at least, in both directions.
struct TPcMinimumSize {
    int width = 0;
    int height = 0;
};

// While it lives, the PC readers on this thread may decode a picture at a reduced size, down to
// minimum in both directions, where their format does that cheaply (JPEG's DCT scaling): for
// pictures that are scaled down to about that size anyway (fitted to a C64 screen, made a
// thumbnail), a photo of many megapixels then costs a fraction of its time and memory. Pictures
// no larger than minimum are decoded whole. Scopes nest; the innermost holds.
class TReducedPcDecoding {
public:
    explicit TReducedPcDecoding(TPcMinimumSize minimum);
    ~TReducedPcDecoding();
    TReducedPcDecoding(const TReducedPcDecoding&) = delete;
    TReducedPcDecoding& operator=(const TReducedPcDecoding&) = delete;

private:
    std::optional<TPcMinimumSize> m_previous;
};

// The minimum of this thread's innermost TReducedPcDecoding; nothing: pictures are decoded whole.
std::optional<TPcMinimumSize> ReducedPcDecoding();

// Raises "<FORMAT>: <fault>".
[[noreturn]] void ThrowPcFormatError(const char* format, const std::string& fault);

// Raises "picture too large: W x H" beyond the limits, "<FORMAT>: invalid size W x H" for an empty
// or negative size.
void CheckPcPictureSize(const char* format, std::int64_t width, std::int64_t height);

// The most pixels one byte of a file can stand for in a reader's densest coding, with room to spare:
// a header's size claim is held to it before anything is allocated, so that a few bytes cannot ask
// for hundreds of megabytes of black picture.
enum class TPcCoding : std::int64_t {
    Raw = 8,                  // one bit a pixel
    RunLength = 1024,         // a two-byte run of up to 128 bytes of one-bit pixels
    LineCodes = 16384,        // run-length codes that also end a line or skip rows in two bytes
    Lzw = 16384,              // a 12-bit code stands for up to 4096 pixels; a GIF screen may lie around its frame
    Deflate = 16384,          // 1032 bytes out of one, eight one-bit pixels a byte
    Unbounded = 1'000'000'000 // fax and progressive JPEG codings: a few bits may cover whole rows or blocks
};

// Pictures of up to this many pixels are allocated whatever the file's length: small truncated
// files keep their black remainder.
constexpr std::int64_t kPcPixelsAlwaysAllowed = 1'000'000;

// As CheckPcPictureSize; then raises "<FORMAT>: file too short for W x H" when a file of fileBytes
// bytes in the coding could not describe that many pixels; otherwise gives the picture that size
// (opaque black).
void AllocatePcPicture(TPcImage& image, const char* format, std::int64_t width, std::int64_t height,
                       std::size_t fileBytes, TPcCoding coding);

}  // namespace velkar
