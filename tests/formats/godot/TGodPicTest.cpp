/*
 * Tests TGodPic in both directions: hand-built packed files are loaded and compared with expected
 * pixels, and index maps are saved and compared with expected bytes. Clip and Picture wrap packed
 * data in a header and a closing $AD, the same byte that opens a run written as $AD, count, value.
 * MapOfTileBytes and Save go the other way, from unpacked tile bytes to a map to a file, so a
 * packing rule can be stated purely in bytes. TilePixel holds the tile layout that the pixel test
 * and the packing tests share.
 */
#include "formats/godot/TGodPic.h"

#include "../ShippedPalette.h"
#include "core/EVelkarError.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace velkar {
namespace {

using Bytes = std::vector<std::uint8_t>;

class TGodPicTest : public test::TShippedPaletteTest {};

// Bytes 6 and 7 hold the size in tiles of 8 x 8 pixels, so Clip(3, 2, ...) is 24 x 16 pixels and
// needs 6 * 32 = 192 unpacked bytes. The packed data is not checked against that size, which lets
// tests build clips that hold too little or too much.
Bytes Clip(std::uint8_t widthTiles, std::uint8_t heightTiles, const Bytes& packed)
{
    Bytes file{'G', 'O', 'D', '1', 0, 0, widthTiles, heightTiles};
    file.insert(file.end(), packed.begin(), packed.end());
    file.push_back(0xAD);
    return file;
}

// GOD0 carries no size: the packed data starts right at byte 4, and the reader is expected to take
// 320 x 200 pixels, which is 32000 unpacked bytes.
Bytes Picture(const Bytes& packed)
{
    Bytes file{'G', 'O', 'D', '0'};
    file.insert(file.end(), packed.begin(), packed.end());
    file.push_back(0xAD);
    return file;
}

// The C64 colour of pixel (x, y) of one tile from its 32 unpacked bytes, read as the file describes
// a tile: four bytes a line, the left pixel of a byte in its high nibble.
std::uint8_t TilePixel(const Bytes& tile, int x, int y)
{
    // Pixel (5, 2) lies in byte 4 * 2 + 5 / 2 = 10 and, as x is odd, in its low nibble. The nibble
    // is a luminance rank, so it goes through LumaToC64 before it can be compared with an index
    // map.
    const std::uint8_t byte = tile[static_cast<std::size_t>(4 * y + x / 2)];
    return LumaToC64[x % 2 == 0 ? byte >> 4 : byte & 15];
}

// A map one tile row high whose tiles hold the given unpacked bytes (32 a tile).
TByteMap MapOfTileBytes(const Bytes& bytes)
{
    // The division drops a last tile of fewer than 32 bytes, so callers pass whole tiles only.
    const int tiles = static_cast<int>(bytes.size() / 32);
    TByteMap map(8 * tiles, 8);
    for (int t = 0; t < tiles; ++t) {
        const Bytes tile(bytes.begin() + 32 * t, bytes.begin() + 32 * (t + 1));
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) map.SetValue(8 * t + x, y, TilePixel(tile, x, y));
    }
    return map;
}

// The stream starts out with three stale bytes. Callers compare the result from its first byte, so
// they also prove that SaveToStream replaces the content instead of appending to it.
Bytes Save(const TByteMap& map)
{
    TGodPic writer;
    writer.IndexMap() = map;
    Bytes stream{1, 2, 3};
    writer.SaveToStream(stream);
    return stream;
}

TEST_F(TGodPicTest, PixelsOfATileInFileOrder)
{
    Bytes tile(32);
    // The values run from 3 to 220 in steps of 7 and never hit $AD (173), so the tile can stand in
    // the file as plain literals without an escape.
    for (std::size_t i = 0; i < tile.size(); ++i) tile[i] = static_cast<std::uint8_t>(i * 7 + 3);
    TGodPic picture;
    picture.LoadFromStream(Clip(1, 1, tile));
    ASSERT_EQ(picture.GetWidth(), 8);
    ASSERT_EQ(picture.GetHeight(), 8);
    EXPECT_EQ(picture.LoadStatus(), TLoadStatus::Ok);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) EXPECT_EQ(picture.IndexMap().Value(x, y), TilePixel(tile, x, y)) << x << "," << y;
}

TEST_F(TGodPicTest, TilesGoLeftToRightThenDown)
{
    // Three tiles a row, two rows: tile t is filled with luminance rank t by a run of 32 bytes.
    Bytes packed;
    // Multiplying by 0x11 puts the rank in both nibbles: tile 5 is filled with 0x55, so all its 64
    // pixels have rank 5.
    for (std::uint8_t t = 0; t < 6; ++t) packed.insert(packed.end(), {0xAD, 32, static_cast<std::uint8_t>(t * 0x11)});
    TGodPic picture;
    picture.LoadFromStream(Clip(3, 2, packed));
    ASSERT_EQ(picture.GetWidth(), 24);
    ASSERT_EQ(picture.GetHeight(), 16);
    // Pixel (17, 9) belongs to tile 3 * (9 / 8) + 17 / 8 = 5, the last one of the second row.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 24; ++x) EXPECT_EQ(picture.IndexMap().Value(x, y), LumaToC64[3 * (y / 8) + x / 8]);
}

TEST_F(TGodPicTest, CountZeroMeans256AndTheLastClipPixelIsDrawn)
{
    // 2 x 4 tiles = 256 bytes: one run of 256 fills the clip exactly, its last pixel included.
    TGodPic picture;
    // The byte 0x1F alternates ranks 1 and 15, so the last two pixels differ and a reader that
    // stops one nibble early is noticed.
    picture.LoadFromStream(Clip(2, 4, {0xAD, 0, 0x1F}));
    ASSERT_EQ(picture.GetWidth(), 16);
    ASSERT_EQ(picture.GetHeight(), 32);
    EXPECT_EQ(picture.LoadStatus(), TLoadStatus::Ok);
    EXPECT_EQ(picture.IndexMap().Value(14, 31), 6);  // rank 1: blue
    EXPECT_EQ(picture.IndexMap().Value(15, 31), 1);  // rank 15: white
    EXPECT_EQ(picture.Picture().Pixel(15, 31), Colour(1));
}

// Rank 1 is blue, colour 6. A reader that took the nibble for a colour index would show colour 1,
// white, instead.
TEST_F(TGodPicTest, GoDotColourIsALuminanceRank)
{
    TGodPic picture;
    picture.LoadFromStream(Clip(1, 1, {0xAD, 32, 0x11}));
    EXPECT_EQ(picture.IndexMap().Value(0, 0), 6);
    EXPECT_EQ(picture.Picture().Pixel(0, 0), Colour(6));
}

TEST_F(TGodPicTest, EscapedEscapeIsOneDataByte)
{
    // A data byte equal to the escape can only be stored as a run, here of length 1. With the 31
    // zeros after it the tile has its 32 bytes, and $AD itself shows as ranks 10 and 13 in the
    // first two pixels.
    Bytes packed{0xAD, 1, 0xAD};
    packed.insert(packed.end(), {0xAD, 31, 0x00});
    TGodPic picture;
    picture.LoadFromStream(Clip(1, 1, packed));
    EXPECT_EQ(picture.IndexMap().Value(0, 0), LumaToC64[10]);
    EXPECT_EQ(picture.IndexMap().Value(1, 0), LumaToC64[13]);
    EXPECT_EQ(picture.IndexMap().Value(2, 0), 0);
    EXPECT_EQ(picture.LoadStatus(), TLoadStatus::Ok);
}

TEST_F(TGodPicTest, FullPictureAndItsNibbleBound)
{
    Bytes packed;
    // 125 runs of 256 are 32000 bytes or 64000 nibbles, exactly one for each of the 320 x 200
    // pixels.
    for (int i = 0; i < 125; ++i) packed.insert(packed.end(), {0xAD, 0, 0x77});
    TGodPic picture;
    picture.LoadFromStream(Picture(packed));
    ASSERT_EQ(picture.GetWidth(), 320);
    ASSERT_EQ(picture.GetHeight(), 200);
    EXPECT_EQ(picture.LoadStatus(), TLoadStatus::Ok);
    EXPECT_EQ(picture.IndexMap().Value(319, 199), LumaToC64[7]);
    const TByteMap full = picture.IndexMap();

    // Data beyond the picture (past the 64004 nibbles GoDot keeps) changes nothing.
    for (int i = 0; i < 40; ++i) packed.insert(packed.end(), {0xAD, 0, 0xFF});
    // The same object loads a second time, now from 165 runs or 42240 bytes. The surplus holds
    // rank 15 and the picture rank 7, so any surplus nibble that reached a pixel would break the
    // comparison.
    picture.LoadFromStream(Picture(packed));
    EXPECT_EQ(picture.IndexMap(), full);
}

TEST_F(TGodPicTest, OddFiles)
{
    struct TCase {
        const char* what;
        Bytes file;
        int width, height;
        TLoadStatus status;
    };
    // A clip with one side of zero tiles keeps the other side and is complete, because it needs no
    // data. A size of 41 x 25 tiles is refused outright, while 40 x 25 is accepted and merely
    // lacks data. When the header ends after the width, the width still counts and the height
    // becomes 0. In the last case the $AD after the header is the end mark, not the start of a
    // run.
    const TCase cases[] = {
        {"unknown signature", {'G', 'O', 'D', '2', 0, 0, 1, 1, 0xAD}, 0, 0, TLoadStatus::Unrecognised},
        {"empty file", {}, 0, 0, TLoadStatus::Unrecognised},
        {"clip zero tiles wide", Clip(0, 5, {0x12, 0x34}), 0, 40, TLoadStatus::Ok},
        {"clip zero tiles high", Clip(3, 0, {}), 24, 0, TLoadStatus::Ok},
        {"clip of 40 x 25 tiles", Clip(40, 25, {0xAD, 0, 0x11}), 320, 200, TLoadStatus::Truncated},
        {"clip larger than GoDot holds", Clip(41, 25, {0xAD, 0, 0x11}), 0, 0, TLoadStatus::Unrecognised},
        {"clip header cut", {'G', 'O', 'D', '1', 0, 0, 1}, 8, 0, TLoadStatus::Truncated},
        {"picture data cut", Picture({0xAD, 0, 0x11}), 320, 200, TLoadStatus::Truncated},
        {"clip without data", {'G', 'O', 'D', '1', 0, 0, 1, 1, 0xAD}, 8, 8, TLoadStatus::Truncated},
    };
    for (const TCase& c : cases) {
        TGodPic picture;
        picture.LoadFromStream(c.file);
        EXPECT_EQ(picture.GetWidth(), c.width) << c.what;
        EXPECT_EQ(picture.GetHeight(), c.height) << c.what;
        EXPECT_EQ(picture.IndexMap().Width(), c.width) << c.what;
        EXPECT_EQ(picture.LoadStatus(), c.status) << c.what;
        // Even a file that is not recognised leaves the object loaded, with a picture of 0 x 0,
        // rather than empty.
        EXPECT_FALSE(picture.GetEmpty()) << c.what;
    }
}

TEST_F(TGodPicTest, WritesGod0ForAFullScreenOfRunsOf256)
{
    const Bytes file = Save(TByteMap(320, 200));  // all black: 32000 bytes 0
    Bytes expected{'G', 'O', 'D', '0'};
    // 32000 / 256 leaves no remainder, so there is no shorter run at the end. The file is 4 + 125
    // * 3 + 1 = 380 bytes long.
    for (int i = 0; i < 125; ++i) expected.insert(expected.end(), {0xAD, 0, 0x00});
    expected.push_back(0xAD);
    EXPECT_EQ(file, expected);
}

TEST_F(TGodPicTest, WritesGod1ForOtherSizes)
{
    const Bytes half = Save(TByteMap(160, 200));
    // The comparison below takes the first eight bytes by iterator, so a shorter file has to stop
    // the test here.
    ASSERT_GE(half.size(), 8u);
    EXPECT_EQ(Bytes(half.begin(), half.begin() + 8), (Bytes{'G', 'O', 'D', '1', 0, 0, 20, 25}));

    // Pixels beyond whole tiles are not written: 12 x 10 keeps one tile.
    EXPECT_EQ(Save(TByteMap(12, 10)), (Bytes{'G', 'O', 'D', '1', 0, 0, 1, 1, 0xAD, 32, 0x00, 0xAD}));
    // A map without pixels still gives a valid file: the header with size 0 x 0, followed at once
    // by the end mark.
    EXPECT_EQ(Save(TByteMap(0, 0)), (Bytes{'G', 'O', 'D', '1', 0, 0, 0, 0, 0xAD}));
}

TEST_F(TGodPicTest, PackingRules)
{
    auto filled = [](std::size_t count, std::uint8_t value) { return Bytes(count, value); };
    auto join = [](std::initializer_list<Bytes> parts) {
        Bytes all;
        for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
        return all;
    };
    struct TCase {
        const char* what;
        Bytes tileBytes;  // a multiple of 32
        Bytes packed;     // what follows the header, before the end mark
    };
    // A run costs three bytes, so three equal bytes gain nothing from it and runs start at four.
    // The escape byte is the exception: each $AD becomes its own run of length 1, even when four
    // stand in a row. A run ends at 256, written as count 0, and what is left is judged afresh, so
    // the 257th byte becomes a literal.
    const TCase cases[] = {
        {"three equal bytes stay literal", join({filled(3, 0x12), filled(29, 0x34)}),
         join({filled(3, 0x12), {0xAD, 29, 0x34}})},
        {"four equal bytes make a run", join({filled(4, 0x12), {0x56, 0x78}, filled(26, 0x34)}),
         {0xAD, 4, 0x12, 0x56, 0x78, 0xAD, 26, 0x34}},
        {"a data byte $AD is escaped, also in a row", join({filled(4, 0xAD), filled(28, 0x00)}),
         {0xAD, 1, 0xAD, 0xAD, 1, 0xAD, 0xAD, 1, 0xAD, 0xAD, 1, 0xAD, 0xAD, 28, 0x00}},
        {"257 equal bytes: a run of 256 and one literal", join({filled(257, 0x9C), filled(31, 0x01)}),
         {0xAD, 0, 0x9C, 0x9C, 0xAD, 31, 0x01}},
    };
    for (const TCase& c : cases) {
        const TByteMap map = MapOfTileBytes(c.tileBytes);
        const Bytes file = Save(map);
        // These maps are 8 pixels high and so are saved as GOD1: cutting off the 8 header bytes
        // and the end mark leaves just the packed data.
        const Bytes packed(file.begin() + 8, file.end() - 1);
        EXPECT_EQ(packed, c.packed) << c.what;
        EXPECT_EQ(file.back(), 0xAD) << c.what;

        TGodPic reread;
        reread.LoadFromStream(file);
        EXPECT_EQ(reread.IndexMap(), map) << c.what;
    }
}

TEST_F(TGodPicTest, WriteReadRoundTrips)
{
    // The fixed seed gives the same noise in every run, so a failure can be repeated. The values
    // stay below 16, since a pixel has only a nibble in the file.
    std::mt19937 random(6);
    for (const auto& [width, height] : {std::pair{320, 200}, std::pair{24, 16}, std::pair{8, 200}}) {
        TByteMap map(width, height);
        // Long runs, short runs and noise, so every packing form occurs.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                map.SetValue(x, y, static_cast<std::uint8_t>(y < height / 2 ? (x / 40) % 16 : random() % 16));
        TGodPic reread;
        reread.LoadFromStream(Save(map));
        EXPECT_EQ(reread.LoadStatus(), TLoadStatus::Ok);
        EXPECT_EQ(reread.IndexMap(), map) << width << "x" << height;
    }
}

TEST_F(TGodPicTest, RefusesClipsGoDotCannotHold)
{
    // A side of 2048 pixels is 256 tiles, one more than a header byte can hold. 328 x 200 is 41 x
    // 25 tiles, which fits the header but needs 32800 bytes, more than the 32000 of a full
    // picture.
    for (const auto& [width, height] : {std::pair{2048, 8}, std::pair{8, 2048}, std::pair{328, 200}}) {
        TGodPic writer;
        writer.IndexMap().SetSize(width, height);
        Bytes stream;
        EXPECT_THROW(writer.SaveToStream(stream), EVelkarError) << width << "x" << height;
    }
    // 250 tiles of 32 bytes: 31 runs of 256 and one of 64.
    EXPECT_EQ(Save(TByteMap(8, 2000)).size(), 8u + 3 * 31 + 3 + 1);
}

TEST_F(TGodPicTest, RegistersItsTwoExtensions)
{
    TPictureRegistry registry;
    RegisterGodPic(registry);
    ASSERT_EQ(registry.Formats().size(), 2u);
    EXPECT_EQ(registry.Find("A.4BT")->description, "GoDot-Bild");
    EXPECT_EQ(registry.Find("a.clp")->description, "GoDot-Clip");
    EXPECT_EQ(registry.Find("a.clp")->className, "TGodPic");
}

TEST_F(TGodPicTest, RealFilesDecodeWhole)
{
    int files = 0;
    for (const char* folder : {"4bt", "clp"}) {
        const auto dir = test::SamplesDir() / folder;
        // A missing sample folder is passed over, and the test is skipped only if neither folder
        // yields a file.
        if (!std::filesystem::is_directory(dir)) continue;
        for (const auto& entry : std::filesystem::directory_iterator(dir)) {
            TGodPic picture;
            picture.LoadFromFile(entry.path());
            EXPECT_EQ(picture.LoadStatus(), TLoadStatus::Ok) << entry.path();
            if (std::string_view(folder) == "4bt") {
                EXPECT_EQ(picture.GetWidth(), 320) << entry.path();
                EXPECT_EQ(picture.GetHeight(), 200) << entry.path();
            } else {
                EXPECT_GT(picture.GetWidth() * picture.GetHeight(), 0) << entry.path();
            }
            ++files;
        }
    }
    if (files == 0) GTEST_SKIP() << "no GoDot samples";
}

TEST_F(TGodPicTest, EveryTruncationAndFlippedByteEndsInAPicture)
{
    Bytes mixed;
    // None of these 40 values is $AD, so they are read as literals. With the runs after them the
    // data unpacks to 40 + 256 + 1 + 200 = 497 bytes, too many for the clip's 192 and far too few
    // for a full picture.
    for (int i = 0; i < 40; ++i) mixed.push_back(static_cast<std::uint8_t>(i * 37));
    mixed.insert(mixed.end(), {0xAD, 0, 0x42, 0xAD, 1, 0xAD, 0xAD, 200, 0x13});
    const Bytes fixtures[] = {Clip(3, 2, mixed), Picture(mixed)};
    for (const Bytes& fixture : fixtures) {
        // The load status is left open, because damage may lead to any of them. What must hold is
        // that loading does not throw and that the drawn picture and the index map agree in size.
        auto check = [](const Bytes& file) {
            TGodPic picture;
            picture.LoadFromStream(file);
            EXPECT_EQ(picture.Picture().Width(), picture.IndexMap().Width());
            EXPECT_EQ(picture.Picture().Height(), picture.IndexMap().Height());
        };
        for (std::size_t length = 0; length <= fixture.size(); ++length)
            check(Bytes(fixture.begin(), fixture.begin() + static_cast<std::ptrdiff_t>(length)));
        for (std::size_t i = 0; i < fixture.size(); ++i) {
            Bytes flipped = fixture;
            // Inverting all bits also hits the signature, the size bytes and the run counts: a
            // width of 3 tiles becomes 252.
            flipped[i] ^= 0xFF;
            check(flipped);
        }
    }
}

}  // namespace
}  // namespace velkar
