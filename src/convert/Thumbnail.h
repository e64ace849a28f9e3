#pragma once

#include "core/TBitmap32.h"
#include "core/TPictureRegistry.h"
#include "imaging/Geometry.h"

#include <filesystem>

namespace velkar {

constexpr int kDefaultThumbnailSize = 256;
// Larger than any thumbnail a file manager asks for (1024), small enough to bound the memory.
constexpr int kMaxThumbnailSize = 4096;

// The size of a width x height picture scaled so that its longest side is longestSide, its
// proportions kept (the shorter side rounded down, at least 1).
TSize ThumbnailSize(int width, int height, int longestSide);

// The picture in the file as the browser's thumbnails show it (the picture as its window shows
// it, scaled by nearest neighbour with its proportions kept), its longest side longestSide. Raises
// EVelkarError when the registry cannot load the file, or when it holds no picture its class
// recognises.
TBitmap32 MakeThumbnail(const std::filesystem::path& file, int longestSide,
                        const TPictureRegistry& registry = PictureRegistry());

}  // namespace velkar
