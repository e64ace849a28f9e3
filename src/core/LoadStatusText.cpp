/*
 * Turns a picture's load status into the message for the user, naming the picture's class where
 * the wording needs it.
 */
#include "core/LoadStatusText.h"

namespace velkar {

std::optional<std::string> LoadStatusText(const TGraphic& picture)
{
    const std::string className = picture.ClassName();
    switch (picture.LoadStatus()) {
    case TLoadStatus::Ok:
        return std::nullopt;
    case TLoadStatus::Unrecognised:
        return "content not recognised as " + className + ", shown black";
    case TLoadStatus::Truncated:
        return "file is truncated, partial picture kept";
    case TLoadStatus::SelfStartingProgram:
        return "self-starting C64 program, not a plain " + className + " file; it may show noise";
    }
    // With no default label, the compiler can warn about an unhandled status; a value outside the
    // cases ends here.
    return std::nullopt;
}

}  // namespace velkar
