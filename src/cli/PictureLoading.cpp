/*
 * Loads picture files for the commands and turns an exception raised while loading or showing into
 * an EFileFailed carrying the file's name, while a doubtful load status only prints a warning and
 * the picture is still used.
 */
#include "cli/PictureLoading.h"

#include "cli/CliArgs.h"
#include "cli/Commands.h"
#include "cli/PictureOutput.h"
#include "convert/OpenPicture.h"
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
    WarnAboutLoadStatus(file.string(), *picture);
    return picture;
}

void OpenAsBrowser(const std::string& file, TImageDocument& document)
{
    // The routes depend on the extension alone. The empty check must come first, since back() on
    // an empty list is undefined.
    const auto routes = DispatchRoutes(std::filesystem::path(file).extension().string(), SettingsFormatExtensions());
    if (routes.empty()) throw EFileFailed(file, "no picture format opens this file");
    try {
        const auto picture = LoadForRoute(routes.back(), file);
        WarnAboutLoadStatus(file, *picture);
        ShowRoutedPicture(*picture, routes.back(), file, document);
    } catch (const std::exception& error) {
        throw EFileFailed(file, error.what());
    }
}

}  // namespace velkar::cli
