// The batch run with disk images handed in: each file converted as for the picture format and
// handed over in place of a file of its own, the images written when the run ends, however it ends.
#include "BatchRunFixture.h"

#include <mutex>

namespace velkar {
namespace {

using test::BatchRunTest;

// One Add call as the fake received it, kept so that a test can compare it once the run is over.
// The bytes are moved in from the call and belong to this record.
struct TAddedFile {
    std::size_t listPosition = 0;
    std::string source;
    std::string fileName;
    std::vector<std::uint8_t> bytes;
};

// Disk images that keep what they are given; refuses the files whose name is in refused.
class TFakeDiskImages : public TBatchDiskImages {
public:
    void Add(std::size_t listPosition, const std::string& source, const std::string& fileName,
             std::vector<std::uint8_t> bytes) override
    {
        // The throw comes before anything is recorded, so a refused file never shows up in added.
        if (fileName == refused) throw EVelkarError("too big for a disk");
        // Parallel jobs may call Add at the same time, and an unguarded push_back could reallocate
        // the vector under another one. Write and the tests read added without the lock, so they
        // count on no Add running by then.
        std::lock_guard lock(m_mutex);
        added.push_back({listPosition, source, fileName, std::move(bytes)});
    }
    void Write(bool overwrite, const std::function<void(const std::string&)>& log) override
    {
        // Storing the number of files taken so far lets a test see that the images were written
        // after the last file: {true, 2} means two files had arrived by then.
        writes.push_back({overwrite, added.size()});
        // Calling an empty std::function throws std::bad_function_call, hence the check.
        if (log) log("Saving the images");
    }

    struct TWrite {
        bool overwrite = false;
        std::size_t filesAdded = 0;
        bool operator==(const TWrite&) const = default;
    };
    std::string refused;
    std::vector<TAddedFile> added;
    std::vector<TWrite> writes;

private:
    std::mutex m_mutex;
};

class BatchDiskImagesTest : public BatchRunTest {
protected:
    TBatchSettings DiskSettings()
    {
        TBatchSettings settings = Settings("Koala (*.koa)", true);
        // The pointer is shared, so the test can still read m_images after the run has finished
        // with its settings.
        settings.diskImages = m_images;
        return settings;
    }

    std::shared_ptr<TFakeDiskImages> m_images = std::make_shared<TFakeDiskImages>();
};

TEST_F(BatchDiskImagesTest, EachFileIsConvertedAsForThePictureFormatAndHandedOver)
{
    const std::vector<std::string> sources{Picture("a.png", 64, 40), Picture("b.bmp", 320, 200)};
    // The run takes entries off the list it is given, so it works on a copy and sources stays
    // whole for the comparisons.
    std::vector<std::string> entries = sources;
    RunBatch(entries, DiskSettings(), Logging());

    std::vector<std::string> koalas = sources;
    // A plain run writes the same pictures as files, which serve as the reference bytes. It gets
    // no callbacks, so m_log and m_progress still hold what the first run reported.
    RunBatch(koalas, Settings("Koala (*.koa)", true), {});
    ASSERT_EQ(m_images->added.size(), 2u);
    // The last entry first, as the run takes them.
    const std::string names[] = {"b.koa", "a.koa"};
    for (std::size_t i = 0; i < 2; ++i) {
        const TAddedFile& file = m_images->added[i];
        // The files arrive in reverse: for i = 0 the expected position is 1, which is b.bmp, and
        // for i = 1 it is 0, which is a.png.
        EXPECT_EQ(file.listPosition, 1 - i);
        EXPECT_EQ(file.source, sources[1 - i]);
        EXPECT_EQ(file.fileName, names[i]);
        EXPECT_EQ(file.bytes, ReadWholeFile(Out(names[i]))) << names[i];
    }
    EXPECT_EQ(m_images->writes, (std::vector<TFakeDiskImages::TWrite>{{true, 2}}));
    const std::vector<std::string> expected{"Loading " + sources[1], "Loading " + sources[0], "Saving the images"};
    EXPECT_EQ(m_log, expected);
    EXPECT_EQ(m_progress, (std::vector<std::pair<int, int>>{{1, 2}, {2, 2}}));
}

TEST_F(BatchDiskImagesTest, NoFileOfItsOwnIsWrittenAndExistingTargetsDoNotMatter)
{
    std::vector<std::string> entries{Picture("a.png")};
    // The target name is already taken and overwrite is off, yet the file must still be converted
    // and handed over, and the old text must stay.
    test::WriteTextFile(Out("a.koa"), "old");
    TBatchSettings settings = DiskSettings();
    settings.overwrite = false;
    RunBatch(entries, settings, Logging());
    EXPECT_EQ(test::ReadTextFile(Out("a.koa")), "old");
    EXPECT_EQ(m_images->added.size(), 1u);
    EXPECT_EQ(m_images->writes, (std::vector<TFakeDiskImages::TWrite>{{false, 1}}));
}

// A refused file fails as any file does, and what was taken before it still goes on the images.
TEST_F(BatchDiskImagesTest, ARefusedFileEndsTheRunAfterTheImagesAreWritten)
{
    const std::string a = Picture("a.png");
    const std::string b = Picture("b.png");
    const std::string c = Picture("c.png");
    std::vector<std::string> entries{a, b, c};
    // Entries are taken from the end, so c is accepted, b is refused and a is never reached.
    m_images->refused = "b.koa";
    try {
        RunBatch(entries, DiskSettings(), Logging());
        FAIL() << "the refused file did not end the run";
    } catch (const EBatchFileError& error) {
        EXPECT_EQ(error.Source(), b);
        EXPECT_STREQ(error.what(), "too big for a disk");
    }
    // The failed entry stays in the list along with the one not yet tried; c, which succeeded, is
    // gone.
    EXPECT_EQ(entries, (std::vector<std::string>{a, b}));
    ASSERT_EQ(m_images->added.size(), 1u);
    EXPECT_EQ(m_images->added.front().source, c);
    EXPECT_EQ(m_images->writes, (std::vector<TFakeDiskImages::TWrite>{{true, 1}}));
    EXPECT_NE(std::find(m_log.begin(), m_log.end(), "Failed: " + b + ": too big for a disk"), m_log.end());
}

TEST_F(BatchDiskImagesTest, QuietWritesTheImagesWithoutALog)
{
    std::vector<std::string> entries{Picture("a.png")};
    TBatchSettings settings = DiskSettings();
    settings.quiet = true;
    RunBatch(entries, settings, Logging());
    // Logging callbacks are passed in, so an empty log shows that quiet also silences the line the
    // fake would log from Write.
    EXPECT_TRUE(m_log.empty());
    EXPECT_EQ(m_images->writes.size(), 1u);
}

TEST_F(BatchDiskImagesTest, ParallelJobsHandOverEveryFileWithItsListPosition)
{
    std::vector<std::string> entries;
    for (int n = 0; n < 5; ++n) entries.push_back(Picture("p" + std::to_string(n) + ".png"));
    const std::vector<std::string> listed = entries;
    RunBatchParallel(entries, DiskSettings(), Logging(), 3);
    ASSERT_EQ(m_images->added.size(), listed.size());
    // Jobs may finish in any order, so each file is checked through its own list position and not
    // by its place in added.
    for (const TAddedFile& file : m_images->added) EXPECT_EQ(file.source, listed[file.listPosition]);
    EXPECT_EQ(m_images->writes.size(), 1u);
}

TEST_F(BatchDiskImagesTest, AGalleryOrAProgramFormatIsRefusedBeforeAnyFile)
{
    std::vector<std::string> entries{Picture("a.png")};
    TBatchSettings gallery = DiskSettings();
    gallery.gallery = TGallerySettings{};
    EXPECT_THROW(RunBatch(entries, gallery, Logging()), EVelkarError);
    TBatchSettings program = DiskSettings();
    program.format.programPicture = ".koa";
    EXPECT_THROW(RunBatch(entries, program, Logging()), EVelkarError);
    // The entry is still there after both throws, and unlike after a refused file, Write was not
    // called either.
    EXPECT_EQ(entries.size(), 1u);
    EXPECT_TRUE(m_images->added.empty());
    EXPECT_TRUE(m_images->writes.empty());
}

}  // namespace
}  // namespace velkar
