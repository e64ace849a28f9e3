#pragma once

#include "core/TGraphic.h"

#include <filesystem>
#include <memory>

namespace velkar::cli {

// Loads a picture through the registry as the browser opens it; raises EFileFailed naming the
// file, and warns on stderr when its content was not recognised or was cut short.
std::unique_ptr<TGraphic> LoadPicture(const std::filesystem::path& file);

}  // namespace velkar::cli
