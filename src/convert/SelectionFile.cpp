/*
 * Turns a list of picture paths into the bytes of a text file and back, each in one pass over
 * memory.
 */
#include "convert/SelectionFile.h"

#include "core/EVelkarError.h"
#include "core/FileIo.h"

namespace velkar {

std::vector<std::string> LoadSelectionFile(const std::filesystem::path& fileName)
{
    const std::vector<std::uint8_t> bytes = ReadWholeFile(fileName);
    std::vector<std::string> entries;
    std::string line;
    const auto endLine = [&] {
        // Drops one CR at most, and only right before the line's end; a CR elsewhere stays in the
        // path.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) entries.push_back(line);
        line.clear();
    };
    for (const std::uint8_t byte : bytes) {
        if (byte == '\n')
            endLine();
        else
            line.push_back(static_cast<char>(byte));
    }
    // A last line without LF is still pending here; after a final LF the line is empty and nothing
    // is added.
    endLine();
    return entries;
}

void SaveSelectionFile(const std::filesystem::path& fileName, const std::vector<std::string>& entries)
{
    std::vector<std::uint8_t> bytes;
    for (const std::string& entry : entries) {
        if (entry.find_first_of("\r\n") != std::string::npos)
            throw EVelkarError("A path with a line break cannot be stored in a selection: " + entry);
        bytes.insert(bytes.end(), entry.begin(), entry.end());
        bytes.push_back('\r');
        bytes.push_back('\n');
    }
    WriteFileAtomically(fileName, bytes);
}

}  // namespace velkar
