/*
 * Looks beside a picture for its second file, trying three spellings of the extension in turn and
 * returning the first that can be read within the size limit.
 */
#include "formats/CompanionFile.h"

#include "core/EVelkarError.h"
#include "core/FileIo.h"

#include <cctype>
#include <string>
#include <system_error>

namespace velkar {
namespace {

std::string Spelling(std::string_view lowerExtension, std::size_t upperCount)
{
    std::string spelling(lowerExtension);
    // Index 0 is the dot. For ".pal", upperCount 0, 4 and 1 give ".pal", ".PAL" and ".Pal".
    for (std::size_t i = 1; i < spelling.size() && i <= upperCount; ++i)
        spelling[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(spelling[i])));
    return spelling;
}

}  // namespace

std::vector<std::uint8_t> ReadCompanionFile(const std::filesystem::path& pictureFile, std::string_view lowerExtension,
                                            std::uintmax_t maxSize)
{
    if (pictureFile.empty()) return {};
    for (const std::size_t upperCount : {std::size_t{0}, lowerExtension.size(), std::size_t{1}}) {
        const std::filesystem::path candidate =
            std::filesystem::path(pictureFile).replace_extension(Spelling(lowerExtension, upperCount));
        std::error_code error;
        const auto size = std::filesystem::file_size(candidate, error);
        if (error || size > maxSize) continue;
        // A file that passes the size test can still fail to open or read; the next spelling is
        // then tried.
        try {
            return ReadWholeFile(candidate);
        } catch (const EFileError&) {
        }
    }
    return {};
}

}  // namespace velkar
