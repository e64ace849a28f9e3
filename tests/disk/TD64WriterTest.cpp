/*
 * Writes disks in memory with TD64Writer and reads them back through TD64Image, ReadDirectory and
 * ExtractEntry, so that the writer is held to what the reading side understands. Free blocks are
 * compared twice, once as the writer counts them and once as the image's block map shows them.
 * Some tests also follow the sector links directly to pin down where data is placed. The last two
 * tests need no disk: they cover how PC file names become C64 names and how clashes are resolved.
 */
#include "disk/TD64Writer.h"

#include "disk/TCbmDirectory.h"
#include "disk/TD64Image.h"

#include <gtest/gtest.h>

#include <random>
#include <set>

namespace velkar {
namespace {

// The standard fixes the output of mt19937 for a given seed, so a failure can be repeated with the
// same bytes anywhere.
std::vector<std::uint8_t> RandomBytes(std::size_t count, unsigned seed)
{
    std::mt19937 random(seed);
    std::vector<std::uint8_t> bytes(count);
    for (auto& byte : bytes) byte = static_cast<std::uint8_t>(random());
    return bytes;
}

// Captions and disk names read from an image keep their shifted-space padding, so expected names
// need it too. A name longer than kCbmNameLength would be cut by the resize.
std::string Padded(std::string name)
{
    name.resize(kCbmNameLength, static_cast<char>(0xA0));
    return name;
}

TEST(TD64Writer, AnEmptyDiskHasItsHeaderAndAllBlocksFree)
{
    const TD64Writer writer("VELKAR", "VK");
    ASSERT_EQ(writer.Image().size(), kD64Tracks35);
    const TD64Image image(writer.Image());
    const TCbmDirectory directory = ReadDirectory(image);
    EXPECT_EQ(directory.diskName, Padded("VELKAR"));
    // The literal is split because 2 and A are hex digits and would otherwise be read as part of
    // the escape.
    EXPECT_EQ(directory.diskId, "VK\xA0" "2A");
    EXPECT_TRUE(directory.entries.empty());
    EXPECT_EQ(BamFreeBlocks(image), kD64FreeBlocks);
    EXPECT_EQ(writer.FreeBlocks(), kD64FreeBlocks);
}

TEST(TD64Writer, FilesReadBackByteForByteWithTheirNamesAndBlocks)
{
    // Sizes around the sector boundary: empty, one byte, exactly one and two sectors' data, and
    // a Koala picture's 10003 bytes.
    const std::size_t sizes[] = {0, 1, 254, 255, 508, 10003, 30000};
    TD64Writer writer("PICTURES", "01");
    std::vector<std::vector<std::uint8_t>> files;
    int used = 0;
    for (std::size_t i = 0; i < std::size(sizes); ++i) {
        // The index serves as the seed, so the files differ in content as well as in length.
        files.push_back(RandomBytes(sizes[i], static_cast<unsigned>(i)));
        writer.AddPrg("FILE" + std::to_string(i), files.back());
        // A sector belongs to one file, so blocks are rounded up per file and not over the total:
        // 255 bytes take 2 blocks, 10003 take 40 and 30000 take 119.
        used += CbmBlocksOf(sizes[i]);
    }
    const TD64Image image(writer.Image());
    const TCbmDirectory directory = ReadDirectory(image);
    ASSERT_EQ(directory.entries.size(), std::size(sizes));
    for (std::size_t i = 0; i < std::size(sizes); ++i) {
        const TCbmDirEntry& entry = directory.entries[i];
        EXPECT_EQ(entry.caption, Padded("FILE" + std::to_string(i)));
        EXPECT_EQ(entry.typeText, "PRG");
        EXPECT_EQ(entry.blocks, CbmBlocksOf(sizes[i]));
        EXPECT_EQ(ExtractEntry(image, entry), files[i]) << "file " << i;
    }
    EXPECT_EQ(BamFreeBlocks(image), kD64FreeBlocks - used);
    EXPECT_EQ(writer.FreeBlocks(), kD64FreeBlocks - used);
}

TEST(TD64Writer, PlacesSectorsAsTheDriveDoes)
{
    TD64Writer writer("D", "ID");
    // 762 bytes fill exactly three sectors, enough to see two steps of the interleave and the end
    // of the chain.
    writer.AddPrg("A", RandomBytes(254 * 3, 1));
    const TD64Image image(writer.Image());
    // The first file starts next to the directory, at 17/0, and goes on with the interleave of 10.
    TSector sector{};
    ASSERT_TRUE(image.ReadSector(17, 0, sector));
    EXPECT_EQ(LinkOf(sector).track, 17);
    EXPECT_EQ(LinkOf(sector).sector, 10);
    ASSERT_TRUE(image.ReadSector(17, 10, sector));
    EXPECT_EQ(LinkOf(sector).sector, 20);
    ASSERT_TRUE(image.ReadSector(17, 20, sector));
    // Track 0 ends a chain; the second link byte is then the index of the last used byte instead
    // of a sector number.
    EXPECT_EQ(LinkOf(sector).track, 0);
    EXPECT_EQ(LinkOf(sector).sector, 255);  // the last sector's 254 bytes: 2..255
}

TEST(TD64Writer, TheDirectoryGrowsWithTheInterleaveOfThree)
{
    TD64Writer writer("D", "ID");
    // A directory sector holds eight entries of 32 bytes, so 20 files need three sectors, filled
    // with 8, 8 and 4 entries.
    for (int i = 0; i < 20; ++i) writer.AddPrg("F" + std::to_string(i), RandomBytes(10, static_cast<unsigned>(i)));
    const TD64Image image(writer.Image());
    TSector sector{};
    ASSERT_TRUE(image.ReadSector(18, 1, sector));
    EXPECT_EQ(LinkOf(sector).track, 18);
    EXPECT_EQ(LinkOf(sector).sector, 4);
    ASSERT_TRUE(image.ReadSector(18, 4, sector));
    EXPECT_EQ(LinkOf(sector).sector, 7);
    ASSERT_TRUE(image.ReadSector(18, 7, sector));
    EXPECT_EQ(LinkOf(sector).track, 0);
    const TCbmDirectory directory = ReadDirectory(image);
    ASSERT_EQ(directory.entries.size(), 20u);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(directory.entries[static_cast<std::size_t>(i)].caption, Padded("F" + std::to_string(i)));
}

TEST(TD64Writer, AFullDiskRefusesTheFileAndStaysAsItWas)
{
    TD64Writer writer("FULL", "FF");
    // 600 of the 664 blocks, which leaves 64 for the attempts below.
    const std::vector<std::uint8_t> big(254 * 600, 7);
    writer.AddPrg("BIG", big);
    // A copy, taken before the refused call, so that any change to the image shows up in the
    // comparison.
    const auto before = writer.Image();
    try {
        writer.AddPrg("MORE", std::vector<std::uint8_t>(254 * 70, 1));
        FAIL() << "a 70-block file fitted into 64 free blocks";
    } catch (const EDiskFull& error) {
        EXPECT_STREQ(error.what(), "disk full: 70 blocks needed, 64 free");
    }
    // The refusal must come before anything is written: no directory entry, no block marked as
    // used and no data left behind.
    EXPECT_EQ(writer.Image(), before);
    // The limit is exact: 65 blocks are one too many, 64 just fit.
    EXPECT_FALSE(writer.Fits(254 * 65));
    EXPECT_TRUE(writer.Fits(254 * 64));
    // The last 64 blocks fill the disk exactly, over both halves of it.
    const auto last = RandomBytes(254 * 64, 3);
    writer.AddPrg("LAST", last);
    const TD64Image image(writer.Image());
    EXPECT_EQ(BamFreeBlocks(image), 0);
    const TCbmDirectory directory = ReadDirectory(image);
    ASSERT_EQ(directory.entries.size(), 2u);
    EXPECT_EQ(ExtractEntry(image, directory.entries[0]), big);
    EXPECT_EQ(ExtractEntry(image, directory.entries[1]), last);
}

TEST(TD64Writer, TheDirectoryHoldsAtMost144Files)
{
    TD64Writer writer("MANY", "MM");
    for (int i = 0; i < kD64MaxDirectoryEntries; ++i) writer.AddPrg("F" + std::to_string(i), {});
    // Even a file without data is refused now, because the directory entries have run out and not
    // the blocks.
    EXPECT_FALSE(writer.Fits(0));
    EXPECT_THROW(writer.AddPrg("ONE MORE", {}), EDiskFull);
    const TCbmDirectory directory = ReadDirectory(TD64Image(writer.Image()));
    EXPECT_EQ(directory.entries.size(), static_cast<std::size_t>(kD64MaxDirectoryEntries));
}

TEST(TD64Writer, NamesKeepEveryPetsciiByte)
{
    // Shifted letters ($C1..$DA), digits, punctuation and graphics bytes are stored as given.
    const std::string name = "\xC1\xC2" "12 AB-\xA6\x5C";
    // No split is needed in this literal, since H is not a hex digit and ends the escape.
    TD64Writer writer("\xD3HIFTED", "S1");
    writer.AddPrg(name, std::vector<std::uint8_t>{1, 8, 42});
    const TCbmDirectory directory = ReadDirectory(TD64Image(writer.Image()));
    ASSERT_EQ(directory.entries.size(), 1u);
    EXPECT_EQ(directory.entries[0].caption, Padded(name));
    EXPECT_EQ(directory.diskName, Padded("\xD3HIFTED"));
}

TEST(CbmNames, PcFileNamesBecomeTypableC64Names)
{
    struct TCase {
        const char* pc;
        const char* cbm;
    };
    // Letters become capitals, and the base name is cut so that name and extension fit 16 bytes:
    // A-VERY-LONG- keeps 12 characters beside the 4 of .KLA. Characters with a meaning in
    // Commodore DOS names, such as the comma, colon and wildcards, turn into dashes. The accented
    // letter is two UTF-8 bytes but gives a single dash.
    const TCase cases[] = {
        {"chelsea.kla", "CHELSEA.KLA"},
        {"Photo 1.FLI", "PHOTO 1.FLI"},
        {"a_very_long_picture_name.kla", "A-VERY-LONG-.KLA"},
        {"what?,*:=\"x.prg", "WHAT------X.PRG"},
        {"caf\xC3\xA9.png", "CAF-.PNG"},
        {"noextension", "NOEXTENSION"},
        {".hidden", ".HIDDEN"},
    };
    for (const TCase& c : cases) EXPECT_EQ(CbmNameOfPcFile(c.pc), c.cbm) << c.pc;
}

TEST(CbmNames, ClashesAreNumberedWithinSixteenBytes)
{
    const std::vector<std::string> names =
        UniqueCbmNames({"pic.kla", "PIC.kla", "pic.KLA", "longer_name_here.kla", "longer_name_hereX.kla"});
    // The names clash only after conversion. The number goes before the extension, and where the
    // name is already full it replaces the last character of the base: LONGER-NAME- becomes
    // LONGER-NAME2, still 16 bytes with .KLA. Results keep the order of the input, and the first
    // of a clashing group stays unnumbered.
    const std::vector<std::string> expected = {"PIC.KLA", "PIC2.KLA", "PIC3.KLA", "LONGER-NAME-.KLA", "LONGER-NAME2.KLA"};
    EXPECT_EQ(names, expected);
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
}

}  // namespace
}  // namespace velkar
