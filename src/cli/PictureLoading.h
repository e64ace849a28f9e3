#pragma once

#include "convert/TImageDocument.h"
#include "core/TGraphic.h"

#include <filesystem>
#include <memory>

namespace velkar::cli {

// Loads a picture through the registry as the browser opens it; raises EFileFailed naming the
// file, and warns on stderr when its content was not recognised or was cut short.
std::unique_ptr<TGraphic> LoadPicture(const std::filesystem::path& file);

// Opens the file into the document as a double click in the browser does (the last window it
// opens is the one taken); raises EFileFailed naming the file.
void OpenAsBrowser(const std::string& file, TImageDocument& document);

}  // namespace velkar::cli
