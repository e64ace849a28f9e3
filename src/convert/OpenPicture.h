#pragma once

#include "convert/TImageDocument.h"
#include "core/TGraphic.h"

#include <filesystem>
#include <string>

namespace velkar {

// How a picture window shows a loaded picture of a class: whether its index map holds C64 colour
// indices drawn through the palette, its colour count and mode, and the format name it shows.
struct TOpenState {
    bool hasIndexMap = true;    // false: the rendered picture is taken as it is (PC pictures, EPS)
    bool mixedColours = false;  // the index map holds mixed-colour indices
    bool paletteMapped = true;
    int colourCount = 16;
    TPictureMode mode = TPictureMode::Multicolour;
    std::string formatName;
};

// The state for a loaded picture of the given class, opened from a file with this extension (with
// its dot, any case).
TOpenState OpenStateFor(const TGraphic& picture, const std::string& extension);

// Fills a document with a loaded picture as a picture window opens it: the index map drawn
// through the document's colours (or the picture taken as it is), the state of OpenStateFor, the
// file name and the source size.
void ShowLoadedPicture(const TGraphic& picture, const std::filesystem::path& fileName, TImageDocument& document);

// Loads a file through the picture registry and shows it in the document. Raises EVelkarError
// (unknown extension, unreadable file, a D64 image, which is a disk and not a picture).
void OpenPictureFile(const std::filesystem::path& fileName, TImageDocument& document);

}  // namespace velkar
