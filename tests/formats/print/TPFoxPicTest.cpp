/*
 * Tests TPFoxPic with built files of the kinds B, G and P, and with samples where they are
 * present. BitmapFile and PageFile put packed data between a header and trailing filler; the end
 * of the data follows from the file size, so the length of the filler matters. 0x9B starts a run,
 * whose count has two bytes in B and G files and one in P files. Unpacked bytes fill 8 x 8 cells
 * one after another, eight bytes a cell, and a set bit becomes index 0, black.
 */
#include "../FormatTestSupport.h"
#include "formats/print/TPFoxPic.h"

#include <algorithm>

namespace velkar {
namespace {

using test::Decoded;
using test::IndexRow;
using test::TBytes;

class TPFoxPicTest : public test::TPictureTest {};

// A "B" or "G" file: the first byte, the packed data and the five bytes that follow the data.
TBytes BitmapFile(char kind, const TBytes& data)
{
    TBytes file{static_cast<std::uint8_t>(kind)};
    file.insert(file.end(), data.begin(), data.end());
    // The last data byte lies at size - 6, so five bytes must follow it. 0xEE has set bits, so
    // filler taken for data would add black pixels and upset the counts.
    file.insert(file.end(), 5, 0xEE);
    return file;
}

// A "P" file of rows x columns cells with a short text, the packed data and nine bytes after them.
TBytes PageFile(std::uint8_t rows, std::uint8_t columns, const TBytes& data)
{
    // The text ends with the 0, and the packed data starts right after it.
    TBytes file{'P', rows, columns, 'f', 'o', 'x', 0};
    file.insert(file.end(), data.begin(), data.end());
    // In this kind the last data byte lies at size - 10, hence nine bytes of filler.
    file.insert(file.end(), 9, 0xEE);
    return file;
}

int CountIndex(const TGraphic& picture, std::uint8_t index)
{
    const TByteMap& map = picture.IndexMap();
    return static_cast<int>(std::count(map.Bits(), map.Bits() + map.Width() * map.Height(), index));
}

TEST_F(TPFoxPicTest, BitmapRunWithTwoByteCount)
{
    // $9B, $00, $01, $FF: 256 bytes $FF, the first 32 cells of the top cell row.
    const auto picture = Decoded<TPFoxPic>(BitmapFile('B', {0x9B, 0x00, 0x01, 0xFF, 0x0F}));
    EXPECT_EQ(picture.GetWidth(), 320);
    EXPECT_EQ(picture.GetHeight(), 200);
    EXPECT_EQ(IndexRow(picture, 7, 248), TBytes(8, 0));  // set bits are black
    EXPECT_EQ(IndexRow(picture, 0, 256), (TBytes{1, 1, 1, 1, 0, 0, 0, 0}));
    EXPECT_EQ(CountIndex(picture, 0), 256 * 8 + 4);
    EXPECT_EQ(picture.LoadStatus(), TLoadStatus::Truncated);  // far fewer than 8000 bytes
}

TEST_F(TPFoxPicTest, BitmapRunOfCountZeroGivesNothing)
{
    // The empty run writes nothing, so 0x55 lands in byte 0. Its four set bits are the four black
    // pixels, and 0xAA leaves no trace.
    const auto picture = Decoded<TPFoxPic>(BitmapFile('B', {0x9B, 0x00, 0x00, 0xAA, 0x55}));
    EXPECT_EQ(IndexRow(picture, 0), (TBytes{1, 0, 1, 0, 1, 0, 1, 0}));
    EXPECT_EQ(CountIndex(picture, 0), 4);
}

TEST_F(TPFoxPicTest, PageRunsCountZeroMeansTwoHundredFiftySix)
{
    // 1 x 33 cells = 264 bytes: 256 + 5 bytes $AA, then $0F as byte 261 (cell 32, line 5).
    const auto picture = Decoded<TPFoxPic>(PageFile(1, 33, {0x9B, 0x00, 0xAA, 0x9B, 0x05, 0xAA, 0x0F}));
    // 33 cells of 8 pixels make the width of 264.
    EXPECT_EQ(picture.GetWidth(), 264);
    EXPECT_EQ(picture.GetHeight(), 8);
    EXPECT_EQ(IndexRow(picture, 4, 256), (TBytes{0, 1, 0, 1, 0, 1, 0, 1}));  // byte 260: the fifth $AA
    EXPECT_EQ(IndexRow(picture, 5, 256), (TBytes{1, 1, 1, 1, 0, 0, 0, 0}));
    EXPECT_EQ(IndexRow(picture, 6, 256), TBytes(8, 1));
    EXPECT_EQ(CountIndex(picture, 0), 261 * 4 + 4);
}

TEST_F(TPFoxPicTest, DataEndSixBytesBeforeTheEndOfBitmapFiles)
{
    // S = 7: offset S - 6 = 1 is the last data byte; the $FF bytes after it are not.
    const auto picture = Decoded<TPFoxPic>(TBytes{'G', 0x81, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
    EXPECT_EQ(picture.GetWidth(), 640);
    EXPECT_EQ(picture.GetHeight(), 400);
    EXPECT_EQ(IndexRow(picture, 0), (TBytes{0, 1, 1, 1, 1, 1, 1, 0}));
    EXPECT_EQ(CountIndex(picture, 0), 2);
}

TEST_F(TPFoxPicTest, RunsBeyondThePictureAreCut)
{
    // Two runs of 65535 bytes far exceed the 640 * 400 / 8 = 32000 bytes of the picture. The
    // surplus is dropped, and the filled picture counts as Ok.
    const auto picture = Decoded<TPFoxPic>(BitmapFile('G', {0x9B, 0xFF, 0xFF, 0xFF, 0x9B, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(picture.LoadStatus(), TLoadStatus::Ok);
    EXPECT_EQ(CountIndex(picture, 0), 640 * 400);
}

TEST_F(TPFoxPicTest, PageHeaderBoundByTheUnpackedBuffer)
{
    // 72 x 139 cells need 80064 bytes, exactly the buffer; 70 x 143 need 80080.
    const auto fits = Decoded<TPFoxPic>(PageFile(72, 139, {0x9B, 0x00, 0xFF}));
    EXPECT_EQ(fits.GetWidth(), 8 * 139);
    EXPECT_EQ(fits.GetHeight(), 8 * 72);
    // There is no packed data here, so the size in the header alone must cause the rejection.
    for (const auto& file : {PageFile(70, 143, {}), PageFile(255, 255, {})}) {
        const auto rejected = Decoded<TPFoxPic>(file);
        EXPECT_EQ(rejected.GetWidth(), 0);
        EXPECT_EQ(rejected.GetHeight(), 0);
        EXPECT_EQ(rejected.LoadStatus(), TLoadStatus::Unrecognised);
    }
}

TEST_F(TPFoxPicTest, OtherFirstByteGivesNoPicture)
{
    for (const TBytes& file : {TBytes{}, BitmapFile('b', {0xFF}), BitmapFile('A', {0xFF})}) {
        const auto picture = Decoded<TPFoxPic>(file);
        EXPECT_EQ(picture.GetWidth(), 0);
        EXPECT_EQ(picture.GetHeight(), 0);
        EXPECT_EQ(picture.LoadStatus(), TLoadStatus::Unrecognised);
        // Even an unrecognised load leaves the object non-empty, although its picture is 0 x 0.
        EXPECT_FALSE(picture.GetEmpty());
    }
}

TEST_F(TPFoxPicTest, SavesTheFirstEightyThousandRawBytes)
{
    TPFoxPic picture;
    // The old content is there to show that saving an empty picture clears the stream.
    TBytes saved{1, 2, 3};
    picture.SaveToStream(saved);
    EXPECT_TRUE(saved.empty());  // nothing while empty
    const TBytes file = BitmapFile('B', {0x9B, 0x00, 0x01, 0xFF});
    picture.LoadFromStream(file);
    picture.SaveToStream(saved);
    ASSERT_EQ(saved.size(), kPrintfoxRawSize);
    EXPECT_TRUE(std::equal(file.begin(), file.end(), saved.begin()));
    EXPECT_TRUE(std::all_of(saved.begin() + static_cast<std::ptrdiff_t>(file.size()), saved.end(),
                            [](std::uint8_t b) { return b == 0; }));
    // The 500 bytes past the limit must be missing from the saved data.
    TBytes huge(kPrintfoxRawSize + 500, 0x33);
    huge[0] = 'B';
    picture.LoadFromStream(huge);
    picture.SaveToStream(saved);
    EXPECT_EQ(saved, TBytes(huge.begin(), huge.begin() + kPrintfoxRawSize));
}

TEST_F(TPFoxPicTest, RealFiles)
{
    struct TCase {
        const char* path;
        int width, height, blackPixels, firstBlackX, firstBlackY;
        TLoadStatus status;
    };
    const TCase cases[] = {
        {"gb/pfox__DISKHUELLE.GB1.gb", 640, 400, 1490, 36, 123, TLoadStatus::Truncated},  // one byte short
        {"gb/pfox__MD-HUELLEN.GB1.gb", 640, 400, 3418, 36, 20, TLoadStatus::Ok},
        {"pg/pgfx__foxi.pg.prg.pg", 272, 176, 5570, 116, 16, TLoadStatus::Truncated},
    };
    int loaded = 0;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.path);
        const auto picture = test::LoadSample(c.path);
        // A sample that is not there is passed over; the test counts as skipped when none was
        // loaded.
        if (!picture) continue;
        ++loaded;
        EXPECT_STREQ(picture->ClassName(), "TPFoxPic");
        EXPECT_EQ(picture->GetWidth(), c.width);
        EXPECT_EQ(picture->GetHeight(), c.height);
        EXPECT_EQ(picture->LoadStatus(), c.status);
        EXPECT_EQ(CountIndex(*picture, 0), c.blackPixels);
        const TByteMap& map = picture->IndexMap();
        // The map is searched row by row, and the offset of the first black pixel splits into
        // column and row: 78756 at a width of 640 is 123 * 640 + 36, so (36, 123).
        const auto* first = std::find(map.Bits(), map.Bits() + map.Width() * map.Height(), 0);
        EXPECT_EQ((first - map.Bits()) % map.Width(), c.firstBlackX);
        EXPECT_EQ((first - map.Bits()) / map.Width(), c.firstBlackY);
        EXPECT_EQ(picture->Picture().Pixel(c.firstBlackX, c.firstBlackY), kOpaqueBlack);
    }
    if (loaded == 0) GTEST_SKIP() << "no samples";
}

TEST_F(TPFoxPicTest, SurvivesDamage)
{
    // Both packed streams end in an unfinished run: 0x9B with half of its two-byte count here, and
    // 0x9B alone in the page file.
    test::ExpectSurvivesDamage<TPFoxPic>(BitmapFile('B', {0x9B, 0x00, 0x01, 0xFF, 0x12, 0x9B, 0x10}));
    test::ExpectSurvivesDamage<TPFoxPic>(PageFile(2, 3, {0x9B, 0x00, 0xAA, 0x9B}));
}

}  // namespace
}  // namespace velkar
