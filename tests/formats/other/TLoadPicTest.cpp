/*
 * Packs picture sections into files in memory and checks what TLoadPic makes of them. A file is a
 * short header followed by bitmap, video RAM and, for multicolour, colour RAM. Each section is
 * run-length packed with its own escape byte: the bitmap's comes from the header, the others are
 * fixed at $00 and $FF. The tests cover both modes, a run that crosses a section border, the
 * limits on size and load address, and files that end early.
 */
#include "../FormatTestSupport.h"
#include "formats/other/TLoadPic.h"

#include <algorithm>

namespace velkar {
namespace {

using test::Decoded;
using test::IndexRow;
using test::PackEscapeRuns;
using test::TBytes;

class TLoadPicTest : public test::TPictureTest {};

constexpr std::uint8_t kBitmapEscape = 0xFE;

void Append(TBytes& file, const TBytes& part)
{
    file.insert(file.end(), part.begin(), part.end());
}

// A multicolour file: header, then bitmap, video RAM and colour RAM, each packed with its escape.
TBytes MulticolourFile(const TBytes& bitmap, const TBytes& videoRam, const TBytes& colourRam, std::uint8_t background)
{
    // Load address $4000 low byte first, mode 1, the bitmap's escape, then the background. A hires
    // file has mode 0 and no background byte, so its packed data starts one byte earlier.
    TBytes file{0x00, 0x40, 0x01, kBitmapEscape, background};
    Append(file, PackEscapeRuns(bitmap, kBitmapEscape));
    Append(file, PackEscapeRuns(videoRam, 0x00));
    Append(file, PackEscapeRuns(colourRam, 0xFF));
    return file;
}

TBytes Filled(std::size_t size, std::uint8_t value, std::uint8_t first)
{
    TBytes bytes(size, value);
    // Only the first byte differs, so a test can tell the first cell from the rest; size must not
    // be 0.
    bytes[0] = first;
    return bytes;
}

TEST_F(TLoadPicTest, MulticolourSectionsWithTheirOwnEscapes)
{
    const auto picture = Decoded<TLoadPic>(
        MulticolourFile(Filled(8000, 0x00, 0b00'01'10'11), Filled(1000, 0x11, 0x52), Filled(1000, 0x0E, 0x07), 0x03));
    EXPECT_EQ(picture.LoadStatus(), TLoadStatus::Ok);
    EXPECT_EQ(picture.GetWidth(), 320);
    EXPECT_EQ(picture.GetHeight(), 200);
    // Pair 00 shows background 3, 01 the high nibble of $52, 10 its low nibble and 11 colour RAM
    // 7.
    EXPECT_EQ(IndexRow(picture, 0), (TBytes{3, 3, 5, 5, 2, 2, 7, 7}));
    EXPECT_EQ(IndexRow(picture, 0, 8), TBytes(8, 3));
}

TEST_F(TLoadPicTest, ARunMayCrossIntoTheNextSection)
{
    // The bitmap's last run ends at 8006: the video RAM section goes on from there.
    TBytes file{0x00, 0x40, 0x01, kBitmapEscape, 0x00, 0x40};  // bitmap byte 0: pair %01
    // 31 x 255 = 7905 bytes, which with the literal before them fill offsets 0 to 7905.
    for (int i = 0; i < 31; ++i) Append(file, {kBitmapEscape, 255, 0x00});
    Append(file, {kBitmapEscape, 100, 0xA9});  // 7906 .. 8005: video RAM of cells 0..5 = $A9
    // Only 994 bytes are packed here, because the run before already supplied the first six of the
    // 1000. If those six were dropped, cell 0 would get $11 and the test would see 1 instead of
    // $A.
    Append(file, {0x00, 250, 0x11, 0x00, 250, 0x11, 0x00, 250, 0x11, 0x00, 244, 0x11});
    Append(file, {0xFF, 250, 0x01, 0xFF, 250, 0x01, 0xFF, 250, 0x01, 0xFF, 250, 0x01});
    const auto picture = Decoded<TLoadPic>(file);
    EXPECT_EQ(picture.LoadStatus(), TLoadStatus::Ok);
    EXPECT_EQ(picture.IndexMap().Value(0, 0), 0x0A);  // high nibble of $A9
}

TEST_F(TLoadPicTest, HiresShowsSetBitsWhite)
{
    TBytes file{0x00, 0x40, 0x00, kBitmapEscape};
    Append(file, PackEscapeRuns(Filled(8000, 0x00, 0x81), kBitmapEscape));
    // With $11 both nibbles are 1, so the zeros expected below show that video RAM does not colour
    // the pixels.
    Append(file, PackEscapeRuns(TBytes(1000, 0x11), 0x00));
    const auto picture = Decoded<TLoadPic>(file);
    EXPECT_EQ(picture.LoadStatus(), TLoadStatus::Ok);
    EXPECT_EQ(IndexRow(picture, 0), (TBytes{1, 0, 0, 0, 0, 0, 0, 1}));
    EXPECT_EQ(IndexRow(picture, 1), TBytes(8, 0));
}

TEST_F(TLoadPicTest, SizeAndLoadAddressRule)
{
    TBytes good = MulticolourFile(TBytes(8000, 0xFF), TBytes(1000, 0x11), TBytes(1000, 0x05), 0);
    struct TCase {
        const char* name;
        TBytes file;
        bool decoded;
    };
    TBytes longFile = good;
    // The added bytes lie behind complete sections, so only the file's length can change the
    // result.
    longFile.resize(10300, 0x22);
    TBytes longestGood = good;
    longestGood.resize(10299, 0x22);
    TBytes otherAddress = good;
    otherAddress[1] = 0x20;
    for (const TCase& c : {TCase{"good", good, true}, TCase{"10299 bytes", longestGood, true},
                           TCase{"10300 bytes", longFile, false}, TCase{"load address $2000", otherAddress, false}}) {
        SCOPED_TRACE(c.name);
        const auto picture = Decoded<TLoadPic>(c.file);
        EXPECT_EQ(picture.LoadStatus(), c.decoded ? TLoadStatus::Ok : TLoadStatus::Unrecognised);
        // Bitmap $FF makes every pair 11, which shows colour RAM 5. A rejected file leaves index 0
        // but still reports the width 320.
        EXPECT_EQ(picture.IndexMap().Value(0, 0), c.decoded ? 5 : 0);
        EXPECT_EQ(picture.GetWidth(), 320);
    }
}

TEST_F(TLoadPicTest, ShortFileKeepsWhatUnpacked)
{
    const auto picture = Decoded<TLoadPic>(TBytes{0x00, 0x40, 0x00, kBitmapEscape, 0xFF});
    EXPECT_EQ(picture.LoadStatus(), TLoadStatus::Truncated);
    EXPECT_EQ(IndexRow(picture, 0), TBytes(8, 1));
    EXPECT_EQ(IndexRow(picture, 1), TBytes(8, 0));
}

TEST_F(TLoadPicTest, Saves12001RawBytes)
{
    const TBytes file{0x00, 0x40, 0x00, kBitmapEscape, 0xFF};
    TBytes saved;
    Decoded<TLoadPic>(file).SaveToStream(saved);
    ASSERT_EQ(saved.size(), 12001u);
    EXPECT_TRUE(std::equal(file.begin(), file.end(), saved.begin()));
}

TEST_F(TLoadPicTest, SurvivesDamage)
{
    test::ExpectSurvivesDamage<TLoadPic>(
        MulticolourFile(Filled(8000, 0x00, 0x1B), Filled(1000, 0x11, 0x52), Filled(1000, 0x0E, 0x07), 0x03));
}

}  // namespace
}  // namespace velkar
