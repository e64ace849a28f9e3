// Damaged images: every listing and extraction ends, within the bounds of a disk, whatever the
// directory and the links say.
#include "disk/D64TestImage.h"

#include "disk/D64Opening.h"
#include "disk/GeosStream.h"
#include "disk/TCbmDirectory.h"

#include <gtest/gtest.h>

#include <random>

namespace velkar {
namespace {

using namespace test;

// A disk with a plain file, a GEOS record file and a photo scrap.
TD64Builder MixedDisk()
{
    TD64Builder builder;
    builder.WriteChain({{1, 0}, {1, 1}}, Pattern(300));
    builder.SetEntry({18, 1}, 0, {.name = "PLAIN", .first = {1, 0}, .blocks = 2});
    builder.WriteChain({{20, 0}, {20, 1}}, Pattern(400, 3));
    // Both index pairs name the same chain, so the file's two records hold the same 400 bytes.
    builder.WriteRecordIndex({19, 0}, {{20, 0}, {20, 0}});
    builder.WriteInfoBlock({19, 1}, "Paint Image V1.1", "geoPaint");
    builder.SetEntry({18, 1}, 1,
                     {.name = "PAGE", .type = kUsr, .first = {19, 0}, .blocks = 3, .info = {19, 1}, .structure = 1,
                      .geosType = 7});
    builder.WriteChain({{3, 0}, {3, 1}}, Pattern(400, 5));
    builder.WriteInfoBlock({3, 2}, "Photo Scrap V1.0", "");
    builder.SetEntry({18, 1}, 2, {.name = "SCRAP", .type = kUsr, .first = {3, 0}, .info = {3, 2}, .geosType = 7});
    return builder;
}

// A failing ASSERT returns from the function it stands in, which must therefore return void. It
// leaves only this helper, so the calling loop still goes on to its next image.
void ListAndExtractEverything(const TD64Image& image)
{
    const TCbmDirectory directory = ReadDirectory(image);
    for (const TCbmDirEntry& entry : directory.entries) {
        const std::vector<std::uint8_t> bytes = ExtractEntry(image, entry);
        // A GEOS stream is bounded by its highest block number, a plain file by 254 data bytes for
        // each sector of the disk. A chain that visited sectors twice could exceed the second
        // bound.
        if (IsGeosStreamEntry(entry))
            ASSERT_LE(bytes.size(), (kGeosLastBlock + 1) * kGeosBlockSize);
        else
            ASSERT_LE(bytes.size(), static_cast<std::size_t>(image.SectorCount()) * 254);
        (void)DecideD64Open(entry, bytes);
        (void)DecideD64Preview(entry, bytes);
    }
}

TEST(D64Robustness, EveryTruncationListsNothingOrTheSame)
{
    const std::vector<std::uint8_t> bytes = MixedDisk().Bytes();
    // The intact image must list its three files, or the empty listings below would prove nothing.
    ASSERT_EQ(ReadDirectory(TD64Image(bytes)).entries.size(), 3u);
    // 97 does not divide 256, so the cuts fall at changing offsets within a sector. The last size
    // is 174794, still short of the full 174848.
    for (std::size_t size = 0; size < bytes.size(); size += 97) {
        const TD64Image image(std::span<const std::uint8_t>(bytes).first(size));
        EXPECT_FALSE(image.Recognised());
        ListAndExtractEverything(image);
        EXPECT_TRUE(ReadDirectory(image).entries.empty());
    }
}

TEST(D64Robustness, FlippedBytesInTheUsedSectorsNeverEscapeTheDisk)
{
    const TD64Builder clean = MixedDisk();
    const TSectorLink used[] = {{18, 0}, {18, 1}, {19, 0}, {19, 1}, {20, 0}, {20, 1}, {1, 0}, {1, 1}, {3, 0}, {3, 1}};
    for (const TSectorLink sector : used)
        for (std::size_t offset = 0; offset < kSectorSize; ++offset)
            for (const std::uint8_t value : {std::uint8_t{0x00}, std::uint8_t{0x12}, std::uint8_t{0xFF}}) {
                // Damage goes into a fresh copy, so it never adds up. Read as a link track, 0 ends
                // a chain, 0x12 leads to directory track 18 and 0xFF lies off the disk.
                TD64Builder damaged = clean;
                damaged.Sector(sector.track, sector.sector)[offset] = value;
                ListAndExtractEverything(damaged.Image());
            }
}

TEST(D64Robustness, RandomDirectoryAndLinks)
{
    std::mt19937 random(1541);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int round = 0; round < 300; ++round) {
        TD64Builder builder(round % 2 == 0 ? kD64Tracks35 : kD64Tracks40);
        // Random directory sectors on track 18, and random links everywhere a chain may lead.
        for (int s = 0; s < 19; ++s)
            for (auto& b : builder.Sector(18, s)) b = static_cast<std::uint8_t>(byte(random));
        for (int i = 0; i < 400; ++i) {
            const int track = 1 + byte(random) % (round % 2 == 0 ? 35 : 40);
            // Sectors 0 to 16 exist on every track, as the shortest ones hold 17, so the builder
            // does not throw here.
            auto sector = builder.Sector(track, byte(random) % 17);
            // Link tracks run from 0 to 41: 0 ends a chain, 36 to 40 exist only in the odd,
            // 40-track rounds, and 41 exists in neither.
            sector[0] = static_cast<std::uint8_t>(byte(random) % 42);
            sector[1] = static_cast<std::uint8_t>(byte(random));
        }
        ListAndExtractEverything(builder.Image());
    }
}

}  // namespace
}  // namespace velkar
