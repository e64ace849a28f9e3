/*
 * Reads whole files, replaces files in one step and answers questions about paths. Reading and
 * writing report failures as EFileError with the path in the text, while the existence, identity
 * and stamp queries turn an error into false or nullopt. A write fills a temporary file, flushes
 * and closes it, and only then renames it over the target.
 */
#include "core/FileIo.h"

#include "core/EVelkarError.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <system_error>
#include <sys/stat.h>
#include <unistd.h>

namespace velkar {
namespace {

[[noreturn]] void ThrowFileError(const std::filesystem::path& path, const std::string& what)
{
    throw EFileError(path.string() + ": " + what);
}

std::string ErrnoText()
{
    return std::strerror(errno);
}

void WriteAll(int fd, std::span<const std::uint8_t> bytes, const std::filesystem::path& path)
{
    std::size_t done = 0;
    // write may take fewer bytes than asked: after 4096 of 10000, the next call starts at offset
    // 4096 with 5904 left. A call interrupted by a signal is simply repeated.
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0) {
            if (errno == EINTR) continue;
            ThrowFileError(path, "cannot write: " + ErrnoText());
        }
        done += static_cast<std::size_t>(written);
    }
}

}  // namespace

std::vector<std::uint8_t> ReadWholeFile(const std::filesystem::path& path, std::size_t maxSize)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) ThrowFileError(path, "cannot open file");
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    // tellg returns -1 on failure, which must be ruled out before the cast below would make it a
    // huge unsigned size.
    if (size < 0) ThrowFileError(path, "cannot read file");
    if (static_cast<std::uintmax_t>(size) > maxSize) ThrowFileError(path, "file too large");
    in.seekg(0, std::ios::beg);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    if (!bytes.empty() && !in.read(reinterpret_cast<char*>(bytes.data()), size))
        ThrowFileError(path, "cannot read file");
    return bytes;
}

void WriteFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes)
{
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    // Staying in the target's folder keeps the rename on one filesystem. mkstemp writes the chosen
    // name over the X characters, so pattern holds the real name afterwards.
    std::string pattern = (folder / ("." + path.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) ThrowFileError(path, "cannot create file: " + ErrnoText());
    const std::filesystem::path temporary = pattern;
    try {
        WriteAll(fd, bytes, path);
        struct stat existing {};
        // mkstemp creates the file for its owner only, so the mode is set explicitly, to 0644 when
        // there is no target yet.
        const mode_t mode = ::stat(path.c_str(), &existing) == 0 ? (existing.st_mode & 07777) : 0644;
        ::fchmod(fd, mode);
        // The data must be on disk before the rename, or a crash could leave the target's name on
        // incomplete content.
        if (::fsync(fd) != 0) ThrowFileError(path, "cannot write: " + ErrnoText());
    } catch (...) {
        ::close(fd);
        ::unlink(temporary.c_str());
        throw;
    }
    // Closing happens outside the try block, so a failure here cannot close the descriptor twice.
    if (::close(fd) != 0) {
        // Taken before unlink, which may change errno.
        const std::string reason = ErrnoText();
        ::unlink(temporary.c_str());
        ThrowFileError(path, "cannot write: " + reason);
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        const std::string reason = ErrnoText();
        ::unlink(temporary.c_str());
        ThrowFileError(path, "cannot replace file: " + reason);
    }
}

bool PathExists(const std::filesystem::path& path)
{
    std::error_code error;
    return std::filesystem::exists(path, error);
}

bool IsSameFile(const std::filesystem::path& a, const std::filesystem::path& b)
{
    std::error_code error;
    return std::filesystem::equivalent(a, b, error);
}

std::optional<TFileStamp> FileStampOf(const std::filesystem::path& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return std::nullopt;
    return TFileStamp{static_cast<std::uintmax_t>(info.st_size),
                      static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec};
}

}  // namespace velkar
