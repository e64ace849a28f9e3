#pragma once

#include "convert/TImageDocument.h"
#include "core/TGraphic.h"
#include "core/TPictureRegistry.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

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
// its dot, any case). This is the one table of window state per class.
TOpenState OpenStateFor(const TGraphic& picture, const std::string& extension);

// The layout the last load read the file as when that is not the one its extension names: a
// misnamed settings-defined picture read by another section ("Advanced Art Studio (.ocp)"), a file
// its class rejected read as the built-in layout its length identifies ("FLI-Designer (.fli)"), a
// True Paint program saved as .mci ("True Paint (self-starting program)"). Empty when the file is what
// its extension says. The status bar and velkar-cli info name it.
std::string ReadAsLayout(const TGraphic& picture);

// --- the browser's open dispatch ---

// Who a picture window belongs to: the frame keeps it open, a browser closes it with itself.
enum class TWindowOwner { Frame, Browser };

enum class TLoadRoute {
    Direct,           // an object of the row's class loads the file itself
    Registry,         // the registry loads the file, and it must yield the row's class
    RegistryPicture,  // the registry loads the file with any class; its rendered picture is shown
};

// One row of the dispatch table that a file's extension matched.
struct TOpenRoute {
    std::string className;  // empty for RegistryPicture: any class
    TLoadRoute load = TLoadRoute::Registry;
    TWindowOwner owner = TWindowOwner::Browser;
    // The settings-defined formats are named by their FileExt as the settings file writes it.
    std::optional<std::string> formatName;
    // BFLI pictures are two screens above each other: the window's map is 320 x 400.
    bool tallIndexMap = false;
    // GEOS documents: the window keeps a second picture to page through an album's entries.
    bool stepsScraps = false;

    bool operator==(const TOpenRoute&) const = default;
};

constexpr int kBfliMapWidth = 320;
constexpr int kBfliMapHeight = 400;

// The rows a file's extension (with its dot) matches, in the table's order. Rows marked exact
// compare the listed spellings case-sensitively (".geo" and ".GEO" open, ".Geo" does not); the
// others compare the lower-cased extension. The settings-defined formats (their FileExt values in
// order, compared without regard to case) add one row for the last matching entry.
std::vector<TOpenRoute> DispatchRoutes(const std::string& extension, const std::vector<std::string>& settingsExtensions);

// The FileExt values of the settings file's Format<n> sections, in order.
std::vector<std::string> SettingsFormatExtensions();

// Loads the file as the row says. Raises EVelkarError when the row's class is not registered
// ("direct"), when the registry yields another class than the row's ("Invalid class typecast"),
// and whatever the load raises.
std::unique_ptr<TGraphic> LoadForRoute(const TOpenRoute& route, const std::filesystem::path& fileName,
                                       const TPictureRegistry& registry = PictureRegistry());

// Fills a document with a loaded picture as a picture window opens it: the index map drawn
// through the document's colours (or the picture taken as it is), the window state of the class
// (with the row's format name and map size), the file name and the source size.
void ShowRoutedPicture(const TGraphic& picture, const TOpenRoute& route, const std::filesystem::path& fileName,
                       TImageDocument& document);

// The same for a picture that no dispatch row chose (a file inside a disk image).
void ShowLoadedPicture(const TGraphic& picture, const std::filesystem::path& fileName, TImageDocument& document);

// The entries a picture's last load found (a GEOS album or geoWrite document); 0 for every picture
// that holds no entries.
int ScrapCountOf(const TGraphic& picture);

// After loading a GEOS document of the "stepping" row: whether the window pages through its
// entries (an album or geoWrite document with more than one); false for a geoPaint page, a photo
// scrap, and every picture that holds no entries.
bool ScrapSteppingApplies(const TGraphic& picture);

// What a GEOS album or geoWrite document without a single picture shows in place of one, in words
// ("geoWrite document without pictures, nothing to show"); nothing for every other picture.
std::optional<std::string> NoScrapsText(const TGraphic& picture);

// The window's second picture for paging, not loaded yet: a new object of the picture's class with
// its kind set, showing entry 1 on its loads until the window steps it on. nullptr when stepping
// does not apply.
std::unique_ptr<TGraphic> MakeScrapPager(const TGraphic& picture);

}  // namespace velkar
