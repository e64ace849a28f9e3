#pragma once
// Disk images in the file manager: the directory as the C64 lists it (LOAD"$",8 and LIST) on the
// C64's own screen, or the disk's first picture with the listing's first lines over it.

#include "core/TBitmap32.h"
#include "core/TPictureRegistry.h"
#include "disk/TCbmDirectory.h"
#include "disk/TD64Image.h"

#include <string>
#include <vector>

namespace velkar {

// The lines LIST shows for a directory, in screen codes of the upper-case set: the header line
// ("0", then the quoted disk name, the ID and the DOS type, reversed), a line per file (its blocks,
// the quoted name, the type, "<" for a locked file), then "664 BLOCKS FREE." with the image's count.
std::vector<std::string> D64ListingLines(const TCbmDirectory& directory, int freeBlocks);

enum class TD64ThumbnailKind { Listing, FirstPicture };

// The settings' choice: Thumbnails/D64Picture, 1 (the default) for the first picture where the
// disk holds one.
TD64ThumbnailKind ChosenD64ThumbnailKind();

// The screen of a 40 x 25 C64 with the listing from its first row, then BASIC's "READY.", light
// blue on blue; or, for FirstPicture and a disk holding a picture (a file whose name ends in the
// extension of a C64 picture format that reads it), that picture with the listing's first three
// lines over its top. Raises EVelkarError for an image that is not recognised.
TBitmap32 D64ThumbnailPicture(const TD64Image& image, TD64ThumbnailKind kind,
                              const TPictureRegistry& registry = PictureRegistry());

}  // namespace velkar
