#include "core/LoadStatusText.h"

namespace velkar {
namespace {

// The format the picture was read as: the layout it was read as instead of its own, if any.
std::string ShownFormatName(const TGraphic& picture, const TPictureRegistry& registry)
{
    const TGraphic& shown = picture.ReadAs() != nullptr ? *picture.ReadAs() : picture;
    return registry.FormatName(shown.ClassName(), shown.FileExtension());
}

}  // namespace

std::optional<std::string> LoadStatusText(const TGraphic& picture, const TPictureRegistry& registry)
{
    switch (picture.LoadStatus()) {
    case TLoadStatus::Ok:
        return std::nullopt;
    case TLoadStatus::Unrecognised:
        return ShownFormatName(picture, registry) + ": content not recognised, shown black";
    case TLoadStatus::Truncated:
        return "file is truncated, partial picture kept";
    case TLoadStatus::SelfStartingProgram:
        return "self-starting C64 program, not a plain " + ShownFormatName(picture, registry) +
               " file; it may show noise";
    }
    return std::nullopt;
}

}  // namespace velkar
