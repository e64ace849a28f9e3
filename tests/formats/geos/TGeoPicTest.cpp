/*
 * Builds small GEOS streams in memory, loads them through TGeoPic and compares kind, size, status
 * and palette indexes with values worked out by hand. GeosStream lays out the headers and record
 * table, while PaintRecord and Entry supply record contents, both packed by Literals; PhotoScrap
 * builds its own stream because a scrap has no record table. Row8 then reads eight decoded pixels
 * back. What a second load does depends on the kind: albums and geoWrite documents decode the
 * newly chosen entry, whereas a geoPaint object keeps its first picture, so most tests start with
 * a fresh object. The last tests read sample documents from disk and skip themselves when those
 * are absent.
 */
#include "formats/geos/TGeoPic.h"

#include "../ShippedPalette.h"
#include "core/FileIo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string_view>
#include <vector>

namespace velkar {
namespace {

using Bytes = std::vector<std::uint8_t>;

class TGeoPicTest : public test::TShippedPaletteTest {};

// Each class name is exactly 16 characters, with the version in the last four. Letter case and
// padding are part of the name, so a shorter name such as "Text Scrap  V1.0" gets a second space
// before the version.
constexpr std::string_view kPaintClass = "Paint Image V1.1";
constexpr std::string_view kAlbum21Class = "photo album V2.1";
constexpr std::string_view kWriteClass = "Write Image V2.1";
constexpr std::string_view kScrapClass = "Photo Scrap V1.1";

// number is the index into the 127-pair record table, so it must be 0 to 126. bytes is the payload
// without padding; GeosStream pads it to whole blocks.
struct TRecord {
    int number;
    Bytes bytes;
};

// Block 0, the info block with the class name (from stream byte 329), the record table (empty
// pairs alternate between the two empty forms), then each record from a block boundary.
Bytes GeosStream(std::string_view className, const std::vector<TRecord>& records)
{
    // Three blocks of 254 bytes: block 0 at 0, the info block at 254 and the record table at 508.
    // Table pair r therefore sits at 508 + 2r and 509 + 2r, and record data starts at 762.
    Bytes stream(3 * 254, 0);
    std::copy(className.begin(), className.end(), stream.begin() + 329);
    for (int r = 1; r < 127; r += 2) stream[509 + 2 * r] = 255;
    // Data is appended in list order while the table is filled by number, so callers must list
    // records in ascending number for the two to agree.
    for (const TRecord& record : records) {
        // Rounds up to whole blocks, with at least one even for an empty record. The pair holds
        // the block count and the bytes used in the last block: 300 bytes give 2 blocks and 300 -
        // 254 = 46.
        const std::size_t blocks = std::max<std::size_t>(1, (record.bytes.size() + 253) / 254);
        stream[508 + 2 * record.number] = static_cast<std::uint8_t>(blocks);
        stream[509 + 2 * record.number] = static_cast<std::uint8_t>(record.bytes.size() - (blocks - 1) * 254);
        Bytes padded = record.bytes;
        padded.resize(blocks * 254, 0);
        stream.insert(stream.end(), padded.begin(), padded.end());
    }
    return stream;
}

// Compacted as literal runs of at most `longest` bytes, each led by code first + length.
Bytes Literals(const Bytes& raw, std::uint8_t first, std::size_t longest)
{
    Bytes packed;
    // The code byte must not overflow, so first + longest has to stay below 256. With first 128
    // and longest 92, nine raw bytes become code 137 and the nine bytes, and the largest code is
    // 220.
    for (std::size_t i = 0; i < raw.size(); i += longest) {
        const std::size_t count = std::min(longest, raw.size() - i);
        packed.push_back(static_cast<std::uint8_t>(first + count));
        packed.insert(packed.end(), raw.begin() + static_cast<std::ptrdiff_t>(i),
                      raw.begin() + static_cast<std::ptrdiff_t>(i + count));
    }
    return packed;
}

// A geoPaint record of two card rows: every line of row j is bitmap byte bits[j], every card of
// row j has colour byte colours[j].
Bytes PaintRecord(std::array<std::uint8_t, 2> bits, std::array<std::uint8_t, 2> colours)
{
    // Offsets within the unpacked record: 640 bitmap bytes (80 cards of 8 lines) for each of the
    // two rows, 8 unused zero bytes at 1280, then 80 colour bytes per row, 1448 in all.
    Bytes raw(1448, 0);
    std::fill_n(raw.begin(), 640, bits[0]);
    std::fill_n(raw.begin() + 640, 640, bits[1]);
    std::fill_n(raw.begin() + 1288, 80, colours[0]);
    std::fill_n(raw.begin() + 1368, 80, colours[1]);
    return Literals(raw, 0, 63);
}

// An album or geoWrite entry: width in cards, height, the compacted bitmap (and colours), and the
// final byte that is not data.
Bytes Entry(std::uint8_t widthCards, std::uint16_t height, const Bytes& raw)
{
    Bytes entry{widthCards, static_cast<std::uint8_t>(height & 0xFF), static_cast<std::uint8_t>(height >> 8)};
    const Bytes packed = Literals(raw, 128, 92);
    entry.insert(entry.end(), packed.begin(), packed.end());
    // The extra byte counts towards the record length in the table, so a decoder that took
    // everything up to the record's end as packed data would read 0x55 as another code.
    entry.push_back(0x55);
    return entry;
}

// A one-card entry whose eight lines are bits and whose card colour is colour (albums).
Bytes CardEntry(std::uint8_t bits, std::uint8_t colour)
{
    // Eight bitmap bytes and one colour byte, nine raw bytes in all; with the size header, one
    // code byte and the final byte the entry is 14 bytes long.
    Bytes raw(8, bits);
    raw.push_back(colour);
    return Entry(1, 8, raw);
}

// The size header follows the info block directly at 508, where the other kinds have their record
// table. Nothing is appended after the packed data, unlike in Entry.
Bytes PhotoScrap(std::uint8_t widthCards, std::uint16_t height, const Bytes& raw)
{
    Bytes stream(508, 0);
    std::copy(kScrapClass.begin(), kScrapClass.end(), stream.begin() + 329);
    stream.insert(stream.end(), {widthCards, static_cast<std::uint8_t>(height & 0xFF), static_cast<std::uint8_t>(height >> 8)});
    const Bytes packed = Literals(raw, 128, 91);
    stream.insert(stream.end(), packed.begin(), packed.end());
    return stream;
}

// The index map's pixels from x to x + 7 on line y.
Bytes Row8(const TGeoPic& picture, int x, int y)
{
    Bytes row;
    for (int i = 0; i < 8; ++i) row.push_back(picture.IndexMap().Value(x + i, y));
    return row;
}

TEST_F(TGeoPicTest, KindFromTheClassName)
{
    struct TCase {
        std::string_view className;
        const char* kind;
    };
    // The version decides as well as the name: albums V1.0 and V2.1 are separate kinds, and V3.0
    // is not recognised although its name matches.
    const TCase cases[] = {
        {kPaintClass, kGeoPaintKind},      {"photo album V1.0", kGeoAlbum10Kind},
        {kAlbum21Class, kGeoAlbum21Kind},  {kScrapClass, kGeoScrapKind},
        {kWriteClass, kGeoWritePictureKind}, {"photo album V3.0", ""},
        {"DESKtOP am  V2.0", ""},
    };
    for (const TCase& c : cases) {
        TGeoPic picture;
        picture.LoadFromStream(GeosStream(c.className, {}));
        EXPECT_EQ(picture.Kind(), c.kind) << c.className;
        // Compares two truth values, so it works in both directions: an unknown class must be
        // Unrecognised, and a known class must not be, even though these streams hold no records.
        EXPECT_EQ(picture.LoadStatus() == TLoadStatus::Unrecognised, std::string_view(c.kind).empty()) << c.className;
    }
}

TEST_F(TGeoPicTest, UnknownClassGivesNoPictureAndNoError)
{
    TGeoPic picture;
    // The record is a valid geoPaint one, so the missing picture can only come from the class name
    // and not from missing data.
    picture.LoadFromStream(GeosStream("Text Scrap  V1.0", {{0, PaintRecord({0xFF, 0}, {0x10, 0x10})}}));
    EXPECT_EQ(picture.GetWidth(), 0);
    EXPECT_EQ(picture.GetHeight(), 0);
    EXPECT_EQ(picture.LoadStatus(), TLoadStatus::Unrecognised);
    // The object still counts as loaded, although it has no picture to show.
    EXPECT_FALSE(picture.GetEmpty());
}

TEST_F(TGeoPicTest, GeoPaintStacksItsRecordsWithoutGaps)
{
    TGeoPic picture;
    picture.LoadFromStream(GeosStream(kPaintClass, {{0, PaintRecord({0xFF, 0x00}, {0x25, 0x37})},
                                                     {1, PaintRecord({0x0F, 0xFF}, {0x4E, 0x9A})},
                                                     {44, PaintRecord({0xFF, 0xAA}, {0xC6, 0xB1})}}));
    EXPECT_EQ(picture.Kind(), kGeoPaintKind);
    ASSERT_EQ(picture.GetWidth(), 640);
    ASSERT_EQ(picture.GetHeight(), 48);
    EXPECT_EQ(picture.LoadStatus(), TLoadStatus::Ok);
    EXPECT_EQ(Row8(picture, 0, 0), Bytes(8, 2));                            // record 0, row 0: foreground
    EXPECT_EQ(Row8(picture, 632, 15), Bytes(8, 7));                         // record 0, row 1: background
    EXPECT_EQ(Row8(picture, 8, 16), (Bytes{14, 14, 14, 14, 4, 4, 4, 4}));   // record 1, bit 7 leftmost
    EXPECT_EQ(Row8(picture, 0, 24), Bytes(8, 9));
    EXPECT_EQ(Row8(picture, 0, 32), Bytes(8, 12));                          // record 44 right below
    // 0xAA alternates set and clear bits, and colour byte 0xB1 gives 11 for set and 1 for clear.
    EXPECT_EQ(Row8(picture, 0, 47), (Bytes{11, 1, 11, 1, 11, 1, 11, 1}));
    // Row8 only sees palette indexes; this checks that the rendered picture has the matching
    // colour.
    EXPECT_EQ(picture.Picture().Pixel(0, 32), Colour(12));
}

TEST_F(TGeoPicTest, GeoPaintWithoutRecordsIs640x0)
{
    TGeoPic picture;
    picture.LoadFromStream(GeosStream(kPaintClass, {{45, PaintRecord({0xFF, 0xFF}, {0x20, 0x20})}}));
    EXPECT_EQ(picture.Kind(), kGeoPaintKind);
    EXPECT_EQ(picture.GetWidth(), 640);
    EXPECT_EQ(picture.GetHeight(), 0);  // record 45 lies outside the page
    EXPECT_EQ(picture.LoadStatus(), TLoadStatus::Ok);
}

TEST_F(TGeoPicTest, ColourByteZeroIsBlackOnWhiteInGeoPaintAndAlbums)
{
    TGeoPic paint;
    // Read as an ordinary pair of nibbles, 0x00 would make set and clear bits both 0. Here clear
    // bits must come out as 1, so the zero byte has to be treated specially.
    paint.LoadFromStream(GeosStream(kPaintClass, {{3, PaintRecord({0xF0, 0x00}, {0x00, 0x00})}}));
    EXPECT_EQ(Row8(paint, 0, 0), (Bytes{0, 0, 0, 0, 1, 1, 1, 1}));

    TGeoPic album;
    album.LoadFromStream(GeosStream("photo album V1.0", {{0, CardEntry(0xF0, 0x00)}}));
    ASSERT_EQ(album.GetWidth(), 8);
    EXPECT_EQ(Row8(album, 0, 7), (Bytes{0, 0, 0, 0, 1, 1, 1, 1}));
}

TEST_F(TGeoPicTest, ColourByteZeroIsBlackOnBlackInPhotoScraps)
{
    Bytes raw(8, 0xF0);
    raw.push_back(0x00);
    TGeoPic scrap;
    scrap.LoadFromStream(PhotoScrap(1, 8, raw));
    EXPECT_EQ(scrap.Kind(), kGeoScrapKind);
    ASSERT_EQ(scrap.GetWidth(), 8);
    ASSERT_EQ(scrap.GetHeight(), 8);
    EXPECT_EQ(Row8(scrap, 0, 0), Bytes(8, 0));
}

TEST_F(TGeoPicTest, PhotoScrapColoursAreTheLastBytes)
{
    // Two cards wide, two card rows: 32 bitmap bytes, then four colour bytes in row order.
    Bytes raw(16, 0x80);
    raw.resize(32, 0x01);
    raw.insert(raw.end(), {0x12, 0x34, 0x56, 0x78});
    TGeoPic scrap;
    scrap.LoadFromStream(PhotoScrap(2, 16, raw));
    ASSERT_EQ(scrap.GetWidth(), 16);
    ASSERT_EQ(scrap.GetHeight(), 16);
    EXPECT_EQ(scrap.LoadStatus(), TLoadStatus::Ok);
    EXPECT_EQ(Row8(scrap, 0, 0), (Bytes{1, 2, 2, 2, 2, 2, 2, 2}));
    EXPECT_EQ(Row8(scrap, 8, 0), (Bytes{3, 4, 4, 4, 4, 4, 4, 4}));
    EXPECT_EQ(Row8(scrap, 8, 15), (Bytes{8, 8, 8, 8, 8, 8, 8, 7}));
}

TEST_F(TGeoPicTest, AlbumV21KeepsItsNamesRecordOutOfTheCount)
{
    std::vector<TRecord> records;
    // The colour bytes are 0x20, 0x30, 0x40 and 0x50 and all bits are set, so the index shown
    // identifies the entry: entry n, counted from 1, shows n + 1.
    for (std::uint8_t r = 0; r < 4; ++r) records.push_back({r, CardEntry(0xFF, static_cast<std::uint8_t>(0x10 * (r + 2)))});
    records.push_back({4, Bytes{'n', 'a', 'm', 'e', 's'}});
    const Bytes stream = GeosStream(kAlbum21Class, records);

    TGeoPic album;
    album.LoadFromStream(stream);
    EXPECT_EQ(album.Kind(), kGeoAlbum21Kind);
    EXPECT_EQ(album.ScrapCount(), 4);
    EXPECT_EQ(Row8(album, 0, 0), Bytes(8, 2));  // entry 1 first

    // Paging: the same object, Kind set, another entry chosen, the same stream again.
    album.SetShowFirstScrap(false);
    album.SetScrapIndex(4);
    album.LoadFromStream(stream);
    EXPECT_EQ(Row8(album, 0, 0), Bytes(8, 5));

    // The names record is no entry: the picture stays as it was.
    album.SetScrapIndex(5);
    album.LoadFromStream(stream);
    EXPECT_EQ(Row8(album, 0, 0), Bytes(8, 5));
    EXPECT_EQ(album.GetWidth(), 8);
}

TEST_F(TGeoPicTest, AlbumColoursFollowTheBitmap)
{
    // Two cards wide, 12 lines: 24 bitmap bytes, then colours of card rows 0 and 1.
    Bytes raw;
    for (int y = 0; y < 12; ++y) raw.insert(raw.end(), {0xC0, 0x03});
    raw.insert(raw.end(), {0x21, 0x43, 0x65, 0x87});
    TGeoPic album;
    // Records 0 and 1 are empty, so the first entry shown is record 2.
    album.LoadFromStream(GeosStream("photo album V1.0", {{2, Entry(2, 12, raw)}}));
    ASSERT_EQ(album.GetWidth(), 16);
    ASSERT_EQ(album.GetHeight(), 12);
    EXPECT_EQ(Row8(album, 0, 0), (Bytes{2, 2, 1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(Row8(album, 8, 7), (Bytes{3, 3, 3, 3, 3, 3, 4, 4}));
    EXPECT_EQ(Row8(album, 8, 11), (Bytes{7, 7, 7, 7, 7, 7, 8, 8}));
}

TEST_F(TGeoPicTest, GeoWritePicturesAreRecords64OnBlackOnWhite)
{
    Bytes picture(2 * 16, 0x0F);
    // Record 63 has the form of a picture but lies just below the picture range, so it must not be
    // counted. Record 0 fills two blocks, which makes the decoder go by block counts to reach
    // record 64. The gap from 65 to 69 is skipped, so record 70 is entry 2.
    const Bytes stream = GeosStream(kWriteClass, {{0, Bytes(300, 0x41)},
                                                   {63, Entry(1, 8, Bytes(8, 0xFF))},
                                                   {64, Entry(2, 16, picture)},
                                                   {70, Entry(3, 8, Bytes(24, 0xF0))}});
    TGeoPic document;
    document.LoadFromStream(stream);
    EXPECT_EQ(document.Kind(), kGeoWritePictureKind);
    EXPECT_EQ(document.ScrapCount(), 2);
    ASSERT_EQ(document.GetWidth(), 16);
    ASSERT_EQ(document.GetHeight(), 16);
    EXPECT_EQ(Row8(document, 8, 15), (Bytes{1, 1, 1, 1, 0, 0, 0, 0}));

    document.SetShowFirstScrap(false);
    document.SetScrapIndex(2);
    document.LoadFromStream(stream);
    ASSERT_EQ(document.GetWidth(), 24);
    ASSERT_EQ(document.GetHeight(), 8);
    EXPECT_EQ(Row8(document, 16, 7), (Bytes{0, 0, 0, 0, 1, 1, 1, 1}));
}

TEST_F(TGeoPicTest, GeoPaintAndScrapsDecodeOnAnObjectsFirstLoadOnly)
{
    TGeoPic picture;
    picture.LoadFromStream(GeosStream(kPaintClass, {{0, PaintRecord({0xFF, 0xFF}, {0x20, 0x20})}}));
    ASSERT_EQ(picture.GetHeight(), 16);
    // Had this stream been decoded, the height would be 32 and the colour 3. Code that wants
    // another geoPaint page needs a new object.
    picture.LoadFromStream(GeosStream(kPaintClass, {{0, PaintRecord({0xFF, 0xFF}, {0x30, 0x30})},
                                                     {1, PaintRecord({0xFF, 0xFF}, {0x30, 0x30})}}));
    EXPECT_EQ(picture.GetHeight(), 16);
    EXPECT_EQ(Row8(picture, 0, 0), Bytes(8, 2));
    EXPECT_EQ(picture.LoadStatus(), TLoadStatus::Ok);
}

TEST_F(TGeoPicTest, BoundsOfTheBuffers)
{
    // An entry asking for more than the 200000 unpacked bytes gives an empty picture.
    TGeoPic huge;
    // 255 cards by 65535 lines would need 16,711,425 bitmap bytes, far above the limit; the eight
    // bytes supplied do not matter.
    huge.LoadFromStream(GeosStream("photo album V1.0", {{0, Entry(255, 65535, Bytes(8, 0xFF))}}));
    EXPECT_EQ(huge.GetWidth(), 0);
    EXPECT_EQ(huge.GetHeight(), 0);
    EXPECT_EQ(huge.LoadStatus(), TLoadStatus::Unrecognised);

    // A stream longer than the 100000-byte file buffer: the rest is ignored.
    Bytes stream = GeosStream(kPaintClass, {{0, PaintRecord({0xFF, 0xFF}, {0x20, 0x20})}});
    stream.resize(100100, 0x99);
    TGeoPic longer;
    longer.LoadFromStream(stream);
    EXPECT_EQ(longer.GetHeight(), 16);
    // The record itself lies well inside the first 100000 bytes and decodes in full; the status
    // reports only the 100 bytes that were dropped.
    EXPECT_EQ(longer.LoadStatus(), TLoadStatus::Truncated);
    Bytes saved;
    longer.SaveToStream(saved);
    ASSERT_EQ(saved.size(), 100000u);
    EXPECT_TRUE(std::equal(saved.begin(), saved.end(), stream.begin()));
}

TEST_F(TGeoPicTest, SavesTheFileBuffer)
{
    const Bytes stream = GeosStream(kPaintClass, {{0, PaintRecord({0xFF, 0xFF}, {0x20, 0x20})}});
    TGeoPic picture;
    // Starts with content, so the empty result shows that saving clears the target instead of
    // leaving or appending to it.
    Bytes saved{1, 2, 3};
    picture.SaveToStream(saved);
    EXPECT_TRUE(saved.empty());  // nothing loaded: nothing written

    picture.LoadFromStream(stream);
    picture.SaveToStream(saved);
    // Saving writes the whole buffer and not the loaded length: the 2286 bytes of this stream come
    // back followed by zeros.
    ASSERT_EQ(saved.size(), 100000u);
    EXPECT_TRUE(std::equal(stream.begin(), stream.end(), saved.begin()));
    EXPECT_TRUE(std::all_of(saved.begin() + static_cast<std::ptrdiff_t>(stream.size()), saved.end(),
                            [](std::uint8_t b) { return b == 0; }));
}

TEST_F(TGeoPicTest, TruncatedRecordsAreReported)
{
    Bytes stream = GeosStream(kPaintClass, {{0, PaintRecord({0xFF, 0xFF}, {0x20, 0x20})}});
    // The packed record is 1471 bytes plus 53 of padding. Cutting 600 therefore removes 547 bytes
    // of data, among them all the colours, yet the height stays at the full 16 lines.
    stream.resize(stream.size() - 600);
    TGeoPic picture;
    picture.LoadFromStream(stream);
    EXPECT_EQ(picture.GetHeight(), 16);
    EXPECT_EQ(picture.LoadStatus(), TLoadStatus::Truncated);
}

TEST_F(TGeoPicTest, RegistersGeo)
{
    TPictureRegistry registry;
    RegisterGeoPic(registry);
    ASSERT_EQ(registry.Formats().size(), 1u);
    EXPECT_EQ(registry.Find("PIC.GEO")->description, "Geopaint");
    EXPECT_EQ(registry.Find("pic.geo")->className, "TGeoPic");
}

TEST_F(TGeoPicTest, EveryTruncationAndFlippedByteEndsInAPicture)
{
    Bytes scrapRaw(16, 0x5A);
    scrapRaw.insert(scrapRaw.end(), {0x12, 0x34});
    const Bytes fixtures[] = {
        GeosStream(kPaintClass, {{0, PaintRecord({0xFF, 0x0F}, {0x20, 0x00})}, {2, PaintRecord({0x3C, 0}, {0x45, 0})}}),
        GeosStream(kAlbum21Class, {{0, CardEntry(0x81, 0x12)}, {1, Entry(2, 9, Bytes(20, 0x66))}, {2, Bytes{'x'}}}),
        GeosStream(kWriteClass, {{0, Bytes(10, 1)}, {64, Entry(2, 8, Bytes(16, 0xAA))}}),
        PhotoScrap(2, 8, scrapRaw),
    };
    for (const Bytes& fixture : fixtures) {
        // A damaged stream may change kind, size or status, so the check only asks that the
        // rendered picture and the index map agree in size. Each stream gets a new object, since a
        // geoPaint one would not decode again.
        auto check = [](const Bytes& stream) {
            TGeoPic picture;
            picture.LoadFromStream(stream);
            EXPECT_EQ(picture.Picture().Width(), picture.IndexMap().Width());
            EXPECT_EQ(picture.Picture().Height(), picture.IndexMap().Height());
            // Also loads the last entry, the one that depends on the most table pairs and is the
            // first to lose data when the stream is cut.
            if (picture.HoldsScraps() && picture.ScrapCount() > 1) {
                picture.SetShowFirstScrap(false);
                picture.SetScrapIndex(picture.ScrapCount());
                picture.LoadFromStream(stream);
            }
        };
        // Tries every length through the headers and the start of the record data, including the
        // empty stream, then every seventh to limit the run time.
        for (std::size_t length = 0; length <= fixture.size(); length += (length < 780 ? 1 : 7))
            check(Bytes(fixture.begin(), fixture.begin() + static_cast<std::ptrdiff_t>(length)));
        for (std::size_t i = 0; i < fixture.size(); ++i) {
            if (i >= 3 * 254 + 40 && i % 5 != 0) continue;  // past the headers, a sample of the data bytes
            Bytes flipped = fixture;
            flipped[i] ^= 0xFF;
            check(flipped);
        }
    }
}

// Real documents, read in place.
std::filesystem::path GeoSample(const char* name) { return test::SamplesDir() / "geo" / name; }

TEST_F(TGeoPicTest, RealGeoPaintPage)
{
    const auto file = GeoSample("a10__gdesk64v106d.d64__GEOSMP1-1999.PIC.geo");
    if (!std::filesystem::exists(file)) GTEST_SKIP() << "no samples";
    TGeoPic picture;
    picture.LoadFromFile(file);
    EXPECT_EQ(picture.Kind(), kGeoPaintKind);
    EXPECT_EQ(picture.GetWidth(), 640);
    // 14 records of 16 lines each.
    EXPECT_EQ(picture.GetHeight(), 224);  // 14 records
    EXPECT_EQ(picture.LoadStatus(), TLoadStatus::Ok);
    // The page's picture (its left 320 x 200) in colour, the rest of the page plain.
    EXPECT_NE(picture.IndexMap().Value(10, 10), picture.IndexMap().Value(10, 150));
    EXPECT_EQ(picture.IndexMap().Value(600, 10), picture.IndexMap().Value(600, 220));
}

TEST_F(TGeoPicTest, RealGeoWriteDocumentsAndTheirPictures)
{
    const auto tools = GeoSample("geou__gEOutOOLS dOKde.cvt.geo");
    const auto noPictures = GeoSample("a10__geoCham64RTC.d64__TopSym.geo");
    if (!std::filesystem::exists(tools) || !std::filesystem::exists(noPictures)) GTEST_SKIP() << "no samples";

    TGeoPic textOnly;
    textOnly.LoadFromFile(noPictures);
    EXPECT_EQ(textOnly.Kind(), kGeoWritePictureKind);
    EXPECT_EQ(textOnly.ScrapCount(), 0);
    EXPECT_EQ(textOnly.GetWidth(), 0);

    const std::vector<std::uint8_t> bytes = ReadWholeFile(tools);
    TGeoPic document;
    document.LoadFromStream(bytes);
    ASSERT_EQ(document.ScrapCount(), 9);
    // Widths and heights in pixels, in entry order; the widths are multiples of 8 because entries
    // store them in cards.
    const std::pair<int, int> sizes[] = {{328, 104}, {328, 56}, {312, 136}, {320, 128}, {320, 80},
                                         {176, 112}, {88, 64},  {56, 16},   {32, 104}};
    document.SetShowFirstScrap(false);
    for (int entry = 1; entry <= 9; ++entry) {
        document.SetScrapIndex(static_cast<std::uint8_t>(entry));
        document.LoadFromStream(bytes);
        EXPECT_EQ(document.LoadStatus(), TLoadStatus::Ok) << entry;
        EXPECT_EQ(document.GetWidth(), sizes[entry - 1].first) << entry;
        EXPECT_EQ(document.GetHeight(), sizes[entry - 1].second) << entry;
        // Fetched again after each load, because the size changes from entry to entry. The index
        // map is read as one run of width x height values without gaps between lines.
        const auto* bits = document.IndexMap().Bits();
        const std::size_t pixels = static_cast<std::size_t>(document.GetWidth()) * document.GetHeight();
        const auto black = std::count(bits, bits + pixels, 0);
        EXPECT_GT(black, 0) << entry;                                   // something drawn,
        EXPECT_EQ(black + std::count(bits, bits + pixels, 1), static_cast<std::ptrdiff_t>(pixels)) << entry;  // in black on white
    }
}

TEST_F(TGeoPicTest, RealApplicationIsNoPicture)
{
    const auto file = GeoSample("gdesk__desktop.cvt.geo");
    if (!std::filesystem::exists(file)) GTEST_SKIP() << "no samples";
    TGeoPic picture;
    picture.LoadFromFile(file);
    EXPECT_EQ(picture.Kind(), "");
    EXPECT_EQ(picture.LoadStatus(), TLoadStatus::Unrecognised);
}

}  // namespace
}  // namespace velkar
