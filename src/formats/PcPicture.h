#pragma once

#include "core/TBitmap32.h"

#include <cstdint>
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

// Raises "<FORMAT>: <fault>".
[[noreturn]] void ThrowPcFormatError(const char* format, const std::string& fault);

// Raises "picture too large: W x H" beyond the limits, "<FORMAT>: invalid size W x H" for an empty
// or negative size.
void CheckPcPictureSize(const char* format, std::int64_t width, std::int64_t height);

// As CheckPcPictureSize; then gives: W x H" beyond the limits, "<FORMAT>: invalid size W x H" for an empty
// or negative size; otherwise gives the picture that size (opaque black).
void AllocatePcPicture(TPcImage& image, const char* format, std::int64_t width, std::int64_t height);

}  // namespace velkar
