/*
 * Builds small disk images sector by sector, then checks the byte streams that extraction makes
 * from their directory entries. Plain files come out as the joined data of their sector chain, 254
 * bytes per sector after the two link bytes. GEOS files become a stream of 254-byte blocks: block
 * 0 is zero in the document checked, block 1 holds the index or first sector with a signature laid
 * over it, block 2 holds the table, and records start at block 3. Chains must be written before a
 * test bends their links, and the directory entry ties a name to the first sector.
 */
#include "disk/D64TestImage.h"

#include "disk/GeosStream.h"
#include "disk/TCbmDirectory.h"

#include <gtest/gtest.h>

#include <string_view>

namespace velkar {
namespace {

using namespace test;

std::vector<std::uint8_t> Extract(const TD64Builder& builder, const std::string& name)
{
    // The directory is read from the same image the data comes from. The name is padded first
    // because extraction compares the whole 16-byte caption.
    const TD64Image image = builder.Image();
    return ExtractFile(image, ReadDirectory(image), Padded(name));
}

TEST(ExtractFile, PlainFileIsItsChainDataUpToTheLastUsedByte)
{
    TD64Builder builder;
    std::vector<std::uint8_t> data = Pattern(600);
    data[0] = 0x01;  // a PRG keeps its load address in front
    data[1] = 0x08;
    // 600 bytes fill two sectors and 92 bytes of a third, so the result must stop inside the last
    // sector.
    builder.WriteChain({{1, 0}, {1, 10}, {2, 3}}, data);
    builder.SetEntry({18, 1}, 0, {.name = "PROG", .first = {1, 0}, .blocks = 3});
    EXPECT_EQ(Extract(builder, "PROG"), data);
}

TEST(ExtractFile, ChainOnFortyTrackImage)
{
    TD64Builder builder(kD64Tracks40);
    const auto data = Pattern(300);
    // Both sectors lie beyond track 35, so a reader limited to 35 tracks would lose the file.
    builder.WriteChain({{36, 0}, {40, 16}}, data);
    builder.SetEntry({18, 1}, 0, {.name = "HIGH", .type = kSeq, .first = {36, 0}, .blocks = 2});
    EXPECT_EQ(Extract(builder, "HIGH"), data);
}

TEST(ExtractFile, NoMatchOrNoFirstTrackGivesAnEmptyStream)
{
    TD64Builder builder;
    // Track 0 as the first sector means there is no chain to follow.
    builder.SetEntry({18, 1}, 0, {.name = "EMPTY", .first = {0, 0}, .blocks = 0});
    EXPECT_TRUE(Extract(builder, "EMPTY").empty());
    EXPECT_TRUE(Extract(builder, "MISSING").empty());
    const TD64Image image = builder.Image();
    EXPECT_TRUE(ExtractFile(image, ReadDirectory(image), "EMPTY").empty());  // the caption is all 16 bytes
}

TEST(ExtractFile, TheLaterOfTwoFilesWithTheSameNameWins)
{
    TD64Builder builder;
    builder.WriteChain({{1, 0}}, Pattern(10, 1));
    builder.WriteChain({{1, 1}}, Pattern(20, 2));
    builder.SetEntry({18, 1}, 0, {.name = "TWIN", .first = {1, 0}});
    builder.SetEntry({18, 1}, 1, {.name = "TWIN", .first = {1, 1}});
    const TD64Image image = builder.Image();
    const TCbmDirectory directory = ReadDirectory(image);
    // Both entries stay in the directory; the choice between them is made at extraction.
    EXPECT_EQ(directory.entries.size(), 2u);
    EXPECT_EQ(ExtractFile(image, directory, Padded("TWIN")), Pattern(20, 2));
}

TEST(FindEntryByTypedName, MatchesWithOrWithoutThePadding)
{
    TD64Builder builder;
    builder.SetEntry({18, 1}, 0, {.name = "PIC", .first = {1, 0}});
    builder.SetEntry({18, 1}, 1, {.name = "PIC", .first = {1, 1}});
    builder.SetEntry({18, 1}, 2, {.name = "PICTURE", .first = {1, 2}});
    const TCbmDirectory directory = ReadDirectory(builder.Image());
    const TCbmDirEntry* typed = FindEntryByTypedName(directory, "PIC");
    ASSERT_NE(typed, nullptr);
    // Two entries are called PIC; sector 1 belongs to the later one, the same rule as in
    // extraction.
    EXPECT_EQ(typed->first.sector, 1);
    // The result points into the directory's own entries, so it is valid only as long as the
    // directory is.
    EXPECT_EQ(FindEntryByTypedName(directory, Padded("PICTURE")), &directory.entries[2]);
    // A typed name must match in full and in the same case: "PICT" is not taken as the start of
    // "PICTURE", nor "pic" as "PIC".
    EXPECT_EQ(FindEntryByTypedName(directory, "PICT"), nullptr);
    EXPECT_EQ(FindEntryByTypedName(directory, "pic"), nullptr);
}

TEST(ExtractFile, LoopingOrBrokenChainsEndAsAtTheirLastSector)
{
    TD64Builder builder;
    builder.WriteChain({{1, 0}, {1, 1}}, Pattern(400));
    // Overwriting the link also removes the end mark with its used-byte count. The second sector
    // held 146 bytes, but now counts as full, which gives 2 * 254 = 508 bytes below.
    builder.SetLink({1, 1}, {1, 0});  // the second sector links back to the first
    builder.WriteChain({{2, 0}}, Pattern(100));
    builder.SetLink({2, 0}, {2, 30});  // a sector number no zone reaches
    builder.SetEntry({18, 1}, 0, {.name = "LOOP", .first = {1, 0}});
    builder.SetEntry({18, 1}, 1, {.name = "BROKEN", .first = {2, 0}});
    EXPECT_EQ(Extract(builder, "LOOP").size(), 2u * 254);
    EXPECT_EQ(Extract(builder, "BROKEN").size(), 254u);
}

// A geoPaint document: record index at 19/0 naming records 0, 1 and 44, info block at 19/1.
TD64Builder GeoPaintDisk(const std::string& className = "Paint Image V1.1")
{
    TD64Builder builder;
    builder.WriteChain({{20, 0}, {20, 1}}, Pattern(300, 3));  // record 0: 2 sectors, 46 bytes in the last
    builder.WriteChain({{20, 2}}, Pattern(254, 5));           // record 1: one full sector
    builder.WriteChain({{20, 3}}, Pattern(1, 9));             // record 44: one byte
    builder.WriteRecordIndex({19, 0}, {{20, 0}, {20, 2}});
    // Writes through this reach the builder's disk. After the two link bytes, record n has its
    // track at 2 + 2n and its sector at 3 + 2n, so record 44 sits at bytes 90 and 91.
    auto index = builder.Sector(19, 0);
    index[2 + 2 * 44] = 20;
    index[3 + 2 * 44] = 3;
    index[2 + 2 * 2] = 0;  // record 2: empty
    index[3 + 2 * 2] = 0xFF;
    index[2 + 2 * 3] = 37;  // no track of a 35-track disk: left as it is
    index[3 + 2 * 3] = 1;
    builder.WriteInfoBlock({19, 1}, className, "geoPaint    V2.0");
    builder.SetEntry({18, 1}, 0,
                     {.name = "PAGE", .type = kUsr, .first = {19, 0}, .blocks = 6, .info = {19, 1}, .structure = 1,
                      .geosType = 7});
    return builder;
}

TEST(BuildGeosStream, GeoPaintDocumentStream)
{
    TD64Builder builder = GeoPaintDisk();
    const std::vector<std::uint8_t> stream = Extract(builder, "PAGE");
    // Blocks 3, 4 (record 0), 5 (record 1), 6 (record 44), and one free block after them.
    ASSERT_EQ(stream.size(), 254u * 8);
    // Block 1 starts at 254, so the signature covers its bytes 75 to 77. Those belong to the index
    // entries of records 37 and 38, which this document doesn't use.
    EXPECT_EQ(std::string_view(reinterpret_cast<const char*>(stream.data()) + 329, 3), "Pai");
    EXPECT_TRUE(std::all_of(stream.begin(), stream.begin() + 254, [](std::uint8_t b) { return b == 0; }));
    // Block 1: the record index as stored, apart from the signature bytes.
    const auto index = builder.Sector(19, 0);
    // The block leaves out the index sector's two link bytes, so record 0's track comes first.
    EXPECT_EQ(stream[254], 20);
    EXPECT_EQ(stream[254 + 88], index[2 + 88]);
    // Block 2: the converted record table.
    EXPECT_EQ(stream[508], 2);
    EXPECT_EQ(stream[509], 46);
    EXPECT_EQ(stream[510], 1);
    EXPECT_EQ(stream[511], 254);
    EXPECT_EQ(stream[512], 0);
    EXPECT_EQ(stream[513], 0xFF);
    EXPECT_EQ(stream[514], 37);
    EXPECT_EQ(stream[515], 1);
    // Record n keeps its place in the table, so record 44 is at offset 88 even though most records
    // before it are empty.
    EXPECT_EQ(stream[508 + 88], 1);
    EXPECT_EQ(stream[509 + 88], 1);
    // Block 3 on: the records, each from a block boundary, every byte of the last sector included.
    const auto record0 = Pattern(300, 3);
    EXPECT_TRUE(std::equal(record0.begin(), record0.end(), stream.begin() + 762));
    // The rest of a record's last block is zero, not data from the following record.
    EXPECT_EQ(stream[762 + 300], 0);
    const auto record1 = Pattern(254, 5);
    // Record 1 starts at 1270, a block boundary, and not at 1062 where record 0's data ends.
    EXPECT_TRUE(std::equal(record1.begin(), record1.end(), stream.begin() + 5 * 254));
    EXPECT_EQ(stream[6 * 254], Pattern(1, 9)[0]);
}

TEST(BuildGeosStream, ClassSignatures)
{
    struct TCase {
        const char* className;
        const char* signature;
        std::uint8_t version;
    };
    // Photo albums give a lower-case "pho" however the class is written, plus the major version
    // digit; scraps give "Pho" without one. An album version other than these two, or an unknown
    // class, gives three zero bytes.
    const TCase cases[] = {{"Paint Image V1.1", "Pai", 0},      {"photo album V1.0", "pho", '1'},
                           {"Photo Album V2.1", "pho", '2'},      {"Write Image V2.1", "Wri", 0},
                           {"Photo Scrap V1.0", "Pho", 0},        {"Photo Album V3.0", "\0\0\0", 0},
                           {"geoCalc", "\0\0\0", 0}};
    for (const TCase& c : cases) {
        const std::vector<std::uint8_t> stream = Extract(GeoPaintDisk(c.className), "PAGE");
        ASSERT_GT(stream.size(), 342u);
        // The length is given explicitly because a signature of three zero bytes would otherwise
        // end at its first one.
        EXPECT_EQ(std::string_view(reinterpret_cast<const char*>(stream.data()) + 329, 3),
                  std::string_view(c.signature, 3))
            << c.className;
        // Without a version the byte keeps the record index's: record 44's track.
        EXPECT_EQ(stream[342], c.version != 0 ? c.version : 20) << c.className;
    }
}

TEST(BuildGeosStream, RecordFileWithoutRecordsIs1016Bytes)
{
    TD64Builder builder;
    builder.WriteRecordIndex({19, 0}, {});
    builder.WriteInfoBlock({19, 1}, "Write Image V2.1", "");
    builder.SetEntry({18, 1}, 0, {.name = "NONE", .type = kUsr, .first = {19, 0}, .info = {19, 1}, .structure = 1, .geosType = 7});
    const auto stream = Extract(builder, "NONE");
    // 1016 is 4 * 254: blocks 0 to 2 and the one free block that follows the data.
    EXPECT_EQ(stream.size(), 1016u);
    EXPECT_EQ(stream[329], 'W');
}

TEST(BuildGeosStream, PhotoScrapTakesItsTableFromTheSecondSector)
{
    TD64Builder builder;
    // 400 bytes take two sectors, so offset 254 is the first data byte of the second sector. With
    // structure 0 the file is an ordinary chain: its first sector goes to block 1 and its second
    // to block 2, where the table belongs.
    std::vector<std::uint8_t> data(400, 0);
    data[0] = 0x11;          // first sector: block 1
    data[254] = 40;          // second sector's first pair: track 40, not a record on any disk
    data[255] = 2;
    builder.WriteChain({{3, 0}, {3, 1}}, data);
    builder.WriteInfoBlock({3, 2}, "Photo Scrap V1.1", "");
    builder.SetEntry({18, 1}, 0, {.name = "SCRAP", .type = kUsr, .first = {3, 0}, .info = {3, 2}, .structure = 0, .geosType = 7});
    const auto stream = Extract(builder, "SCRAP");
    ASSERT_EQ(stream.size(), 1016u);
    EXPECT_EQ(stream[254], 0x11);
    // Track 40 can't be followed, so the pair stays unconverted and no record blocks are added.
    EXPECT_EQ(stream[508], 40);
    EXPECT_EQ(stream[509], 2);
    EXPECT_EQ(stream[329], 'P');
    EXPECT_EQ(stream[330], 'h');
}

TEST(BuildGeosStream, RecordDataStopsAtBlock600)
{
    // Record 0 is one chain over 640 sectors of tracks 1..35 (all but tracks 18 and 19), more than
    // blocks 3..600 hold; record 1 follows it.
    TD64Builder builder;
    std::vector<TSectorLink> sectors;
    for (int track = 1; track <= 35; ++track) {
        // Track 18 holds the directory, and track 19 is kept for the index, the info block and
        // record 1.
        if (track == 18 || track == 19) continue;
        // Sectors per track fall towards the inner tracks. Without tracks 18 and 19 the sum is 357
        // + 95 + 108 + 85 = 645, enough for the 640 needed.
        const int count = track <= 17 ? 21 : track <= 24 ? 19 : track <= 30 ? 18 : 17;
        for (int s = 0; s < count; ++s) sectors.push_back({static_cast<std::uint8_t>(track), static_cast<std::uint8_t>(s)});
    }
    ASSERT_GE(sectors.size(), 640u);
    sectors.resize(640);
    builder.WriteChain(sectors, Pattern(640 * 254));
    builder.WriteChain({{19, 5}}, Pattern(10, 77));
    builder.WriteRecordIndex({19, 0}, {sectors[0], {19, 5}});
    builder.WriteInfoBlock({19, 1}, "Photo Album V2.1", "");
    builder.SetEntry({18, 1}, 0, {.name = "BIG", .type = kUsr, .first = {19, 0}, .info = {19, 1}, .structure = 1, .geosType = 7});
    const auto stream = Extract(builder, "BIG");
    // Blocks 0 to 600 make 601; there is no free block after the data once the limit is reached.
    ASSERT_EQ(stream.size(), 601u * 254);
    // The count is stored in one byte, so 598 becomes 598 - 512 = 86.
    EXPECT_EQ(stream[508], static_cast<std::uint8_t>(598));  // blocks 3..600
    EXPECT_EQ(stream[509], 254);
    // The later record writes only its first sector, into block 600 again.
    EXPECT_EQ(stream[510], 1);
    EXPECT_EQ(stream[511], 10);
    const auto later = Pattern(10, 77);
    // Record 1 has replaced the start of record 0's last block, so a full stream keeps the later
    // data there.
    EXPECT_TRUE(std::equal(later.begin(), later.end(), stream.begin() + 600 * 254));
}

TEST(BuildGeosStream, LoopingRecordChainTerminates)
{
    TD64Builder builder;
    builder.WriteChain({{20, 0}, {20, 1}}, Pattern(400));
    builder.SetLink({20, 1}, {20, 0});
    builder.WriteRecordIndex({19, 0}, {{20, 0}});
    builder.WriteInfoBlock({19, 1}, "Write Image V2.1", "");
    builder.SetEntry({18, 1}, 0, {.name = "LOOP", .type = kUsr, .first = {19, 0}, .info = {19, 1}, .structure = 1, .geosType = 7});
    const auto stream = Extract(builder, "LOOP");
    // Each sector of the loop is taken once: three leading blocks, two record blocks and one free
    // block. The second counts as full because its end mark was replaced by the link.
    EXPECT_EQ(stream.size(), 254u * 6);
    EXPECT_EQ(stream[508], 2);
    EXPECT_EQ(stream[509], 254);
}

}  // namespace
}  // namespace velkar
