/*
 * Creates two temporary files from the same bytes and checks their paths, content and permissions
 * while the objects live, then that the first file is gone once its object has left the inner
 * block.
 */
#include "disk/TPrivateTempFile.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace velkar {
namespace {

TEST(TPrivateTempFile, HoldsTheBytesPrivatelyAndIsRemovedAfterwards)
{
    const std::vector<std::uint8_t> bytes{'G', 'E', 'O', 0, 0xFF};
    std::filesystem::path path;
    {
        const TPrivateTempFile first(bytes);
        const TPrivateTempFile second(bytes);
        path = first.Path();
        EXPECT_NE(first.Path(), second.Path());
        EXPECT_EQ(path.parent_path(), std::filesystem::temp_directory_path());
        EXPECT_EQ(path.extension(), ".geo");
        // The explicit length 5 keeps the expected string from ending at the zero byte.
        EXPECT_EQ(test::ReadTextFile(path), std::string("GEO\0\xFF", 5));
        struct stat status {};
        ASSERT_EQ(::stat(path.c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 0777, 0600u);
    }
    EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
}  // namespace velkar
