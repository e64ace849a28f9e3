#pragma once

#include "core/TGraphic.h"
#include "core/TPictureRegistry.h"

#include <optional>
#include <string>

namespace velkar {

// What the picture's last load found beyond a plain success, in the words the user is shown, the
// format named as the registry describes it ("FLI-Designer (fbi) (.fli): content not recognised,
// shown black"); nothing for a file read as its format expects.
std::optional<std::string> LoadStatusText(const TGraphic& picture, const TPictureRegistry& registry = PictureRegistry());

}  // namespace velkar
