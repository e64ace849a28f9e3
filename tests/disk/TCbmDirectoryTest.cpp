/*
 * Builds small disk images in memory, reads them with ReadDirectory and checks the header fields,
 * entries and icons that come back. Each test starts from its own builder, whose constructor
 * writes a header and closes the directory at track 18 sector 1 with the link 0, 255, so entries
 * put there are listed without further linking. Edits must come before the call to Image(), and a
 * test that changes a sector later reads the directory again from a new image. Captions keep their
 * 0xA0 padding, so expected names pass through Padded().
 */
#include "disk/D64TestImage.h"

#include "disk/TCbmDirectory.h"

#include <gtest/gtest.h>

namespace velkar {
namespace {

using namespace test;

// Keeps the listing order, so comparing two results checks the number, the order and the names of
// the files at once.
std::vector<std::string> Captions(const TCbmDirectory& directory)
{
    std::vector<std::string> captions;
    for (const TCbmDirEntry& entry : directory.entries) captions.push_back(entry.caption);
    return captions;
}

TEST(ReadDirectory, ReadsTheHeaderFields)
{
    TD64Builder builder;
    builder.SetHeader("MY DISK", "XY 2A");
    const std::string geos = "GEOS format V1.0";
    // The text fills 16 bytes from 0xAD, but the field read back has 17. The last one is the zero
    // the builder left there, hence the '\0' in the expected value.
    std::copy(geos.begin(), geos.end(), builder.Sector(18, 0).begin() + 0xAD);
    const TCbmDirectory directory = ReadDirectory(builder.Image());
    EXPECT_EQ(directory.diskName, Padded("MY DISK"));
    EXPECT_EQ(directory.diskId, "XY 2A");
    EXPECT_EQ(directory.geoDiskType, geos + '\0');
}

TEST(ReadDirectory, ShowsAllElevenColumnsOfAGeosFile)
{
    TD64Builder builder;
    // 0xC3 is a closed USR file (0x83) with the lock bit 0x40, shown as ">USR". The 300 blocks are
    // stored as low byte 44 and high byte 1, since 44 + 256 = 300.
    builder.SetEntry({18, 1}, 0,
                     {.name = "Page One", .type = 0xC3, .first = {9, 4}, .blocks = 300, .info = {17, 12},
                      .structure = 1, .geosType = 7});
    builder.WriteInfoBlock({17, 12}, "Paint Image V1.1", "geoPaint    V2.0");
    const TCbmDirectory directory = ReadDirectory(builder.Image());
    ASSERT_EQ(directory.entries.size(), 1u);
    const TCbmDirEntry& entry = directory.entries[0];
    // The order must follow the values of TCbmColumn, because the loop turns its counter into a
    // column. Both class names are stored in mixed case and expected in capitals.
    const std::vector<std::string> expected{Padded("Page One"), ">USR", "9",    "4", "300", "DOC", "17",
                                            "12",               "VLIR", "PAINT IMAGE V1.1", "GEOPAINT    V2.0"};
    for (int column = 0; column < kCbmColumnCount; ++column)
        EXPECT_EQ(entry.CellText(static_cast<TCbmColumn>(column)), expected[static_cast<std::size_t>(column)])
            << kCbmColumnTitles[static_cast<std::size_t>(column)];
    // Icon numbers start at 1, because 0 marks an entry without an icon of its own.
    EXPECT_EQ(entry.imageIndex, 1);
}

TEST(ReadDirectory, ListsOnlyClosedSeqPrgUsrRelFilesAndMarksLockedOnes)
{
    struct TCase {
        std::uint8_t type;
        const char* text;  // nullptr: not listed
    };
    // Bit 0x80 marks a closed file and 0x40 a locked one; the low bits give the type, of which 1
    // to 4 are listed. So 0xC4 reads as ">REL", while 0x02 is not closed, 0x80 is a deleted file,
    // 0x85 is past the last type and 0xA2 has the extra bit 0x20 set.
    const TCase cases[] = {{0x81, "SEQ"},  {0x82, "PRG"},  {0x83, "USR"},  {0x84, "REL"},  {0xC1, ">SEQ"},
                           {0xC2, ">PRG"}, {0xC4, ">REL"}, {0x80, nullptr}, {0xC0, nullptr}, {0x00, nullptr},
                           {0x02, nullptr}, {0xA2, nullptr}, {0x85, nullptr}, {0xC5, nullptr}};
    for (const TCase& c : cases) {
        TD64Builder builder;
        builder.SetEntry({18, 1}, 0, {.name = "F", .type = c.type, .first = {1, 0}});
        const TCbmDirectory directory = ReadDirectory(builder.Image());
        if (c.text == nullptr) {
            EXPECT_TRUE(directory.entries.empty()) << int(c.type);
        } else {
            ASSERT_EQ(directory.entries.size(), 1u) << int(c.type);
            EXPECT_EQ(directory.entries[0].typeText, c.text);
        }
    }
}

TEST(ReadDirectory, StructureColumnAndGeosTypeNames)
{
    TD64Builder builder;
    builder.SetEntry({18, 1}, 0, {.name = "PLAIN", .type = kPrg});
    builder.SetEntry({18, 1}, 1, {.name = "RECORDS", .type = 0x84, .structure = 64});
    builder.SetEntry({18, 1}, 2, {.name = "ODD GEOS", .type = kUsr, .info = {1, 1}, .geosType = 16});
    builder.SetEntry({18, 1}, 3, {.name = "AUTO", .type = kUsr, .info = {1, 1}, .geosType = 14});
    builder.WriteInfoBlock({1, 1}, "Thing", "");
    const TCbmDirectory directory = ReadDirectory(builder.Image());
    ASSERT_EQ(directory.entries.size(), 4u);
    EXPECT_EQ(directory.entries[0].structureText, "SEQ");
    EXPECT_EQ(directory.entries[0].geosTypeText, "C64");
    EXPECT_EQ(directory.entries[0].dClass, "NONE");
    EXPECT_EQ(directory.entries[0].aClass, "NONE");
    EXPECT_EQ(directory.entries[0].imageIndex, 0);
    EXPECT_EQ(directory.entries[1].structureText, "");  // a REL file's record length
    EXPECT_EQ(directory.entries[2].geosTypeText, "");
    EXPECT_EQ(directory.entries[2].dClass, "THING");  // still a GEOS file: its info block is read
    EXPECT_EQ(directory.entries[3].geosTypeText, "AUT");
    EXPECT_EQ(directory.entries[3].imageIndex, 2);
    // Both GEOS entries point at the same info block, yet each adds its own icon, which is why the
    // second one has image index 2.
    EXPECT_EQ(directory.icons.size(), 2u);
}

TEST(ReadDirectory, AnUnreadableInfoBlockLeavesTheEntryPlain)
{
    TD64Builder builder;
    // Track 0 names no sector, so there is no info block to read. The type name still appears
    // because it comes from the directory entry itself, while the classes and the icon fall back
    // to those of a plain file.
    builder.SetEntry({18, 1}, 0, {.name = "LOST", .type = kUsr, .info = {0, 0}, .geosType = 7});
    const TCbmDirectory directory = ReadDirectory(builder.Image());
    ASSERT_EQ(directory.entries.size(), 1u);
    EXPECT_EQ(directory.entries[0].geosTypeText, "DOC");
    EXPECT_EQ(directory.entries[0].dClass, "NONE");
    EXPECT_EQ(directory.entries[0].imageIndex, 0);
    EXPECT_TRUE(directory.icons.empty());
}

TEST(ReadDirectory, DrawsTheGeosIconBlackOnWhite)
{
    TD64Builder builder;
    builder.SetEntry({18, 1}, 0, {.name = "ICON", .type = kUsr, .info = {1, 1}, .geosType = 6});
    // The icon bytes start cleared, so only the three bits set below can turn black. A line takes
    // 3 bytes, the highest bit leftmost, and 21 lines make up the 63 bytes from offset 5 to 67.
    builder.WriteInfoBlock({1, 1}, "App", "", 0x00);
    auto block = builder.Sector(1, 1);
    block[5] = 0x80;            // line 0: leftmost pixel
    block[5 + 3 * 20 + 2] = 1;  // line 20: rightmost pixel
    block[5 + 3 * 15 + 1] = 0x01;  // line 15, x = 15: the small icon's last corner
    const TCbmDirectory directory = ReadDirectory(builder.Image());
    ASSERT_EQ(directory.icons.size(), 1u);
    const TGeosIcon& icon = directory.icons[0];
    ASSERT_EQ(icon.large.Width(), 24);
    ASSERT_EQ(icon.large.Height(), 21);
    ASSERT_EQ(icon.small.Width(), 16);
    ASSERT_EQ(icon.small.Height(), 16);
    constexpr TColour32 black = 0xFF000000u, white = 0xFFFFFFFFu;
    EXPECT_EQ(icon.large.Pixel(0, 0), black);
    EXPECT_EQ(icon.large.Pixel(1, 0), white);
    EXPECT_EQ(icon.large.Pixel(23, 20), black);
    EXPECT_EQ(icon.large.Pixel(22, 20), white);
    EXPECT_EQ(icon.small.Pixel(0, 0), black);
    EXPECT_EQ(icon.small.Pixel(15, 15), black);
    EXPECT_EQ(icon.small.Pixel(14, 15), white);
}

TEST(ReadDirectory, ReadsOnlyTheUsedEntriesOfTheLastSector)
{
    TD64Builder builder;
    builder.SetLink({18, 1}, {18, 4});
    for (int k = 0; k < 8; ++k) {
        builder.SetEntry({18, 1}, k, {.name = "A" + std::to_string(k)});
        builder.SetEntry({18, 4}, k, {.name = "B" + std::to_string(k)});
    }
    builder.SetLink({18, 1}, {18, 4});  // entry 0 holds the link: set it after the entries
    builder.SetLink({18, 4}, {0, 0x41});  // entries at 0, 32 and 64 lie below 0x41
    const TCbmDirectory directory = ReadDirectory(builder.Image());
    ASSERT_EQ(directory.entries.size(), 11u);
    EXPECT_EQ(directory.entries[7].caption, Padded("A7"));
    EXPECT_EQ(directory.entries[10].caption, Padded("B2"));

    // A last sector whose link is 00 00 (as some disk tools write it) is read whole.
    builder.SetLink({18, 4}, {0, 0});
    EXPECT_EQ(ReadDirectory(builder.Image()).entries.size(), 16u);
    // Only the entry at offset 0 starts below 2, so this sector adds one file to the eight of the
    // first.
    builder.SetLink({18, 4}, {0, 2});
    EXPECT_EQ(ReadDirectory(builder.Image()).entries.size(), 9u);
}

TEST(ReadDirectory, ErrorBytesListTheSameFiles)
{
    TD64Builder builder;
    builder.SetEntry({18, 1}, 0, {.name = "ONE", .first = {1, 0}});
    builder.SetEntry({18, 1}, 1, {.name = "TWO", .type = kSeq, .first = {1, 2}});
    std::vector<std::uint8_t> withErrors = builder.Bytes();
    // Growing the vector fills only the new tail with 0x01; the sectors before it stay as they
    // were.
    withErrors.resize(kD64Tracks35WithErrors, 0x01);
    const auto plain = Captions(ReadDirectory(builder.Image()));
    // Without this check, two empty listings would also compare as equal.
    EXPECT_EQ(plain.size(), 2u);
    EXPECT_EQ(Captions(ReadDirectory(TD64Image(withErrors))), plain);
}

TEST(ReadDirectory, FortyTrackImageReadsInfoBlocksAndFilesBeyondTrack35)
{
    TD64Builder builder(kD64Tracks40);
    builder.SetEntry({18, 1}, 0, {.name = "HIGH", .type = kUsr, .first = {38, 2}, .info = {37, 5}, .geosType = 7});
    builder.WriteInfoBlock({37, 5}, "Write Image V2.1", "geoWrite");
    const TCbmDirectory directory = ReadDirectory(builder.Image());
    ASSERT_EQ(directory.entries.size(), 1u);
    EXPECT_EQ(directory.entries[0].dClass, "WRITE IMAGE V2.1");
    // The name takes 8 bytes of its field, and the zeros after it must not end up in the text.
    EXPECT_EQ(directory.entries[0].aClass, "GEOWRITE");
}

TEST(ReadDirectory, UnknownSizeListsNothing)
{
    TD64Builder builder;
    builder.SetEntry({18, 1}, 0, {.name = "ONE"});
    std::vector<std::uint8_t> bytes = builder.Bytes();
    // One byte less matches no known size. The directory sectors are still intact, so the empty
    // result comes from the size alone, and the disk name stays empty too.
    bytes.pop_back();
    const TCbmDirectory directory = ReadDirectory(TD64Image(bytes));
    EXPECT_TRUE(directory.entries.empty());
    EXPECT_TRUE(directory.diskName.empty());
}

TEST(ReadDirectory, LoopingDirectoryListsEachEntryOnce)
{
    TD64Builder builder;
    builder.SetEntry({18, 1}, 1, {.name = "FIRST"});
    builder.SetEntry({18, 4}, 1, {.name = "SECOND"});
    builder.SetLink({18, 1}, {18, 4});
    builder.SetLink({18, 4}, {18, 1});
    // The second sector links back to the first, so a reader that did not remember visited sectors
    // would never finish.
    EXPECT_EQ(Captions(ReadDirectory(builder.Image())), (std::vector{Padded("FIRST"), Padded("SECOND")}));

    TD64Builder self;
    self.SetEntry({18, 1}, 1, {.name = "ONLY"});
    // The shortest loop: the sector names itself as its successor and must still be read once.
    self.SetLink({18, 1}, {18, 1});
    EXPECT_EQ(ReadDirectory(self.Image()).entries.size(), 1u);
}

}  // namespace
}  // namespace velkar
