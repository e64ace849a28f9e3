/*
 * Builds a 10001-byte memory image (bitmap from 0, video RAM from 8000, colour RAM from 9000,
 * background at 10000), packs it behind a two-byte load address and checks the pixels decoded from
 * it. Further tests feed the decoder short, oversized, wrongly addressed and damaged files and
 * check the load status and what remains visible. Tests on real pictures are skipped when the
 * samples are absent.
 */
#include "../FormatTestSupport.h"
#include "formats/other/TAmicaPic.h"

#include <algorithm>

namespace velkar {
namespace {

using test::Decoded;
using test::IndexRow;
using test::TBytes;

class TAmicaPicTest : public test::TPictureTest {};

// The unpacked memory of a small picture: cell 0 shows every pair kind, cell 41 one pair.
TBytes SampleMemory()
{
    TBytes memory(10001, 0);
    memory[0] = 0b00'01'10'11;
    memory[8000] = 0x52;  // video RAM: high nibble 5, low nibble 2
    memory[9000] = 0x07;  // colour RAM
    memory[8 * 41 + 3] = 0b11'00'00'00;
    memory[9041] = 0xF4;  // only the low nibble counts
    memory[10000] = 0xE6; // background: the low nibble
    return memory;
}

TBytes AmicaFile(const TBytes& memory)
{
    // The load address is stored low byte first, here $4000; a changed high byte is enough to have
    // the file rejected.
    TBytes file{0x00, 0x40};
    const TBytes packed = test::PackEscapeRuns(memory, 0xC2);
    file.insert(file.end(), packed.begin(), packed.end());
    return file;
}

TEST_F(TAmicaPicTest, MulticolourPairsFromTheUnpackedMemory)
{
    const auto picture = Decoded<TAmicaPic>(AmicaFile(SampleMemory()));
    EXPECT_EQ(picture.LoadStatus(), TLoadStatus::Ok);
    EXPECT_EQ(picture.GetWidth(), 320);
    EXPECT_EQ(picture.GetHeight(), 200);
    EXPECT_EQ(IndexRow(picture, 0), (TBytes{6, 6, 5, 5, 2, 2, 7, 7}));
    EXPECT_EQ(IndexRow(picture, 11, 8), (TBytes{4, 4, 6, 6, 6, 6, 6, 6}));
    EXPECT_EQ(IndexRow(picture, 1), TBytes(8, 6));
    EXPECT_EQ(picture.Picture().Pixel(6, 0), ColourOfIndex(LoadDefaultPaletteTable(), 7));
}

TEST_F(TAmicaPicTest, EscapeRunsAndCountZero)
{
    // $C2, 5, $AA: five $AA; $C2, 0, $BB: nothing; then $11 as itself; the rest of the memory packed.
    TBytes file{0x00, 0x40, 0xC2, 0x05, 0xAA, 0xC2, 0x00, 0xBB, 0x11};
    // The bytes above unpack to six, five $AA and one $11, so rest[i] lands at memory address i +
    // 6: 7994 becomes 8000, the video RAM, and 8994 becomes 9000, the colour RAM.
    TBytes rest(10001 - 6, 0);
    std::fill(rest.begin() + 7994, rest.begin() + 8994, std::uint8_t{0x52});
    std::fill(rest.begin() + 8994, rest.begin() + 9994, std::uint8_t{0x07});
    rest.back() = 0x06;
    const TBytes packed = test::PackEscapeRuns(rest, 0xC2);
    file.insert(file.end(), packed.begin(), packed.end());
    const auto picture = Decoded<TAmicaPic>(file);
    EXPECT_EQ(picture.LoadStatus(), TLoadStatus::Ok);
    EXPECT_EQ(IndexRow(picture, 4), TBytes(8, 2));  // $AA: four %10 pairs, the video RAM's low nibble
    EXPECT_EQ(IndexRow(picture, 5), (TBytes{6, 6, 5, 5, 6, 6, 5, 5}));
    EXPECT_EQ(IndexRow(picture, 6), TBytes(8, 6));  // no $BB was written
}

TEST_F(TAmicaPicTest, ShortFileKeepsWhatUnpacked)
{
    const auto picture = Decoded<TAmicaPic>(TBytes{0x00, 0x40, 0xC2, 0x05, 0xAA});
    // Only 5 of the 10001 bytes unpack, yet the picture keeps its full width.
    EXPECT_EQ(picture.LoadStatus(), TLoadStatus::Truncated);
    EXPECT_EQ(picture.GetWidth(), 320);
}

TEST_F(TAmicaPicTest, FilesOf10300BytesOrMoreAreNotDecoded)
{
    // Every byte literal: the first 10001 data bytes are the memory, the rest is never read.
    TBytes file{0x00, 0x40};
    // The fill byte $55 is not the escape $C2, so no run starts and file offset n holds memory
    // address n - 2.
    file.resize(2 + 10001, 0x55);
    file[9002] = 0x05;  // colour RAM of cell 0: pairs %01 (video high nibble, 5) would show 5
    // The limit applies to the whole file, load address included. The sizes must ascend, because
    // resize on the shared buffer would otherwise cut it.
    for (const std::size_t size : {std::size_t{10299}, std::size_t{10300}, std::size_t{11000}}) {
        SCOPED_TRACE(size);
        file.resize(size, 0x55);
        const auto picture = Decoded<TAmicaPic>(file);
        const bool decoded = size < 10300;
        EXPECT_EQ(picture.LoadStatus(), decoded ? TLoadStatus::Ok : TLoadStatus::Unrecognised);
        EXPECT_EQ(picture.IndexMap().Value(0, 0), decoded ? 5 : 0);
        EXPECT_EQ(picture.GetWidth(), 320);
    }
}

TEST_F(TAmicaPicTest, RejectedFileShowsBlackAfterAGoodOne)
{
    // One object takes both loads, so pixels left over from the first would show up in the second.
    TAmicaPic picture;
    picture.LoadFromStream(AmicaFile(SampleMemory()));
    TBytes wrongAddress = AmicaFile(SampleMemory());
    wrongAddress[1] = 0x60;
    picture.LoadFromStream(wrongAddress);
    EXPECT_EQ(picture.LoadStatus(), TLoadStatus::Unrecognised);
    const TByteMap& map = picture.IndexMap();
    EXPECT_EQ(map.Width(), 320);
    EXPECT_TRUE(std::all_of(map.Bits(), map.Bits() + 320 * 200, [](std::uint8_t v) { return v == 0; }));
    EXPECT_EQ(picture.Picture().Pixel(6, 0), kOpaqueBlack);
}

TEST_F(TAmicaPicTest, SavesTwelveThousandRawBytes)
{
    const TBytes file = AmicaFile(SampleMemory());
    TBytes saved;
    Decoded<TAmicaPic>(file).SaveToStream(saved);
    // The saved data are the packed file as loaded, filled up with zeros to 12000 bytes; the
    // equality check needs this size assertion to hold first.
    ASSERT_EQ(saved.size(), 12000u);
    EXPECT_TRUE(std::equal(file.begin(), file.end(), saved.begin()));
    EXPECT_EQ(saved[file.size()], 0);
}

TEST_F(TAmicaPicTest, RealFiles)
{
    struct TCase {
        const char* path;
        std::uint8_t commonest;
        int commonestCount;
        std::uint8_t centre;  // the pixel at (160, 100)
    };
    const TCase cases[] = {
        {"ami/onyx__creator.ami", 0, 49988, 15},
        {"ami/dlph__[b]faraon.ami", 0, 39794, 9},
        {"ami/onyx__screen1.ami", 1, 44860, 1},
    };
    int loaded = 0;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.path);
        const auto picture = test::LoadSample(c.path);
        // A missing sample is passed over; the test counts as skipped only if none could be
        // loaded.
        if (!picture) continue;
        ++loaded;
        EXPECT_STREQ(picture->ClassName(), "TAmicaPic");
        EXPECT_EQ(picture->LoadStatus(), TLoadStatus::Ok);
        EXPECT_EQ(picture->GetWidth(), 320);
        EXPECT_EQ(picture->GetHeight(), 200);
        const TByteMap& map = picture->IndexMap();
        EXPECT_EQ(std::count(map.Bits(), map.Bits() + 320 * 200, c.commonest), c.commonestCount);
        EXPECT_EQ(map.Value(160, 100), c.centre);
    }
    if (loaded == 0) GTEST_SKIP() << "no samples";
}

TEST_F(TAmicaPicTest, EverySampleDecodesAndSurvivesDamage)
{
    const auto folder = test::Sample("ami");
    if (folder.empty()) GTEST_SKIP() << "no samples";
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        SCOPED_TRACE(entry.path().string());
        const TBytes file = ReadWholeFile(entry.path());
        EXPECT_EQ(Decoded<TAmicaPic>(file).LoadStatus(), TLoadStatus::Ok);
        test::ExpectSurvivesDamage<TAmicaPic>(file, 97);
    }
}

TEST_F(TAmicaPicTest, SurvivesDamage)
{
    test::ExpectSurvivesDamage<TAmicaPic>(AmicaFile(SampleMemory()));
    TBytes runs{0x00, 0x40};
    // Fifty runs of 255 make 12750 bytes, more than the memory holds: 39 runs reach 9945 and the
    // 40th crosses the end at 10001.
    for (int i = 0; i < 50; ++i) runs.insert(runs.end(), {0xC2, 0xFF, static_cast<std::uint8_t>(i)});
    test::ExpectSurvivesDamage<TAmicaPic>(runs);
}

}  // namespace
}  // namespace velkar
