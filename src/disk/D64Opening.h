#pragma once

#include "core/TGraphic.h"
#include "core/TPictureRegistry.h"
#include "disk/TCbmDirectory.h"
#include "disk/TPrivateTempFile.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

namespace velkar {

// What a picture window opened from a disk image is given besides its picture.
struct TD64WindowState {
    bool paletteMapped = true;
    int colourCount = 4;
    int pictureMode = 0;  // multicolour
    std::string caption;
    std::string fileName;
    std::string formatName;

    bool operator==(const TD64WindowState&) const = default;
};

// Which picture class shows an entry of a disk image, found in the registry by its extension.
struct TD64PictureChoice {
    std::string className;  // "TAmicaPic" or "TGeoPic"
    std::string extension;  // the registry extension of that class: "ami" or "geo"
};

// How a double click opens an entry: the class, the window's state, and whether the window pages
// through the document's scraps when its picture reports more than one.
struct TD64OpenPlan {
    TD64PictureChoice picture;
    TD64WindowState window;
    bool pagesScraps = false;
};

// Amica Paint pictures keep "[B]" in front of their name on disk, and load at $4000.
bool IsAmicaPaintEntry(const TCbmDirEntry& entry, std::span<const std::uint8_t> stream);

// The double click's decision for an entry and its extracted bytes: Amica Paint pictures, geoPaint
// pages, geoWrite documents and photo albums open; photo scraps and every other file open nothing.
std::optional<TD64OpenPlan> DecideD64Open(const TCbmDirEntry& entry, std::span<const std::uint8_t> stream);

// The selection preview's decision: the same pictures, photo scraps included.
std::optional<TD64PictureChoice> DecideD64Preview(const TCbmDirEntry& entry, std::span<const std::uint8_t> stream);

// A window pages through the scraps of a geoWrite document or album that holds more than one.
bool ScrapPagingApplies(const TD64OpenPlan& plan, int scrapCount);

// When paging applies, copies the stream into a private temporary file whose path becomes the
// window's file name (the window reloads its second GEOS picture from it on every page); the window
// keeps the returned file while it is open. Nothing is written, and nullptr returned, otherwise.
std::unique_ptr<TPrivateTempFile> PreparePagingFile(TD64OpenPlan& plan, int scrapCount,
                                                    std::span<const std::uint8_t> stream);

// Creates the chosen class through the registry and loads the stream into it (with the class's own
// extension, as a file of that format would be). Raises EVelkarError when no class is registered for the extension, or the registered one
// is not the chosen class; and whatever the load raises.
std::unique_ptr<TGraphic> LoadD64Picture(const TD64PictureChoice& choice, std::span<const std::uint8_t> stream,
                                         const TPictureRegistry& registry = PictureRegistry());

}  // namespace velkar
