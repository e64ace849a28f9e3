/*
 * Writes a byte span to a newly created temporary file and deletes that file when the object is
 * destroyed. The constructor creates, fills and closes the file before it returns, so afterwards
 * only the path is held. A constructor that throws gets no destructor call, so its failure branch
 * removes the file itself.
 */
#include "disk/TPrivateTempFile.h"

#include "core/EVelkarError.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace velkar {
namespace {

bool WriteAll(int descriptor, std::span<const std::uint8_t> bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
        // A signal may interrupt the call before a byte is taken; the same span is then tried
        // again.
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
    return true;
}

}  // namespace

TPrivateTempFile::TPrivateTempFile(std::span<const std::uint8_t> bytes)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "velkar-geos-XXXXXX.geo").string();
    // mkstemps creates the file exclusively with mode 0600; the suffix keeps the GEOS extension.
    const int descriptor = ::mkstemps(pattern.data(), 4);
    if (descriptor < 0) throw EFileError("Cannot create a temporary file: " + std::string(std::strerror(errno)));
    m_path = pattern;
    const bool written = WriteAll(descriptor, bytes);
    // Closing can report a write error that write did not, so its result counts too.
    const bool closed = ::close(descriptor) == 0;
    if (!written || !closed) {
        std::error_code ignored;
        std::filesystem::remove(m_path, ignored);
        throw EFileError("Cannot write the temporary file " + m_path.string());
    }
}

TPrivateTempFile::~TPrivateTempFile()
{
    std::error_code ignored;
    std::filesystem::remove(m_path, ignored);
}

}  // namespace velkar
