#include "../CharacterTestSupport.h"
#include "../FliTestSupport.h"
#include "../SpriteFliTestSupport.h"
#include "formats/fli/TNufliPic.h"

#include <optional>
#include <random>

namespace velkar {
namespace {

using test::Decoded;
using test::TBytes;

class TNufliPicTest : public test::TPictureTest {};

constexpr std::size_t kMemorySize = 0x7A00 - 0x2000;

// The memory $2000..$79FF; Poke takes C64 addresses.
struct TMemory {
    TBytes bytes = TBytes(kMemorySize, 0);
    void Poke(std::size_t address, std::uint8_t value) { bytes[address - 0x2000] = value; }
    TBytes RawFile() const { return test::WithLoadAddress(0x2000, bytes); }
};

constexpr std::size_t kUpperScreens[] = {0x4000, 0x4400, 0x4800, 0x4C00, 0x5000, 0x5400, 0x5800, 0x5C00};
constexpr std::size_t kLowerScreens[] = {0x2000, 0x2400, 0x2800, 0x2C00};

// Line 0 shows screen 7 ($5C00), line 2 screen 6 ($5800), line 128 the lower screen 0 ($2000).
// Upper sprites: 1 at block $7000, 0 at $7080, 7 at $7040; the other pointers are 0 ($4000, which
// holds zeros where read). Lower sprites: sprite s at block $3000 + 64 s.
TMemory SampleMemory()
{
    TMemory memory;
    for (std::size_t screen : kUpperScreens) {
        memory.Poke(screen + 0x3F8, 0xC2);
        memory.Poke(screen + 0x3F9, 0xC0);
        memory.Poke(screen + 0x3FF, 0xC1);
    }
    for (std::size_t screen : kLowerScreens)
        for (std::uint8_t sprite = 0; sprite < 8; ++sprite) memory.Poke(screen + 0x3F8 + sprite, 0xC0 + sprite);
    // Line 0 (sprite row byte 5): bitmap $80 $00 ... with colours $52 in the first cells.
    memory.Poke(0x6000, 0x80);
    memory.Poke(0x5C00, 0x52);
    memory.Poke(0x5C03, 0x52);
    memory.Poke(0x6018, 0x01);  // a set bit over sprite 1 at x = 31
    memory.Poke(0x7005, 0x81);  // sprite 1: x = 24, 25 and 38, 39
    memory.Poke(0x7007, 0x01);  // x = 70, 71
    memory.Poke(0x2400, 0x0E);  // sprite 1's colour at the top
    memory.Poke(0x7045, 0b0110'1100);  // sprite 7, multicolour
    memory.Poke(0x7085, 0b0000'0001);  // sprite 0 in front of it at x = 7
    memory.Poke(0x3FF1, 0x07);  // multicolour 1
    memory.Poke(0x3FF0, 0x08);  // multicolour 2
    memory.Poke(0x3FF6, 0x09);  // sprite 7
    memory.Poke(0x3FF7, 0x01);  // sprite 0
    // Lines 1 and 2 read sprite row byte 8 and table entry 1, line 3 byte 11 and entry 2.
    memory.Poke(0x7008, 0x80);
    memory.Poke(0x7048, 0b0100'0000);
    memory.Poke(0x7088, 0b0100'0000);
    memory.Poke(0x708B, 0b0100'0000);
    memory.Poke(0x6002, 0x01);  // a set bit in the FLI-bug columns of line 2
    memory.Poke(0x2401, 0x03);  // sprite 1's own colour, taken on the odd line 1
    memory.Poke(0x2481, 0x5A);  // multicolour 1 from the second table: on the even line 2
    memory.Poke(0x2801, 0x81);  // $D028 from the third table: changes nothing
    memory.Poke(0x2881, 0x21);  // the border: changes nothing
    memory.Poke(0x2402, 0x7D);  // sprite 0 from the first table: on the odd line 3
    // Line 123: the row counter skips to byte 0 (not 63); the colour from table entry 62.
    memory.Poke(0x7000, 0x80);
    memory.Poke(0x243E, 0x06);
    // Line 128: lower bitmap $3400, screen $2000 row 16, sprite 1 block $3040 from byte 6.
    memory.Poke(0x2280, 0x4A);
    memory.Poke(0x3400, 0x80);
    memory.Poke(0x3046, 0x80);
    memory.Poke(0x2440, 0x0C);
    // Line 165: the counter skips once more, to byte 0 of the lower block.
    memory.Poke(0x3040, 0x80);
    memory.Poke(0x2453, 0x05);
    // Line 168 takes screen 1 ($2400), where the plain order would give screen 0 ($2000).
    memory.Poke(0x3A40, 0x80);
    memory.Poke(0x2748, 0x3B);
    memory.Poke(0x2348, 0x90);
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
        {38, 0, 14, "sprite 1 row of line 0"},
        {70, 0, 14, "sprite 1 last bit"},
        {72, 0, 0, "sprite 2's place"},
        {24, 1, 3, "an odd line takes the table's next colour"},
        {38, 1, 0, "and the sprite's next row"},
        {0, 1, 7, "the second table's write waits for the even line"},
        {6, 1, 2, "line 1 of a cell row shows the screen byte"},
        {0, 2, 10, "the second table's write on the even line"},
        {1, 2, 1, "sprite 0 on line 2"},
        {6, 2, 15, "from line 2 on the FLI-bug columns show $FF"},
        {7, 2, 15, "a set bit there too"},
        {24, 2, 3, "a $D028 write from another table changes nothing"},
        {1, 3, 13, "the first table writes sprite 0 on the odd line"},
        {24, 123, 6, "the row counter skips a byte at line 123"},
        {0, 128, 4, "lower bitmap and screen"},
        {1, 128, 10, "lower low nibble"},
        {24, 128, 12, "lower sprite block"},
        {24, 165, 5, "the row counter skips again at line 165"},
        {0, 168, 3, "from line 168 the lower screens step on by one"},
    });
}

// The packed form: the signature $FD and the escape byte, then the memory in backward runs.
TBytes PackedFile(const TBytes& memory)
{
    constexpr std::uint8_t kEscape = 0xAB;
    TBytes file{0x00, 0x20, 0xFD, kEscape};
    const TBytes runs = test::BackwardURleRuns(memory, kEscape);
    file.insert(file.end(), runs.begin(), runs.end());
    return file;
}

// The rule written pixel by pixel over file offsets, as the format's description gives it: what the
// decoder must agree with on every file.
std::optional<TBytes> ReferencePicture(const TBytes& file)
{
    const auto at = [&](long offset) { return offset >= 0 && std::size_t(offset) < file.size() ? file[std::size_t(offset)] : 0; };
    const auto table = [](int i) { return 1026L + 1024 * (i / 2) + 128 * (i % 2); };
    std::array<int, 10> r{at(8185), at(table(0)), at(table(1)), at(table(2)), at(table(3)), at(table(4)), at(table(5)),
                          at(8179), at(8184), at(8178)};
    TBytes picture;
    for (int y = 0; y < 200; ++y) {
        for (int i = 0; y > 0 && i < 6; ++i) {
            const int v = at(table(i) + (y + 1) / 2);
            const bool parity = y % 2 == (i == 0 ? 1 : 0);
            if (v >> 4 == 0 && y % 2 == 1) r[std::size_t(1 + i)] = v;
            if (parity && v >> 4 == 5) r[7] = v;
            if (parity && v >> 4 == 6) r[9] = v;
            if (parity && v >> 4 == 7) r[0] = v;
            if (parity && v >> 4 == 14) r[8] = v;
        }
        const long v = y < 128 ? 8194 + 1024 * (7 - (y / 2) % 8) : 2 + 1024 * (((y / 2) + (y >= 168 ? 1 : 0)) % 4);
        const int skip = y < 123 ? 0 : y < 165 ? 1 : 2;
        const int bank = y < 128 ? 128 : -128;
        for (int x = 0; x < 320; ++x) {
            const int k = x / 8;
            const long o = (y / 8) * 40 + k;
            const int c = k < 3 && y % 8 >= 2 ? 255 : at(v + o);
            int colour = c & 15;
            if ((at((y < 128 ? 16386 : 2) + 8 * o + y % 8) >> (7 - x % 8)) & 1) {
                colour = c >> 4;
            } else if (k < 39) {
                const int s = (3 + k) / 6;
                const int p = at(v + 1016 + s) + bank;
                if (p < 0 || p > 359) return std::nullopt;
                const int sx = k < 3 ? x : ((x - 24) / 2) % 24;
                if ((at(2 + 64 * p + ((((y + 47) / 2) * 3 + sx / 8 + skip) % 64)) >> (7 - sx % 8)) & 1) {
                    colour = r[std::size_t(s)];
                } else if (k < 3) {
                    const int p2 = at(v + 1023) + bank;
                    if (p2 < 0 || p2 > 359) return std::nullopt;
                    const int pair = (at(2 + 64 * p2 + ((((y + 47) / 2) * 3 + k + skip) % 64)) >> (6 - (x & 6))) & 3;
                    if (pair != 0) colour = r[std::size_t(6 + pair)];
                }
            }
            picture.push_back(std::uint8_t(colour & 15));
        }
    }
    return picture;
}

void ExpectReferencePicture(const TGraphic& picture, const TBytes& file)
{
    const auto expected = ReferencePicture(file);
    ASSERT_TRUE(expected.has_value());
    test::ExpectColours(picture, *expected, 320, 200);
}

TEST_F(TNufliPicTest, ReadsRawAndPackedFilesPixelByPixel)
{
    const TMemory memory = SampleMemory();
    const auto raw = Decoded<TNufliPic>(memory.RawFile());
    EXPECT_EQ(raw.LoadStatus(), TLoadStatus::Ok);
    ExpectSamplePixels(raw);
    ExpectReferencePicture(raw, memory.RawFile());

    const auto packed = Decoded<TNufliPic>(PackedFile(memory.bytes));
    EXPECT_EQ(packed.LoadStatus(), TLoadStatus::Ok);
    ExpectSamplePixels(packed);
}

// Random memories whose sprite pointers all lie inside the file (upper ones below 232, lower ones
// from 128 on) decode exactly as the rule says.
TEST_F(TNufliPicTest, RandomFilesFollowTheRule)
{
    std::mt19937 random(2027);
    for (int round = 0; round < 4; ++round) {
        TMemory memory;
        for (std::uint8_t& byte : memory.bytes) byte = std::uint8_t(random());
        for (std::size_t screen : kUpperScreens)
            for (std::size_t sprite = 0; sprite < 8; ++sprite) memory.Poke(screen + 0x3F8 + sprite, std::uint8_t(random() % 232));
        for (std::size_t screen : kLowerScreens)
            for (std::size_t sprite = 0; sprite < 8; ++sprite) memory.Poke(screen + 0x3F8 + sprite, std::uint8_t(128 + random() % 128));
        ExpectReferencePicture(Decoded<TNufliPic>(memory.RawFile()), memory.RawFile());
    }
}

// A sprite block past the file's memory makes the file unreadable, but only where a clear bit would
// show the sprite.
TEST_F(TNufliPicTest, SpriteBlocksOutsideTheFileAreUnreadableWhereShown)
{
    struct TCase {
        std::size_t pointer;
        std::uint8_t value;
        bool readable;
    };
    const TCase cases[] = {
        {0x5C00 + 0x3F9, 231, true},   // $79C0..$79FF: the last block of the file
        {0x5C00 + 0x3F9, 232, false},  // $7A00: past the end
        {0x5C00 + 0x3FF, 232, false},  // the multicolour sprite, shown at line 0
        {0x2000 + 0x3FB, 128, true},   // $2000 in the lower bank
        {0x2000 + 0x3FB, 127, false},  // $1FC0: below the file
    };
    for (const TCase& c : cases) {
        TMemory memory = SampleMemory();
        memory.Poke(c.pointer, c.value);
        const auto picture = Decoded<TNufliPic>(memory.RawFile());
        EXPECT_EQ(picture.LoadStatus(), c.readable ? TLoadStatus::Ok : TLoadStatus::Unrecognised) << c.pointer << " " << int(c.value);
        EXPECT_EQ(picture.GetWidth(), c.readable ? 320 : 0);
    }
    // Sprite 3 of lower screen 0 (columns 15..20) hidden by set bits on every lower line.
    TMemory hidden = SampleMemory();
    hidden.Poke(0x2000 + 0x3FB, 0x10);
    for (int y = 128; y < 200; ++y)
        for (std::size_t column = 15; column <= 20; ++column) hidden.Poke(0x2000 + 320 * std::size_t(y / 8) + 8 * column + std::size_t(y % 8), 0xFF);
    const auto picture = Decoded<TNufliPic>(hidden.RawFile());
    EXPECT_EQ(picture.LoadStatus(), TLoadStatus::Ok);
    ExpectReferencePicture(picture, hidden.RawFile());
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

// A flipped pointer can make a whole file unreadable, so the damaged files end in a picture of
// either size.
TEST_F(TNufliPicTest, SurvivesEveryTruncationAndFlippedBytes)
{
    const TMemory memory = SampleMemory();
    test::ExpectSurvivesDamage<TNufliPic>(PackedFile(memory.bytes), 41);
    test::ExpectSurvivesDamage<TNufliPic>(memory.RawFile(), 41);
}

// A file cut short shows what it holds: a pointer lost with the rest shows no sprite. A packed file
// unpacks its start last; the first eight runs reach up to sprite 0's pointer of lower screen 0.
TEST_F(TNufliPicTest, TruncatedFilesShowWhatTheyHold)
{
    const TMemory memory = SampleMemory();
    TBytes packed = PackedFile(memory.bytes);
    packed.erase(packed.begin() + 4, packed.begin() + 4 + 3 * 8);
    const auto cut = Decoded<TNufliPic>(packed);
    EXPECT_EQ(cut.LoadStatus(), TLoadStatus::Truncated);
    ASSERT_EQ(cut.GetWidth(), 320);
    EXPECT_EQ(cut.IndexMap().Value(0, 0), 5);
    EXPECT_EQ(cut.IndexMap().Value(1, 128), 0);    // no sprite 0, no screen byte
    EXPECT_EQ(cut.IndexMap().Value(24, 128), 12);  // sprite 1's pointer is there
}

TEST_F(TNufliPicTest, RegisteredForNufAndNup)
{
    TPictureRegistry registry;
    RegisterBuiltInFormats(registry);
    EXPECT_EQ(registry.Find("x.nuf")->className, "TNufliPic");
    EXPECT_EQ(registry.Find("X.NUP")->className, "TNufliPic");
    EXPECT_EQ(registry.Find("x.nup")->description, "NUFLI Editor (packed)");
}

// The real file, every pixel: the odd lines of the upper part take their sprite rows and colours a
// line before the screens change, and the lower part steps its screens on at line 168.
TEST_F(TNufliPicTest, RealSample)
{
    const std::string name = "nuf/nl__harle+raster.nuf";
    if (test::Sample(name).empty()) GTEST_SKIP() << "no samples";
    const auto picture = test::LoadSample(name);
    ASSERT_EQ(picture->ClassName(), std::string("TNufliPic"));
    EXPECT_EQ(picture->LoadStatus(), TLoadStatus::Ok);
    ExpectReferencePicture(*picture, test::ReadBytes(test::Sample(name)));
}

}  // namespace
}  // namespace velkar
