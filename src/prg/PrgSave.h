#pragma once
// Saving as OUT.prg: the picture converted as for a C64 format, then written as a program that
// shows it on the machine.

#include "convert/SavePicture.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace velkar {

bool IsPrgFileName(const std::filesystem::path& fileName);

// The format a program's picture is converted for, given with or without its dot in any case, as
// ".ext": FLI, interlaced FLI (fp2), MCI or a saveable settings format (a multicolour or a hires
// bitmap); nothing for any other.
std::optional<std::string> ViewerPictureExtension(const std::string& format);

// What the save dialog offers for programs first: the picture converted as for Koala Painter.
constexpr const char* kViewerProgramFilter = "C64 program, Koala picture (*.prg)";
constexpr const char* kViewerProgramPictureExtension = ".kla";

// One kind of viewer program a user can choose: the save dialog's filter and the picture format
// the picture is converted for.
struct TViewerProgramChoice {
    const char* filter;
    const char* pictureExtension;
};

// Every kind of viewer program offered, the Koala one first.
std::span<const TViewerProgramChoice> ViewerProgramChoices();

// The viewer program for a picture file of that extension (as the format's writer saved it).
// Raises EVelkarError for an extension no viewer shows or a file too short for its format.
std::vector<std::uint8_t> ViewerProgramOf(std::span<const std::uint8_t> picture, const std::string& pictureExtension);

// Converts and encodes the document as the format of pictureExtension would be saved, then
// writes the viewer program with that picture to request.fileName (an existing file only with
// replaceExisting). Raises EVelkarError as saving does.
void SaveViewerProgram(TImageDocument& document, const TSaveRequest& request, const std::string& pictureExtension);

}  // namespace velkar
