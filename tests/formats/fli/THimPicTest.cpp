#include "../CharacterTestSupport.h"
#include "formats/fli/THimPic.h"

#include <algorithm>
#include <set>

namespace velkar {
namespace {

using test::BitsAsPixels;
using test::Decoded;
using test::IndexRow;
using test::TBytes;

class THimPicTest : public test::TPictureTest {};

// The raw layout: in cell (column 3, row 1) bitmap line 0 is $F0 with bank 0's colours $52 and line
// 1 is $0F with bank 1's $A7; the last cell's line 7 is $81 with bank 7's $16.
TBytes RawFile()
{
    TBytes file(16385, 0);
    file[1] = 0x40;
    file[3] = 0xFF;
    const auto put = [&](int cell, int line, std::uint8_t pattern, std::uint8_t colours) {
        file[2 + 8 * std::size_t(cell) + std::size_t(line)] = pattern;
        file[8194 + 1024 * std::size_t(line) + std::size_t(cell)] = colours;
    };
    put(43, 0, 0xF0, 0x52);
    put(43, 1, 0x0F, 0xA7);
    put(999, 7, 0x81, 0x16);
    return file;
}

void ExpectPixels(const THimPic& picture)
{
    EXPECT_EQ(picture.GetWidth(), 296);
    EXPECT_EQ(picture.GetHeight(), 192);
    EXPECT_EQ(IndexRow(picture, 0, 0), BitsAsPixels(0xF0, 5, 2));    // the picture starts at row 8, column 24
    EXPECT_EQ(IndexRow(picture, 1, 0), BitsAsPixels(0x0F, 10, 7));
    EXPECT_EQ(IndexRow(picture, 191, 288), BitsAsPixels(0x81, 1, 6));
}

// Packs the raw layout's offsets 322..16371 as the program does, read from the end backwards: runs
// of equal bytes as 0 n v, the rest as literal blocks.
TBytes PackedFile(const TBytes& raw)
{
    TBytes backwards;  // in the order the unpacker reads
    std::size_t at = 16372;
    while (at > 322) {
        std::size_t run = 1;
        while (at - run > 322 && raw[at - 1 - run] == raw[at - 1] && run < 255) ++run;
        if (run >= 4) {
            backwards.insert(backwards.end(), {0, static_cast<std::uint8_t>(run), raw[at - 1]});
            at -= run;
            continue;
        }
        const std::size_t literals = std::min<std::size_t>(at - 322, 3);
        backwards.push_back(static_cast<std::uint8_t>(literals + 1));
        for (std::size_t i = 0; i < literals; ++i) backwards.push_back(raw[at - 1 - i]);
        at -= literals;
    }
    TBytes file{0x00, 0x40, 0, 0, 0xF2, 0x7F};
    file.resize(18, 0xEA);
    file.insert(file.end(), backwards.rbegin(), backwards.rend());
    test::PutWord(file, 2, static_cast<std::uint16_t>(16381 + file.size()));
    return file;
}

TEST_F(THimPicTest, RawAndPackedFilesShowTheSamePicture)
{
    const auto raw = Decoded<THimPic>(RawFile());
    EXPECT_EQ(raw.LoadStatus(), TLoadStatus::Ok);
    ExpectPixels(raw);
    const TBytes packed = PackedFile(RawFile());
    ASSERT_LT(packed.size(), 2000u);
    const auto unpacked = Decoded<THimPic>(packed);
    EXPECT_EQ(unpacked.LoadStatus(), TLoadStatus::Ok);
    ExpectPixels(unpacked);
    EXPECT_EQ(unpacked.IndexMap(), raw.IndexMap());
}

TEST_F(THimPicTest, ChecksAndDamage)
{
    TBytes wrongAddress = RawFile();
    wrongAddress[1] = 0x20;
    TBytes notRaw = RawFile();
    notRaw[3] = 0x00;
    TBytes wrongEnd = PackedFile(RawFile());
    wrongEnd[2] ^= 1;
    TBytes shorterRaw = RawFile();
    shorterRaw.pop_back();
    for (const TBytes& file : {wrongAddress, notRaw, wrongEnd, shorterRaw})
        EXPECT_EQ(Decoded<THimPic>(file).LoadStatus(), TLoadStatus::Unrecognised) << file.size();

    // A packed file that ends too soon keeps what it unpacked: here its end address still matches.
    TBytes shortened = PackedFile(RawFile());
    shortened.erase(shortened.begin() + 18, shortened.begin() + 40);
    test::PutWord(shortened, 2, static_cast<std::uint16_t>(16381 + shortened.size()));
    EXPECT_EQ(Decoded<THimPic>(shortened).LoadStatus(), TLoadStatus::Truncated);
    test::ExpectSurvivesDamage<THimPic>(PackedFile(RawFile()));
}

// The real file: each pixel from its bitmap bit and its line's screen bank, read from the file.
TEST_F(THimPicTest, RealSamples)
{
    if (test::Sample("him/dlph__logo1.him").empty()) GTEST_SKIP() << "no samples";
    const TBytes file = ReadWholeFile(test::Sample("him/dlph__logo1.him"));
    const auto picture = test::LoadSample("him/dlph__logo1.him");
    EXPECT_EQ(picture->ClassName(), std::string("THimPic"));
    EXPECT_EQ(picture->LoadStatus(), TLoadStatus::Ok);
    std::set<std::uint8_t> colours;
    for (int y = 8; y < 200; ++y) {
        for (int column = 3; column < 40; ++column) {
            const std::size_t cell = std::size_t(y / 8 * 40 + column);
            const std::size_t bank = 8194 + 1024 * std::size_t(y % 8) + cell;
            const std::uint8_t screen = bank < file.size() ? file[bank] : 0;
            const TBytes expected = BitsAsPixels(file[2 + 8 * cell + std::size_t(y % 8)], screen >> 4, screen & 15);
            colours.insert(expected.begin(), expected.end());
            ASSERT_EQ(IndexRow(*picture, y - 8, column * 8 - 24), expected) << y << " " << column;
        }
    }
    EXPECT_GT(colours.size(), 8u);
}

}  // namespace
}  // namespace velkar
