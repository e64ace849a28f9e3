/*
 * Tests TEciPic, which reads two hires FLI frames and mixes them into one picture. Most tests
 * start from MakeEci, a black file of full size, and set one known cell line with
 * PutExampleCellLine, whose pixels are listed in kExampleFirst and kExampleSecond. The packed
 * tests derive their files from the same plain one, so both forms must give equal index maps.
 */
#include "../InterlaceTestSupport.h"
#include "core/TPictureRegistry.h"
#include "formats/interlace/TEciPic.h"

#include <gtest/gtest.h>

#include <array>

namespace velkar {
namespace {

using test::MixOfColours;
using test::TBytes;
using TEciPicTest = test::TInterlaceTest;

// The offsets count from the start of the file and so include the two bytes of the load address.
// Each frame takes 16384 bytes: 8192 for the bitmap, then eight colour banks of 1024 bytes, one
// for each line of a cell.
constexpr std::size_t kFirstBitmap = 2;
constexpr std::size_t kFirstBanks = 8194;
constexpr std::size_t kSecondBitmap = 16386;
constexpr std::size_t kSecondBanks = 24578;
constexpr std::size_t kEciSize = 32770;

// The load address is $4000, low byte first, so only byte 1 has to be set. With zeros elsewhere
// every pixel is black in both frames.
TBytes MakeEci()
{
    TBytes file(kEciSize, 0);
    file[1] = 0x40;
    return file;
}

// Line 3 of a cell: frame 1 red where set, yellow where clear; frame 2 cyan where set, green
// where clear.
void PutExampleCellLine(TBytes& file, std::size_t cell)
{
    file[kFirstBanks + 3 * 1024 + cell] = 0x27;
    file[kFirstBitmap + 8 * cell + 3] = 0b1011'0000;
    file[kSecondBanks + 3 * 1024 + cell] = 0x35;
    file[kSecondBitmap + 8 * cell + 3] = 0b0110'0000;
}
constexpr std::array<std::uint8_t, 8> kExampleFirst{2, 7, 2, 2, 7, 7, 7, 7};
constexpr std::array<std::uint8_t, 8> kExampleSecond{5, 3, 3, 5, 5, 5, 5, 5};

TEST_F(TEciPicTest, HiresPixelsOfBothFramesFromTheirLinesBanks)
{
    TBytes file = MakeEci();
    PutExampleCellLine(file, 5);
    const TEciPic picture = test::LoadNamed<TEciPic>("a.eci", file);
    EXPECT_EQ(picture.LoadStatus(), TLoadStatus::Ok);
    // Cell 5 covers x = 40 to 47, and each bit is one pixel, so all eight are checked singly.
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(picture.IndexMap().Value(40 + x, 3), MixOfColours(kExampleFirst[x], kExampleSecond[x])) << x;
    EXPECT_EQ(picture.IndexMap().Value(40, 2), 0);  // line 2 takes bank 2, all black
    test::ExpectDrawnThroughMixTable(picture);
}

TEST_F(TEciPicTest, IdenticalFramesShowPlainColoursAndMove1ChangesNothing)
{
    TBytes file = MakeEci();
    for (std::size_t i = 0; i < 8192; ++i) file[kFirstBanks + i] = static_cast<std::uint8_t>(i * 7);
    for (std::size_t i = 0; i < 8000; ++i) file[kFirstBitmap + i] = static_cast<std::uint8_t>(i * 13);
    // One copy of 16384 bytes takes the bitmap and its banks together, since both frames have the
    // same layout.
    std::copy_n(file.begin() + kFirstBitmap, 16384, file.begin() + kSecondBitmap);
    const TByteMap plain = test::LoadNamed<TEciPic>("a.eci", file).IndexMap();
    // The index map keeps the colour of frame 1 in the high nibble and that of frame 2 in the low
    // one, so equal frames give equal nibbles.
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) ASSERT_EQ(plain.Value(x, y) >> 4, plain.Value(x, y) & 15) << x << "," << y;

    PutExampleCellLine(file, 5);
    const TByteMap unshifted = test::LoadNamed<TEciPic>("a.eci", file).IndexMap();
    UseOptions(true, 0);
    EXPECT_EQ(test::LoadNamed<TEciPic>("a.eci", file).IndexMap(), unshifted);
}

TEST_F(TEciPicTest, FliBugTwoBlanksTheFirst24Columns)
{
    TBytes file = MakeEci();
    // Cell 0 lies inside the 24 columns and cell 3, at x = 24, is the first one beyond them, so
    // both sides of the border are checked.
    PutExampleCellLine(file, 0);
    PutExampleCellLine(file, 3);
    for (const int fliBug : {0, 1, 2}) {
        UseOptions(false, fliBug);
        const TEciPic picture = test::LoadNamed<TEciPic>("a.eci", file);
        for (int x = 0; x < 8; ++x) {
            const std::uint8_t stored = MixOfColours(kExampleFirst[x], kExampleSecond[x]);
            EXPECT_EQ(picture.IndexMap().Value(x, 3), fliBug == 2 ? 0 : stored) << "FLIBug " << fliBug;
            EXPECT_EQ(picture.IndexMap().Value(24 + x, 3), stored) << "FLIBug " << fliBug;
            EXPECT_EQ(picture.Picture().Pixel(x, 3), BuildMixTable()[picture.IndexMap().Value(x, 3)]);
        }
    }
}

TEST_F(TEciPicTest, PackedFiles)
{
    TBytes plain = MakeEci();
    PutExampleCellLine(plain, 5);
    // Cell 999 is the last one on the screen, so an unpacker that loses or gains a byte on the way
    // shows up there.
    PutExampleCellLine(plain, 999);
    const TByteMap expected = test::LoadNamed<TEciPic>("a.eci", plain).IndexMap();

    // An escape byte that never occurs: the data is copied byte for byte from offset 3.
    TBytes copied{0x00, 0x40, 0xFE};
    copied.insert(copied.end(), plain.begin() + 2, plain.end());
    EXPECT_EQ(test::LoadNamed<TEciPic>("a.ecp", copied).IndexMap(), expected);

    TBytes packed{0x00, 0x40, 0x27};  // the escape byte also occurs as data
    const TBytes data = test::PackEscapeRuns(TBytes(plain.begin() + 2, plain.end()), 0x27);
    packed.insert(packed.end(), data.begin(), data.end());
    ASSERT_LT(packed.size(), 2000u);
    EXPECT_EQ(test::LoadNamed<TEciPic>("a.ecp", packed).IndexMap(), expected);
    EXPECT_EQ(test::LoadNamed<TEciPic>("a.eci", packed).IndexMap(), expected);  // by size, not by name
}

TEST_F(TEciPicTest, OtherLoadAddressesShowBlack)
{
    // Two addresses are the neighbours of $4000 and 0x0040 is $4000 with its bytes swapped. The
    // filling 0x5A would show colours if the file were decoded, yet the picture must stay black at
    // its full size.
    for (const std::uint16_t address : {0x4001, 0x3FFF, 0x0040, 0x0000}) {
        TBytes file(kEciSize, 0x5A);
        file[0] = static_cast<std::uint8_t>(address & 0xFF);
        file[1] = static_cast<std::uint8_t>(address >> 8);
        const TEciPic picture = test::LoadNamed<TEciPic>("a.eci", file);
        EXPECT_EQ(picture.LoadStatus(), TLoadStatus::Unrecognised) << address;
        EXPECT_TRUE(test::AllZero(picture.IndexMap())) << address;
        EXPECT_EQ(picture.GetWidth(), 320);
        EXPECT_EQ(picture.GetHeight(), 200);
    }
}

TEST_F(TEciPicTest, WritesNothing)
{
    TEciPic picture;
    picture.LoadNamedStream("a.eci", MakeEci());
    // The stream is filled beforehand, so its being empty afterwards shows that saving clears it.
    TBytes written{1, 2, 3};
    picture.SaveToStream(written);
    EXPECT_TRUE(written.empty());
}

TEST_F(TEciPicTest, Registration)
{
    TPictureRegistry registry;
    RegisterEciPic(registry);
    test::ExpectRegistered(registry, "TEciPic", {{"eci", "ECI (Afli-Interlaced)"}, {"ecp", "ECI packed"}});
}

TEST_F(TEciPicTest, Robustness)
{
    TBytes plain = MakeEci();
    PutExampleCellLine(plain, 5);
    test::ExpectRobust<TEciPic>("a.eci", plain);
    TBytes packed{0x00, 0x40, 0x27};
    const TBytes data = test::PackEscapeRuns(TBytes(plain.begin() + 2, plain.end()), 0x27);
    packed.insert(packed.end(), data.begin(), data.end());
    test::ExpectRobust<TEciPic>("a.ecp", packed);
    // Runs that would unpack beyond the memory image stop at its end.
    TBytes endless{0x00, 0x40, 0xEE};
    // 200 runs of 255 are 51000 bytes, well beyond the 32768 that a picture holds. The last pixel
    // takes the lowest bit of 0x13, which is set, and so the high nibble of its colour byte 0x13:
    // colour 1 in both frames.
    for (int run = 0; run < 200; ++run) endless.insert(endless.end(), {0xEE, 255, 0x13});
    EXPECT_EQ(test::LoadNamed<TEciPic>("a.ecp", endless).IndexMap().Value(319, 199), MixOfColours(1, 1));
}

}  // namespace
}  // namespace velkar
