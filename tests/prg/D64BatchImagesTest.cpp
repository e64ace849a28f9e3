// The batch run onto D64 images: each disk filled in list order, the next begun when one is full,
// the slideshow first on each when asked; every image read back with the D64 reader.
#include "convert/BatchRunFixture.h"
#include "core/TByteReader.h"
#include "disk/TCbmDirectory.h"
#include "disk/TD64Image.h"
#include "disk/TD64Writer.h"
#include "prg/DiskImages.h"
#include "prg/Slideshow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

namespace velkar {
namespace {

using test::BatchRunTest;

constexpr int kKoalaBlocks = 40;  // 10003 bytes
// 16 Koala pictures take 640 of 664 blocks; a 17th no longer fits.
constexpr std::size_t kKoalasOnADisk = 16;

std::string Padded(std::string name)
{
    name.resize(kCbmNameLength, static_cast<char>(0xA0));
    return name;
}

struct TReadBack {
    TD64Image image;
    TCbmDirectory directory;
};

TReadBack ReadImage(const std::filesystem::path& path)
{
    TD64Image image(ReadWholeFile(path));
    TCbmDirectory directory = ReadDirectory(image);
    return {std::move(image), std::move(directory)};
}

// The names in the slideshow program's table: after the program, the delay, the count, then per
// picture its kind, load address, name (length first) and copies of 7 bytes each.
std::vector<std::string> ShowTableNames(const std::vector<std::uint8_t>& program)
{
    const std::span<const std::uint8_t> bytes(program);
    TByteReader table(bytes.subspan(prg::kSlideshow.size()));
    table.Skip(2);
    std::vector<std::string> names(table.U8());
    for (std::string& name : names) {
        table.Skip(3);
        const auto text = table.Take(table.U8());
        name.assign(text.begin(), text.end());
        table.Skip(table.U8() * std::size_t{7});
    }
    EXPECT_FALSE(table.Overrun());
    EXPECT_EQ(table.Remaining(), 0u);
    return names;
}

class D64BatchImagesTest : public BatchRunTest {
protected:
    // Pictures p1.png, p2.png, ... of sizes that differ, so that every converted file differs.
    std::vector<std::string> Pictures(std::size_t count)
    {
        std::vector<std::string> pictures;
        for (std::size_t n = 1; n <= count; ++n)
            pictures.push_back(Picture("p" + std::to_string(n) + ".png", 16 + static_cast<int>(n), 8 + static_cast<int>(n)));
        return pictures;
    }

    // The run onto disk images; what the batch writes for each picture as a .koa file of its own
    // lands in "koa".
    void RunOntoDisks(const std::vector<std::string>& pictures, bool slideshow)
    {
        std::vector<std::string> entries = pictures;
        TBatchSettings settings = Settings("Koala (*.koa)", true);
        settings.diskImages = std::make_shared<TD64BatchImages>(m_dir / "out", slideshow);
        RunBatch(entries, settings, Logging());
        EXPECT_TRUE(entries.empty());
        std::vector<std::string> koalas = pictures;
        TBatchSettings own = Settings("Koala (*.koa)", true);
        own.outputFolder = m_dir / "koa";
        RunBatch(koalas, own, {});
    }

    std::vector<std::uint8_t> OwnConversion(const std::string& picture) const
    {
        return ReadWholeFile(m_dir / "koa" / std::filesystem::path(picture).filename().replace_extension(".koa"));
    }

    // Checks that the image holds the pictures, in order, named after them and equal to the
    // batch's own conversion, behind the slideshow when there is one.
    void ExpectDisk(const std::filesystem::path& path, const std::vector<std::string>& pictures, bool slideshow)
    {
        SCOPED_TRACE(path.string());
        const TReadBack disk = ReadImage(path);
        ASSERT_EQ(disk.directory.entries.size(), pictures.size() + (slideshow ? 1 : 0));
        // The header names the image.
        std::string header = path.stem().string();
        std::transform(header.begin(), header.end(), header.begin(), [](char c) { return static_cast<char>(std::toupper(c)); });
        EXPECT_EQ(disk.directory.diskName, Padded(header));
        int used = 0;
        std::vector<std::string> names;
        const std::size_t first = slideshow ? 1 : 0;
        for (std::size_t i = 0; i < pictures.size(); ++i) {
            const TCbmDirEntry& entry = disk.directory.entries[first + i];
            const std::string name = CbmNameOfPcFile(std::filesystem::path(pictures[i]).filename().replace_extension(".koa").string());
            EXPECT_EQ(entry.caption, Padded(name));
            EXPECT_EQ(entry.typeText, "PRG");
            EXPECT_EQ(entry.blocks, kKoalaBlocks);
            EXPECT_EQ(ExtractEntry(disk.image, entry), OwnConversion(pictures[i])) << name;
            names.push_back(name);
            used += entry.blocks;
        }
        if (slideshow) {
            const TCbmDirEntry& show = disk.directory.entries.front();
            EXPECT_EQ(show.caption, Padded("SLIDESHOW"));
            const auto program = ExtractEntry(disk.image, show);
            EXPECT_EQ(show.blocks, CbmBlocksOf(program.size()));
            EXPECT_EQ(ShowTableNames(program), names);
            used += show.blocks;
        }
        EXPECT_EQ(BamFreeBlocks(disk.image), kD64FreeBlocks - used);
    }
};

TEST_F(D64BatchImagesTest, AFullDiskGoesOnOnTheNextImageInListOrder)
{
    const std::vector<std::string> pictures = Pictures(kKoalasOnADisk + 1);
    RunOntoDisks(pictures, false);
    ExpectDisk(Out("velkar1.d64"), {pictures.begin(), pictures.begin() + kKoalasOnADisk}, false);
    ExpectDisk(Out("velkar2.d64"), {pictures.back()}, false);
    EXPECT_FALSE(std::filesystem::exists(Out("velkar3.d64")));
    // The run's own lines: each picture loaded, last first, then each image saved.
    ASSERT_EQ(m_log.size(), pictures.size() + 2);
    EXPECT_EQ(m_log.front(), "Loading " + pictures.back());
    EXPECT_EQ(m_log[pictures.size() - 1], "Loading " + pictures.front());
    EXPECT_EQ(m_log[pictures.size()], "Saving " + Out("velkar1.d64"));
    EXPECT_EQ(m_log.back(), "Saving " + Out("velkar2.d64"));
}

TEST_F(D64BatchImagesTest, TheSlideshowComesFirstOnEachDiskAndShowsThatDisksPictures)
{
    // The show and 16 pictures fill a disk but for a few blocks.
    const std::vector<std::string> pictures = Pictures(kKoalasOnADisk + 2);
    RunOntoDisks(pictures, true);
    ExpectDisk(Out("velkar1.d64"), {pictures.begin(), pictures.begin() + kKoalasOnADisk}, true);
    ExpectDisk(Out("velkar2.d64"), {pictures.end() - 2, pictures.end()}, true);
}

TEST_F(D64BatchImagesTest, AnExistingImageIsReplacedOnlyWithOverwrite)
{
    const std::vector<std::string> pictures = Pictures(1);
    test::WriteTextFile(Out("velkar1.d64"), "the user's disk");
    std::vector<std::string> entries = pictures;
    TBatchSettings settings = Settings("Koala (*.koa)", true);
    settings.overwrite = false;
    settings.diskImages = std::make_shared<TD64BatchImages>(m_dir / "out", false);
    RunBatch(entries, settings, Logging());
    EXPECT_EQ(test::ReadTextFile(Out("velkar1.d64")), "the user's disk");
    EXPECT_EQ(m_log.back(), "File exists: " + Out("velkar1.d64"));

    m_log.clear();
    entries = pictures;
    settings.overwrite = true;
    settings.diskImages = std::make_shared<TD64BatchImages>(m_dir / "out", false);
    RunBatch(entries, settings, Logging());
    ASSERT_GE(m_log.size(), 2u);
    EXPECT_EQ(m_log[m_log.size() - 2], "Deleting " + Out("velkar1.d64"));
    EXPECT_EQ(m_log.back(), "Saving " + Out("velkar1.d64"));
    EXPECT_EQ(ReadImage(Out("velkar1.d64")).directory.entries.size(), 1u);
}

// The images' numbers go on from one run to the next: a run that goes on after a failed file
// does not land on the images the first one wrote.
TEST_F(D64BatchImagesTest, NumbersGoOnFromRunToRun)
{
    auto images = std::make_shared<TD64BatchImages>(m_dir / "out", false);
    for (const std::string& picture : Pictures(2)) {
        std::vector<std::string> entries{picture};
        TBatchSettings settings = Settings("Koala (*.koa)", true);
        settings.diskImages = images;
        RunBatch(entries, settings, Logging());
    }
    EXPECT_EQ(ReadImage(Out("velkar1.d64")).directory.entries.size(), 1u);
    EXPECT_EQ(ReadImage(Out("velkar2.d64")).directory.entries.size(), 1u);
}

// Files are laid out in list order whatever order they were added in, and names that clash on
// a disk are numbered there.
TEST(D64BatchImages, FilesGoOnInListOrderWithClashesNumbered)
{
    test::TTempDir dir;
    TD64BatchImages images(dir.Path(), false);
    images.Add(2, "c", "photo 1.kla", std::vector<std::uint8_t>(300, 3));
    images.Add(0, "a", "photo:1.kla", std::vector<std::uint8_t>(300, 1));
    images.Add(1, "b", "photo?1.kla", std::vector<std::uint8_t>(300, 2));
    images.Write(false, {});
    const TReadBack disk = ReadImage(dir.Path() / "velkar1.d64");
    ASSERT_EQ(disk.directory.entries.size(), 3u);
    const std::string names[] = {"PHOTO-1.KLA", "PHOTO-12.KLA", "PHOTO 1.KLA"};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(disk.directory.entries[i].caption, Padded(names[i]));
        EXPECT_EQ(ExtractEntry(disk.image, disk.directory.entries[i]), std::vector<std::uint8_t>(300, static_cast<std::uint8_t>(i + 1)));
    }
}

// Blocks decide where a disk is full: two files of 332 blocks fill one exactly, a third block
// starts the next.
TEST(D64BatchImages, ADiskIsFilledToItsLastBlock)
{
    test::TTempDir dir;
    TD64BatchImages images(dir.Path(), false);
    const std::size_t half = 332 * 254;
    images.Add(0, "a", "a.prg", std::vector<std::uint8_t>(half, 1));
    images.Add(1, "b", "b.prg", std::vector<std::uint8_t>(half, 2));
    images.Add(2, "c", "c.prg", std::vector<std::uint8_t>(1, 3));
    std::vector<std::string> log;
    images.Write(true, [&](const std::string& line) { log.push_back(line); });
    const TReadBack first = ReadImage(dir.Path() / "velkar1.d64");
    EXPECT_EQ(first.directory.entries.size(), 2u);
    EXPECT_EQ(BamFreeBlocks(first.image), 0);
    const TReadBack second = ReadImage(dir.Path() / "velkar2.d64");
    ASSERT_EQ(second.directory.entries.size(), 1u);
    EXPECT_EQ(BamFreeBlocks(second.image), kD64FreeBlocks - 1);
    EXPECT_EQ(log, (std::vector<std::string>{"Saving " + (dir.Path() / "velkar1.d64").string(),
                                             "Saving " + (dir.Path() / "velkar2.d64").string()}));
}

TEST(D64BatchImages, AFileTooBigForAnEmptyDiskIsRefusedByName)
{
    test::TTempDir dir;
    TD64BatchImages images(dir.Path(), false);
    try {
        images.Add(0, "/pictures/huge.kla", "huge.kla", std::vector<std::uint8_t>(665 * 254, 0));
        FAIL() << "a 665-block file was taken";
    } catch (const EDiskFileError& error) {
        EXPECT_EQ(error.File(), "/pictures/huge.kla");
        EXPECT_STREQ(error.what(), "too big for a disk: 665 blocks, an empty disk has 664");
    }
    // The whole disk is taken; nothing was added, so nothing is written.
    EXPECT_NO_THROW(images.Add(1, "full", "full.prg", std::vector<std::uint8_t>(664 * 254, 0)));
    images.Write(false, {});
    EXPECT_EQ(ReadImage(dir.Path() / "velkar1.d64").directory.entries.size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "velkar2.d64"));
}

class D64SlideshowImagesTest : public BatchRunTest {};

TEST_F(D64SlideshowImagesTest, AFileTheShowCannotShowIsRefusedByName)
{
    TD64BatchImages images(m_dir / "out", true);
    try {
        images.Add(1, "/in/notes.txt", "notes.txt", std::vector<std::uint8_t>(10, 0));
        FAIL() << "the show took a file it cannot show";
    } catch (const EDiskFileError& error) {
        EXPECT_EQ(error.File(), "/in/notes.txt");
    }
    images.Write(true, {});
    EXPECT_FALSE(std::filesystem::exists(m_dir / "out" / "velkar1.d64"));
}

}  // namespace
}  // namespace velkar
