/*
 * Checks how an image is recognised by its size, how a track and sector become a sector index,
 * which pairs ReadSector accepts, and how TSectorChain follows the links between sectors. The
 * tests mark single bytes through TD64Builder and read them back, so a wrong offset shows up as a
 * wrong value. In the chain test, a link track of 0 ends a chain and the byte after it gives the
 * index of the last used byte.
 */
#include "disk/D64TestImage.h"
#include "TestSupport.h"

#include "core/EVelkarError.h"
#include "disk/TD64Image.h"

#include <gtest/gtest.h>

#include <fstream>

namespace velkar {
namespace {

using test::TD64Builder;

TEST(TD64Image, IsRecognisedByItsExactSize)
{
    struct TCase {
        std::size_t size;
        int tracks;
    };
    // The size must match exactly: one byte more or less fails, and so does a whole extra sector
    // (174848 + 256).
    const TCase cases[] = {{kD64Tracks35, 35},       {kD64Tracks35WithErrors, 35}, {kD64Tracks40, 40},
                           {kD64Tracks40WithErrors, 40}, {kD64Tracks35 - 1, 0},       {kD64Tracks35 + 1, 0},
                           {0, 0},                   {kD64MaxReadBytes, 0},        {174848 + 256, 0}};
    for (const TCase& c : cases) {
        const TD64Image image(std::vector<std::uint8_t>(c.size, 0));
        EXPECT_EQ(image.Tracks(), c.tracks) << c.size;
        EXPECT_EQ(image.Recognised(), c.tracks != 0) << c.size;
    }
    // 17 tracks of 21 sectors, 7 of 19, 6 of 18 and 5 of 17 give 357 + 133 + 108 + 85 = 683. Five
    // more tracks of 17 make 768.
    EXPECT_EQ(TD64Image(std::vector<std::uint8_t>(kD64Tracks35)).SectorCount(), 683);
    EXPECT_EQ(TD64Image(std::vector<std::uint8_t>(kD64Tracks40)).SectorCount(), 768);
}

TEST(TD64Image, AddressesSectorsByZone)
{
    struct TCase {
        int track, sector, index;
    };
    // The cases sit on the zone borders: track 25 starts at 357 + 7 * 19 = 490 and track 31 at 490
    // + 6 * 18 = 598. The last case runs past the 21 sectors of track 17 and gets the index of
    // track 18 sector 0, because SectorIndex does not check the sector against its zone.
    const TCase cases[] = {{1, 0, 0},      {1, 20, 20},     {17, 20, 356},   {18, 0, 357},
                           {24, 18, 489},  {25, 0, 490},    {30, 17, 597},   {31, 0, 598},  {35, 16, 682},
                           {40, 16, 767},  {17, 21, 357}};
    for (const TCase& c : cases) {
        EXPECT_EQ(SectorIndex(c.track, c.sector), c.index) << c.track << "," << c.sector;
    }
    EXPECT_EQ(SectorIndex(18, 0) * 256, 0x16500);
    EXPECT_EQ(SectorIndex(25, 0) * 256, 0x1EA00);
    EXPECT_EQ(SectorIndex(31, 0) * 256, 0x25600);
}

TEST(TD64Image, ReadsOnlyValidPairsAndInvalidReadsCopyNothing)
{
    TD64Builder builder(kD64Tracks35);
    builder.Sector(1, 0)[5] = 0x11;
    builder.Sector(17, 20)[0] = 0x22;
    builder.Sector(18, 0)[7] = 0x33;  // also track 17 sector 21: one bound for every zone
    const TD64Image image = builder.Image();

    TSector buffer{};
    ASSERT_TRUE(image.ReadSector(1, 0, buffer));
    EXPECT_EQ(buffer[5], 0x11);
    ASSERT_TRUE(image.ReadSector(17, 21, buffer));
    EXPECT_EQ(buffer[7], 0x33);

    struct TCase {
        int track, sector;
    };
    const TCase invalid[] = {{0, 0}, {1, 22}, {1, -1}, {36, 0}, {41, 0}, {18, 255}, {-1, 3}};
    for (const TCase& c : invalid) {
        // The marker value shows whether a refused read touched the buffer; both ends are checked.
        buffer.fill(0x5A);
        EXPECT_FALSE(image.ReadSector(c.track, c.sector, buffer)) << c.track << "," << c.sector;
        EXPECT_EQ(buffer[0], 0x5A);
        EXPECT_EQ(buffer[255], 0x5A);
    }
    // Track 35 sector 21 lies past the end of the data: it reads as zeros.
    buffer.fill(0x5A);
    // Its index is 598 + 4 * 17 + 21 = 687, beyond the last sector 682. The read still succeeds,
    // and the zero replacing the marker shows that the buffer was written.
    ASSERT_TRUE(image.ReadSector(35, 21, buffer));
    EXPECT_EQ(buffer[0], 0);
}

TEST(TD64Image, ReadsTracks36To40OnlyOnFortyTrackImages)
{
    TD64Builder builder(kD64Tracks40);
    builder.Sector(40, 16)[3] = 0x44;
    const TD64Image image = builder.Image();
    TSector buffer{};
    ASSERT_TRUE(image.ReadSector(40, 16, buffer));
    EXPECT_EQ(buffer[3], 0x44);
    // With false as the last argument, track 36 is refused even though this image has 40 tracks.
    EXPECT_FALSE(image.ReadSector(36, 0, buffer, false));

    const TD64Image unknown(std::vector<std::uint8_t>(kD64Tracks35 + 3, 0));
    EXPECT_FALSE(unknown.ReadSector(1, 0, buffer));
}

TEST(TD64Image, ErrorBytesAreIgnored)
{
    TD64Builder plain(kD64Tracks35);
    // This is the last byte before the error bytes, so reading at a shifted offset would not
    // return 0x77.
    plain.Sector(35, 16)[255] = 0x77;
    std::vector<std::uint8_t> withErrors = plain.Bytes();
    withErrors.resize(kD64Tracks35WithErrors, 0x01);
    const TD64Image image(withErrors);
    TSector buffer{};
    ASSERT_TRUE(image.ReadSector(35, 16, buffer));
    EXPECT_EQ(buffer[255], 0x77);
}

TEST(TD64Image, FromFileReadsTheImageAndRefusesNothingByItsSize)
{
    test::TTempDir dir;
    TD64Builder builder;
    builder.Sector(18, 0)[0x90] = 'Q';
    {
        // The inner scope closes both streams, so the files are fully written before FromFile
        // opens them.
        std::ofstream out(dir / "disk.d64", std::ios::binary);
        out.write(reinterpret_cast<const char*>(builder.Bytes().data()),
                  static_cast<std::streamsize>(builder.Bytes().size()));
        std::ofstream big(dir / "big.d64", std::ios::binary);
        const std::vector<char> bytes(kD64MaxReadBytes + 5000, 1);
        big.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    const TD64Image image = TD64Image::FromFile(dir / "disk.d64");
    ASSERT_EQ(image.Tracks(), 35);
    TSector buffer{};
    image.ReadSector(18, 0, buffer);
    EXPECT_EQ(buffer[0x90], 'Q');
    // A file over the read limit does not throw; it only yields an unrecognised image. A missing
    // file does throw.
    EXPECT_FALSE(TD64Image::FromFile(dir / "big.d64").Recognised());
    EXPECT_THROW(TD64Image::FromFile(dir / "missing.d64"), EFileError);
}

TEST(TSectorChain, VisitsEachSectorOnceAndStopsAtInvalidLinks)
{
    TD64Builder builder;
    builder.SetLink({1, 0}, {1, 1});
    builder.SetLink({1, 1}, {1, 2});
    builder.SetLink({1, 2}, {1, 0});  // back to the start
    builder.SetLink({2, 0}, {2, 1});
    builder.SetLink({2, 1}, {36, 0});  // a track the image does not have
    builder.SetLink({2, 2}, {0, 9});
    const TD64Image image = builder.Image();

    const auto hops = [&](TSectorLink first) {
        TSectorChain chain(image, first);
        TSector sector{};
        int count = 0;
        while (chain.Next(sector)) ++count;
        return count;
    };
    // The loop stops after three sectors, at the link back to the first. The next chain stops
    // after two, at the invalid track 36, and a chain starting on track 0 has no sector at all.
    EXPECT_EQ(hops({1, 0}), 3);
    EXPECT_EQ(hops({2, 0}), 2);
    EXPECT_EQ(hops({0, 5}), 0);

    TSectorChain last(image, {2, 2});
    TSector sector{};
    ASSERT_TRUE(last.Next(sector));
    EXPECT_TRUE(last.AtLinkEnd());
    EXPECT_EQ(SectorData(sector, true).size(), 8u);  // bytes 2..9
    // With false the link byte is not used as an end, so all bytes from 2 to 255 count as data.
    EXPECT_EQ(SectorData(sector, false).size(), 254u);
}

}  // namespace
}  // namespace velkar
