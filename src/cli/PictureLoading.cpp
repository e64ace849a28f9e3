/*
 * Loads pictures for the commands through the registry, so that a failed load raises an error
 * naming its file.
 */
#include "cli/PictureLoading.h"

#include "cli/CliArgs.h"
#include "cli/Commands.h"
#include "cli/PictureOutput.h"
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
    // A doubtful load status gives a warning only; the picture is still returned.
    WarnAboutLoadStatus(file.string(), *picture);
    return picture;
}

}  // namespace velkar::cli
