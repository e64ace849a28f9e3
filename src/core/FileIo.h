#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

namespace velkar {

// No picture, disk image or settings file the program handles comes near this; a bigger file is
// refused rather than read into memory.
constexpr std::size_t kMaxReadFileSize = 256u * 1024u * 1024u;

// Reads a whole file; raises EFileError naming the file when it cannot be opened or read, or is
// larger than maxSize.
std::vector<std::uint8_t> ReadWholeFile(const std::filesystem::path& path,
                                        std::size_t maxSize = kMaxReadFileSize);

// Writes bytes to a temporary file in the target's folder and renames it over the target, so a
// failure never leaves a half-written file and never destroys the old one. An existing target keeps
// its permission bits. Raises EFileError naming the file.
void WriteFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

// Whether a file (or folder) of that name exists; false when it cannot be told.
bool PathExists(const std::filesystem::path& path);

// Whether both names lead to the same existing file; false when either is missing.
bool IsSameFile(const std::filesystem::path& a, const std::filesystem::path& b);

// A file's size and modification time: a file whose stamp is unchanged is taken to be unchanged.
struct TFileStamp {
    std::uintmax_t size = 0;
    std::int64_t mtimeNs = 0;
    bool operator==(const TFileStamp&) const = default;
};

// The stamp of a file; nullopt when it is missing or cannot be read.
std::optional<TFileStamp> FileStampOf(const std::filesystem::path& path);

}  // namespace velkar
