#include "formats/pc/CutReader.h"
#include "formats/pc/TPcPic.h"

#include "../PcTestSupport.h"
#include "TestSupport.h"
#include "core/EVelkarError.h"

#include <gtest/gtest.h>

namespace velkar {
namespace {

using namespace test::colours;
using test::PutLe;

// A 4 x 2 picture: a run of index 1 and a literal 2 on the first line, a run of 3 on the second.
std::vector<std::uint8_t> MakeCut()
{
    std::vector<std::uint8_t> out{};
    PutLe(out, 4, 2);
    PutLe(out, 2, 2);
    PutLe(out, 0, 2);
    const std::vector<std::vector<std::uint8_t>> lines{{0x83, 1, 0x01, 2, 0}, {0x84, 3, 0}};
    for (const auto& line : lines) {
        PutLe(out, static_cast<std::uint32_t>(line.size()), 2);
        out.insert(out.end(), line.begin(), line.end());
    }
    return out;
}

// A palette file of count colours, red, green, blue in the range 0..63; entries from index 78 on
// start in the second 512-byte block.
std::vector<std::uint8_t> MakeHaloPalette(const std::vector<std::array<int, 3>>& colours)
{
    std::vector<std::uint8_t> out{'A', 'H'};
    PutLe(out, 0xE3, 2);
    PutLe(out, 0, 2);
    out.push_back('A');
    out.push_back(0);
    PutLe(out, 0, 2);
    PutLe(out, 0, 2);
    PutLe(out, static_cast<std::uint32_t>(colours.size() - 1), 2);
    for (int i = 0; i < 3; ++i) PutLe(out, 63, 2);
    out.resize(40, 0);
    for (const auto& c : colours) {
        if (out.size() % 512 + 6 > 512) out.resize((out.size() / 512 + 1) * 512, 0);
        for (const int v : c) PutLe(out, static_cast<std::uint32_t>(v), 2);
    }
    return out;
}

TEST(CutReaderTest, WithoutPaletteTheIndicesAreGreyLevels)
{
    const TPcImage image = DecodeCut(MakeCut(), {});
    EXPECT_FALSE(image.truncated);
    const std::vector<TColour32> expected{0xFF010101u, 0xFF010101u, 0xFF010101u, 0xFF020202u,
                                          0xFF030303u, 0xFF030303u, 0xFF030303u, 0xFF030303u};
    EXPECT_EQ(std::vector<TColour32>(image.picture.Bits(), image.picture.Bits() + 8), expected);
}

TEST(CutReaderTest, PaletteEntriesAreScaledAndKeepToTheirBlocks)
{
    std::vector<std::array<int, 3>> colours(100, {0, 0, 0});
    colours[1] = {63, 0, 0};
    colours[77] = {0, 63, 0};  // the last entry of the first block
    colours[78] = {0, 0, 63};  // the first of the second
    colours[99] = {63, 63, 63};
    const auto palette = ReadHaloPalette(MakeHaloPalette(colours));
    EXPECT_EQ(palette[1], kRed);
    EXPECT_EQ(palette[77], kGreen);
    EXPECT_EQ(palette[78], kBlue);
    EXPECT_EQ(palette[99], kWhite);
    EXPECT_EQ(palette[100], 0xFF646464u);  // beyond the file's entries: grey
}

TEST(CutReaderTest, TPcPicTakesThePaletteFileBesideThePicture)
{
    test::TTempDir dir;
    WriteFileAtomically(dir / "pic.cut", MakeCut());
    TPcPic grey;
    grey.LoadFromFile(dir / "pic.cut");
    EXPECT_EQ(grey.Picture().Pixel(0, 0), 0xFF010101u);
    WriteFileAtomically(dir / "pic.pal", MakeHaloPalette({{0, 0, 0}, {63, 0, 0}, {0, 63, 0}, {0, 0, 63}}));
    TPcPic coloured;
    coloured.LoadFromFile(dir / "pic.cut");
    EXPECT_EQ(coloured.Picture().Pixel(0, 0), kRed);
    EXPECT_EQ(coloured.Picture().Pixel(3, 0), kGreen);
    EXPECT_EQ(coloured.Picture().Pixel(0, 1), kBlue);
}

TEST(CutReaderTest, TruncatedAndCorruptFiles)
{
    auto bytes = MakeCut();
    bytes.resize(bytes.size() - 4);  // the second line's run is gone
    const TPcImage cut = DecodeCut(bytes, {});
    EXPECT_TRUE(cut.truncated);
    EXPECT_EQ(cut.picture.Pixel(3, 0), 0xFF020202u);
    EXPECT_EQ(cut.picture.Pixel(0, 1), kBlack);
    EXPECT_EQ(test::DecodeError([](auto b) { return DecodeCut(b, {}); }, std::vector<std::uint8_t>{1, 0, 1}), "CUT: header cut short");
    EXPECT_EQ(test::DecodeError([](auto b) { return DecodeCut(b, {}); }, std::vector<std::uint8_t>{0, 0, 1, 0, 0, 0}),
              "CUT: invalid size 0 x 1");
}

}  // namespace
}  // namespace velkar
