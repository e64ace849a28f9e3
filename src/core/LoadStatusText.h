#pragma once

#include "core/TGraphic.h"

#include <optional>
#include <string>

namespace velkar {

// What the picture's last load found beyond a plain success, in the words the user is shown
// ("content not recognised as TFliPic, shown black"); nothing for a file read as its format
// expects.
std::optional<std::string> LoadStatusText(const TGraphic& picture);

}  // namespace velkar
