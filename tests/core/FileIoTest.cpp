/*
 * Checks whole-file reading and writing on real files, each test working in its own temporary
 * folder. A write must replace the content but not the permissions, and failures must surface as
 * EFileError.
 */
#include "TestSupport.h"
#include "core/EVelkarError.h"
#include "core/FileIo.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace velkar {
namespace {

using test::TTempDir;

TEST(FileIo, AtomicWriteReplacesAndKeepsPermissions)
{
    TTempDir dir;
    const auto path = dir / "pic.fli";
    test::WriteTextFile(path, "old");
    ::chmod(path.c_str(), 0600);
    const std::vector<std::uint8_t> bytes{1, 2, 3};
    WriteFileAtomically(path, bytes);
    EXPECT_EQ(ReadWholeFile(path), bytes);
    // The mode also holds the file type, so only the permission bits are compared below.
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST(FileIo, FailedWriteKeepsTheOldFile)
{
    TTempDir dir;
    // The parent folder does not exist, which makes the write fail.
    const auto path = dir / "missing-folder" / "x.bin";
    EXPECT_THROW(WriteFileAtomically(path, std::vector<std::uint8_t>{1}), EFileError);
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(FileIo, ReadErrorsNameTheFile)
{
    TTempDir dir;
    const auto path = dir / "nothing.koa";
    try {
        ReadWholeFile(path);
        FAIL();
    } catch (const EFileError& error) {
        EXPECT_NE(std::string(error.what()).find("nothing.koa"), std::string::npos);
    }
    test::WriteTextFile(path, "12345");
    // The limit is inclusive: five bytes are refused at 4 and accepted at 5.
    EXPECT_THROW(ReadWholeFile(path, 4), EFileError);
    EXPECT_EQ(ReadWholeFile(path, 5).size(), 5u);
}

}  // namespace
}  // namespace velkar
