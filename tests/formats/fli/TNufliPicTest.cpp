#include "../CharacterTestSupport.h"
#include "../FliTestSupport.h"
#include "formats/fli/FliLayout.h"
#include "formats/fli/TNufliPic.h"

#include <set>

namespace velkar {
namespace {

using test::Decoded;
using test::IndexRow;
using test::TBytes;

class TNufliPicTest : public test::TPictureTest {};

constexpr std::size_t kMemorySize = 0x7A00 - 0x2000;

// The memory $2000..$79FF; Poke takes C64 addresses.
struct TMemory {
    TBytes bytes = TBytes(kMemorySize, 0);
    void Poke(std::size_t address, std::uint8_t value) { bytes[address - 0x2000] = value; }
    TBytes RawFile() const { return test::WithLoadAddress(0x2000, bytes); }
};

// Line 0 shows screen 7 ($5C00), line 2 screen 6 ($5800), line 128 the lower screen 0 ($2000).
// Sprite 1 is at block $7000 in the upper bank and $3000 in the lower one, sprite 0 at $7080,
// sprite 7 at $7040; the other pointers are 0 and their blocks ($4000, $0000) hold zeros where read.
TMemory SampleMemory()
{
    TMemory memory;
    for (std::size_t screen = 0x4000; screen < 0x6000; screen += 0x400) {
        memory.Poke(screen + 0x3F8, 0xC2);
        memory.Poke(screen + 0x3F9, 0xC0);
        memory.Poke(screen + 0x3FF, 0xC1);
    }
    memory.Poke(0x23F9, 0xC0);
    // Line 0: bitmap $80 $00 ... with colours $52 in the first two cells.
    memory.Poke(0x6000, 0x80);
    memory.Poke(0x5C00, 0x52);
    memory.Poke(0x5C03, 0x52);
    memory.Poke(0x6018, 0x01);  // a set bit over the sprite at x = 31
    // Sprite 1, line pair 0 reads its block from byte 5: the first bit covers x = 24, 25.
    memory.Poke(0x7005, 0x81);
    memory.Poke(0x7007, 0x01);
    memory.Poke(0x2400, 0x0E);
    // Sprite 7 (multicolour) and sprite 0 (hires, in front of it) in the first 24 pixels.
    memory.Poke(0x7045, 0b0110'1100);
    memory.Poke(0x7085, 0b0000'0001);
    memory.Poke(0x3FF1, 0x07);  // multicolour 1
    memory.Poke(0x3FF0, 0x08);  // multicolour 2
    memory.Poke(0x3FF6, 0x09);  // sprite 7
    memory.Poke(0x3FF7, 0x01);  // sprite 0
    // Line pair 1 reads from byte 8; the table gives sprite 1 colour 3, and sprite 2's table writes
    // sprite 1 ($D028) too; a border write ($2x) changes no sprite.
    memory.Poke(0x7008, 0x80);
    memory.Poke(0x2401, 0x03);
    memory.Poke(0x2402, 0x21);
    memory.Poke(0x2483, 0x86);
    memory.Poke(0x700B, 0x80);
    memory.Poke(0x700E, 0x80);
    // Line 128: lower bitmap $3400, screen $2000 row 16, sprite 1 block $3000 from byte 6.
    memory.Poke(0x2280, 0x4A);
    memory.Poke(0x3400, 0x80);
    memory.Poke(0x3006, 0x80);
    memory.Poke(0x2440, 0x0C);
    return memory;
}

void ExpectSamplePixels(const TGraphic& picture)
{
    ASSERT_EQ(picture.GetWidth(), 320);
    ASSERT_EQ(picture.GetHeight(), 200);
    test::ExpectPixelCases(picture, {
        {0, 0, 5, "set bit: high nibble, over the sprites"},
        {1, 0, 7, "sprite 7 pair 01"},
        {2, 0, 9, "sprite 7 pair 10"},
        {4, 0, 8, "sprite 7 pair 11"},
        {6, 0, 2, "clear bit, no sprite: low nibble"},
        {7, 0, 1, "sprite 0 in front of sprite 7"},
        {24, 0, 14, "sprite 1, first table byte"},
        {25, 0, 14, "sprite 1 is twice as wide"},
        {26, 0, 2, "sprite 1 clear"},
        {31, 0, 5, "set bit over sprite 1"},
        {70, 0, 14, "sprite 1 last bit"},
        {72, 0, 0, "sprite 2's place"},
        {24, 1, 14, "a row lasts two lines"},
        {24, 2, 3, "next pair's table byte, next row"},
        {24, 4, 3, "a border write keeps the colour"},
        {24, 6, 6, "another table writes $D028"},
        {0, 128, 4, "lower bitmap and screen"},
        {1, 128, 10, "lower low nibble"},
        {24, 128, 12, "lower sprite block"},
    });
}

// Backward U-RLE as the packer writes it: the memory in runs (value, count, escape), the last run
// being the end of memory, after the signature $FD and the escape byte.
TBytes PackedFile(const TBytes& memory)
{
    constexpr std::uint8_t kEscape = 0xAB;
    TBytes file{0x00, 0x20, 0xFD, kEscape};
    for (std::size_t i = 0; i < memory.size();) {
        std::size_t end = i;
        while (end < memory.size() && memory[end] == memory[i] && end - i < 255) ++end;
        file.insert(file.end(), {memory[i], static_cast<std::uint8_t>(end - i), kEscape});
        i = end;
    }
    return file;
}

TEST_F(TNufliPicTest, ReadsRawAndPackedFilesPixelByPixel)
{
    const TMemory memory = SampleMemory();
    const auto raw = Decoded<TNufliPic>(memory.RawFile());
    EXPECT_EQ(raw.LoadStatus(), TLoadStatus::Ok);
    ExpectSamplePixels(raw);

    const auto packed = Decoded<TNufliPic>(PackedFile(memory.bytes));
    EXPECT_EQ(packed.LoadStatus(), TLoadStatus::Ok);
    ExpectSamplePixels(packed);
}

TEST_F(TNufliPicTest, ShortFilesAreTruncatedLongerOnesUnrecognised)
{
    const TMemory memory = SampleMemory();
    TBytes shortRaw = memory.RawFile();
    shortRaw.resize(0x6001 - 0x2000 + 2);
    const auto cut = Decoded<TNufliPic>(shortRaw);
    EXPECT_EQ(cut.LoadStatus(), TLoadStatus::Truncated);
    EXPECT_EQ(cut.IndexMap().Value(0, 0), 5);   // the screens and the first bitmap byte are there
    EXPECT_EQ(cut.IndexMap().Value(24, 0), 2);  // the sprite block is not

    TBytes packed = PackedFile(memory.bytes);
    packed.erase(packed.begin() + 4, packed.begin() + 40);
    EXPECT_EQ(Decoded<TNufliPic>(packed).LoadStatus(), TLoadStatus::Truncated);

    TBytes longer = memory.RawFile();
    longer.push_back(0);
    const auto unrecognised = Decoded<TNufliPic>(longer);
    EXPECT_EQ(unrecognised.LoadStatus(), TLoadStatus::Unrecognised);
    EXPECT_EQ(unrecognised.GetWidth(), 0);
}

TEST_F(TNufliPicTest, SurvivesEveryTruncationAndFlippedBytes)
{
    TNufliPic picture;
    const TMemory memory = SampleMemory();
    test::ExpectRobustLoads(picture, PackedFile(memory.bytes), 320, 200);
    test::ExpectRobustLoads(picture, memory.RawFile(), 320, 200);
}

TEST_F(TNufliPicTest, RegisteredForNufAndNup)
{
    TPictureRegistry registry;
    RegisterBuiltInFormats(registry);
    EXPECT_EQ(registry.Find("x.nuf")->className, "TNufliPic");
    EXPECT_EQ(registry.Find("X.NUP")->className, "TNufliPic");
    EXPECT_EQ(registry.Find("x.nup")->description, "NUFLI Editor (packed)");
}

// The real file: every set bitmap bit shows the high nibble of the screen its line pair uses, and
// the sprites give many clear bits a colour the screen byte does not hold.
TEST_F(TNufliPicTest, RealSample)
{
    const std::string name = "nuf/nl__harle+raster.nuf";
    if (test::Sample(name).empty()) GTEST_SKIP() << "no samples";
    const TBytes file = test::ReadBytes(test::Sample(name));
    const auto picture = test::LoadSample(name);
    ASSERT_EQ(picture->ClassName(), std::string("TNufliPic"));
    EXPECT_EQ(picture->LoadStatus(), TLoadStatus::Ok);
    const auto at = [&](std::size_t address) { return file[address - 0x2000 + 2]; };
    int underlaid = 0;
    std::set<std::uint8_t> colours;
    for (int y = 0; y < 200; ++y) {
        const int pair = y / 2;
        const std::size_t screen = y < 128 ? 0x4000 + 0x400 * std::size_t(7 - pair % 8) : 0x2000 + 0x400 * std::size_t((pair - 64) % 4);
        const std::size_t bitmap = y < 128 ? 0x6000 : 0x2000;
        for (int x = 0; x < 320; ++x) {
            const std::size_t cell = std::size_t(y / 8 * 40 + x / 8);
            const std::uint8_t bits = at(bitmap + 8 * cell + std::size_t(y % 8));
            const std::uint8_t colours8 = at(screen + cell);
            const std::uint8_t pixel = picture->IndexMap().Value(x, y);
            colours.insert(pixel);
            if ((bits >> (7 - x % 8)) & 1)
                ASSERT_EQ(pixel, colours8 >> 4) << x << " " << y;
            else if (pixel != (colours8 & 15))
                ++underlaid;
        }
    }
    EXPECT_GE(colours.size(), 12u);
    EXPECT_GT(underlaid, 320 * 200 / 10);
}

}  // namespace
}  // namespace velkar
