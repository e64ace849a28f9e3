#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

namespace velkar {

// A file of the program's own in the system's temporary folder, readable only by the user, created
// under a fresh unique name (so it never replaces a file of the user's) and removed with the object.
// A GEOS document opened from a disk image is paged through such a copy of its stream.
class TPrivateTempFile {
public:
    // Raises EFileError when the file cannot be created or written.
    explicit TPrivateTempFile(std::span<const std::uint8_t> bytes);
    ~TPrivateTempFile();
    TPrivateTempFile(const TPrivateTempFile&) = delete;
    TPrivateTempFile& operator=(const TPrivateTempFile&) = delete;

    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

}  // namespace velkar
