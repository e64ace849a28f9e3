#pragma once
// convert IN OUT.prg: the picture converted as for a C64 format, then written as a program that
// shows it on the machine.

#include "convert/SavePicture.h"

#include <string>

namespace velkar::cli {

bool IsPrgFileName(const std::filesystem::path& fileName);

// The format the program's picture is converted for, from --prg-of (with or without its dot, any
// case): a saveable settings format, all multicolour bitmaps. Raises EUsageError for another.
std::string PrgPictureExtension(const std::string& prgOf);

// Converts and encodes the document as the format of pictureExtension would be saved, then
// writes the viewer program with that picture to request.fileName (an existing file only with
// replaceExisting). Raises EVelkarError as saving does.
void SaveViewerProgram(TImageDocument& document, const TSaveRequest& request, const std::string& pictureExtension);

}  // namespace velkar::cli
