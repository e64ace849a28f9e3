#pragma once

// Some pictures keep part of their data in a second file of the same name beside them: a Dr. Halo
// picture its palette (.pal), a PETSCII Editor screen its colours (.col).

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

namespace velkar {

// The bytes of the file beside pictureFile with the extension lowerExtension (".pal"), tried in
// lower case, upper case and capitalised as the picture's own folder may spell it. Empty when the
// picture has no name, when no such file is there or readable, or when it is larger than maxSize.
std::vector<std::uint8_t> ReadCompanionFile(const std::filesystem::path& pictureFile, std::string_view lowerExtension,
                                            std::uintmax_t maxSize);

}  // namespace velkar
