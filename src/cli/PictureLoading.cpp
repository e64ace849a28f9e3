#include "cli/PictureLoading.h"

#include "cli/CliArgs.h"
#include "cli/Commands.h"
#include "core/TPictureRegistry.h"

namespace velkar::cli {

std::unique_ptr<TGraphic> LoadPicture(const std::filesystem::path& file)
{
    std::unique_ptr<TGraphic> picture;
    try {
        picture = PictureRegistry().LoadByName(file);
    } catch (const std::exception& error) {
        throw EFileFailed(file.string(), error.what());
    }
    switch (picture->LoadStatus()) {
    case TLoadStatus::Ok:
        break;
    case TLoadStatus::Unrecognised:
        ReportWarning(file.string(), "content not recognised as " + std::string(picture->ClassName()) + ", shown black");
        break;
    case TLoadStatus::Truncated:
        ReportWarning(file.string(), "file is truncated, partial picture kept");
        break;
    }
    return picture;
}

}  // namespace velkar::cli
