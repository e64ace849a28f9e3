#pragma once

// Selection files (.sel) of the batch conversion: the list of pictures, one full path per line,
// lines ended by CR LF, in list order.

#include <filesystem>
#include <string>
#include <vector>

namespace velkar {

// Reading accepts lines ended by LF alone and skips empty lines. Raises EFileError naming the file.
std::vector<std::string> LoadSelectionFile(const std::filesystem::path& fileName);

// Written atomically; raises EFileError naming the file. A path holding a line break cannot be
// written as one line and raises EVelkarError, writing nothing.
void SaveSelectionFile(const std::filesystem::path& fileName, const std::vector<std::string>& entries);

}  // namespace velkar
