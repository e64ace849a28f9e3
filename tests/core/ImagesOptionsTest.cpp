#include "TestSupport.h"
#include "core/ImagesOptions.h"
#include "core/TIniFile.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

namespace velkar {
namespace {

using test::TScopedSettingsFile;
using test::WriteTextFile;

TEST(ImagesOptions, ReadFromTheSettingsFile)
{
    const TScopedSettingsFile settings("[Images]\nMove1=0\nFLIBug=2\n");
    const TImagesOptions options = LoadImagesOptions();
    EXPECT_FALSE(options.move1);
    EXPECT_EQ(options.fliBug, 2);
}

// The options are kept between picture objects: each change of the file must still be seen by the
// next object made.
TEST(ImagesOptions, AChangedFileIsReadAgain)
{
    const TScopedSettingsFile settings("[Images]\nMove1=0\nFLIBug=2\n");
    ASSERT_FALSE(LoadImagesOptions().move1);

    WriteTextFile(settings.Path(), "[Images]\nMove1=1\nFLIBug=0\n; longer\n");
    EXPECT_TRUE(LoadImagesOptions().move1);
    EXPECT_EQ(LoadImagesOptions().fliBug, 0);

    // The same size, told apart by its modification time alone.
    WriteTextFile(settings.Path(), "[Images]\nMove1=0\nFLIBug=0\n; longer\n");
    std::filesystem::last_write_time(settings.Path(),
                                     std::filesystem::last_write_time(settings.Path()) + std::chrono::seconds(5));
    EXPECT_FALSE(LoadImagesOptions().move1);

    std::filesystem::remove(settings.Path());
    const TImagesOptions defaults = LoadImagesOptions();
    EXPECT_TRUE(defaults.move1);
    EXPECT_EQ(defaults.fliBug, 1);
}

// The program's own write can leave size and time as they were (within one tick of the clock).
TEST(ImagesOptions, TheProgramsOwnWriteIsSeenAtOnce)
{
    const TScopedSettingsFile settings("[Images]\nMove1=1\nFLIBug=2\n");
    ASSERT_EQ(LoadImagesOptions().fliBug, 2);
    const auto unchangedTime = std::filesystem::last_write_time(settings.Path());
    for (const int fliBug : {3, 2, 0}) {
        TIniFile ini(settings.Path());
        ini.WriteInteger("Images", "FLIBug", fliBug);
        ini.UpdateFile();
        std::filesystem::last_write_time(settings.Path(), unchangedTime);
        EXPECT_EQ(LoadImagesOptions().fliBug, fliBug);
    }
}

TEST(ImagesOptions, AnotherSettingsFileIsItsOwnSource)
{
    const TScopedSettingsFile first("[Images]\nFLIBug=2\n");
    ASSERT_EQ(LoadImagesOptions().fliBug, 2);
    const TScopedSettingsFile second("[Images]\nFLIBug=0\n");
    EXPECT_EQ(LoadImagesOptions().fliBug, 0);
}

}  // namespace
}  // namespace velkar
