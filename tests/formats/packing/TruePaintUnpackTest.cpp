// True Paint's backward packing: every escape kind, the end of the input, the cut at offset 2, and
// the real programs from the paint program's disk.
#include "../InterlaceTestSupport.h"
#include "core/FileIo.h"
#include "formats/interlace/TMciPic.h"
#include "formats/packing/TruePaintUnpack.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace velkar {
namespace {

using test::TBytes;

constexpr std::uint8_t kFill = 0x55;
constexpr std::uint8_t kValue = 0x66;  // the value of the kind-0 escape
// Escapes $F0 .. $F8: fill run, fill triple, run, triple, literal, value pair, then three of an
// unknown kind that stand for themselves.
enum : std::uint8_t { kFillRunEscape = 0xF0, kFillTripleEscape, kRunEscape, kTripleEscape, kLiteralEscape, kPairEscape, kOtherEscape };

// The program's 142 bytes: load address $0801 and the depacker's tables.
TBytes TruePaintHeader()
{
    TBytes header(kTruePaintHeaderSize, 0);
    header[0] = 0x01;
    header[1] = 0x08;
    header[79] = kFill;
    const std::array<std::uint8_t, 9> kinds{7, 11, 17, 23, 25, 0, 99, 99, 99};
    for (std::size_t e = 0; e < 9; ++e) {
        header[120 + e] = kinds[e];
        header[129 + e] = static_cast<std::uint8_t>(0xF0 + e);
    }
    header[133 + 5] = kValue;
    return header;
}

// The file whose backward reading meets the steps in this order, each step's bytes as read.
TBytes TruePaintFile(const std::vector<TBytes>& steps)
{
    TBytes read;
    for (const TBytes& step : steps) read.insert(read.end(), step.begin(), step.end());
    TBytes file = TruePaintHeader();
    file.insert(file.end(), read.rbegin(), read.rend());
    return file;
}

// Runs of 257 bytes of value after the given steps, until the picture is complete.
std::vector<TBytes> CompletedWithRuns(std::vector<TBytes> steps, std::uint8_t value)
{
    for (int i = 0; i < 80; ++i) steps.push_back({kRunEscape, 255, value});
    return steps;
}

TEST(TruePaintUnpack, EveryEscapeKindFromTheEndDown)
{
    const std::vector<TBytes> steps{
        {kRunEscape, 10, 0x33},       // 12 x $33
        {kTripleEscape, 0x44},        // 3 x $44
        {kFillRunEscape, 1},          // 3 x fill
        {kFillTripleEscape},          // 3 x fill
        {kLiteralEscape, kRunEscape}, // an escape byte as itself
        {kPairEscape},                // 2 x the table's value
        {0x12},                       // no escape: itself
        {kOtherEscape},               // an unknown kind: itself
    };
    const auto unpacked = UnpackTruePaint(TruePaintFile(CompletedWithRuns(steps, 0x77)));
    ASSERT_TRUE(unpacked.has_value());
    ASSERT_EQ(unpacked->size(), kTruePaintUnpackedSize);
    TBytes expected;
    expected.insert(expected.end(), 12, 0x33);
    expected.insert(expected.end(), 3, 0x44);
    expected.insert(expected.end(), 6, kFill);
    expected.push_back(kRunEscape);
    expected.insert(expected.end(), 2, kValue);
    expected.push_back(0x12);
    expected.push_back(kOtherEscape);
    const TBytes tail(unpacked->rbegin(), unpacked->rbegin() + static_cast<std::ptrdiff_t>(expected.size()));
    EXPECT_EQ(tail, expected);
    // The last run is cut at offset 2; the load address is the plain file's.
    EXPECT_EQ((*unpacked)[2], 0x77);
    EXPECT_EQ((*unpacked)[0], 0x00);
    EXPECT_EQ((*unpacked)[1], 0x9C);
}

TEST(TruePaintUnpack, NotTruePaintWhenTheInputEndsFirst)
{
    struct TCase {
        const char* what;
        TBytes file;
    };
    const TCase cases[] = {
        {"shorter than the tables", TBytes(kTruePaintHeaderSize - 1, 0)},
        {"the tables only", TruePaintHeader()},
        {"a few runs", TruePaintFile({{kRunEscape, 255, 1}, {kRunEscape, 255, 2}})},
    };
    for (const TCase& c : cases) EXPECT_FALSE(UnpackTruePaint(c.file).has_value()) << c.what;
}

TEST(TruePaintUnpack, ARunNeverWritesBelowTheData)
{
    // Runs of every length over and over: whatever the last one asks for, the unpacked file keeps
    // its size and its load address.
    std::vector<TBytes> steps;
    for (int i = 0; i < 200; ++i) steps.push_back({kRunEscape, static_cast<std::uint8_t>(i * 37), 0xEE});
    const auto unpacked = UnpackTruePaint(TruePaintFile(steps));
    ASSERT_TRUE(unpacked.has_value());
    EXPECT_EQ(unpacked->size(), kTruePaintUnpackedSize);
    EXPECT_EQ((*unpacked)[1], 0x9C);
    EXPECT_TRUE(std::all_of(unpacked->begin() + 2, unpacked->end(), [](std::uint8_t b) { return b == 0xEE; }));
}

using TTruePaintMci = test::TInterlaceTest;

TEST_F(TTruePaintMci, AProgramShowsThePictureItHolds)
{
    // A plain file of runs whose colour RAM ($E400 on) and background are set, packed as True Paint
    // does, decodes to the same picture as the plain file.
    TBytes plain(kTruePaintUnpackedSize, 0x00);
    plain[1] = 0x9C;
    std::fill(plain.begin() + 18434, plain.end(), 0x07);
    std::fill(plain.begin() + 1026, plain.begin() + 9026, 0xFF);
    std::vector<TBytes> steps;
    for (std::size_t end = plain.size(); end > 2;) {
        const std::size_t length = std::min<std::size_t>(end - 2, 257);
        const std::uint8_t value = plain[end - 1];
        std::size_t run = 0;
        while (run < length && plain[end - 1 - run] == value) ++run;
        if (run >= 2) {
            steps.push_back({kRunEscape, static_cast<std::uint8_t>(run - 2), value});
        } else {
            steps.push_back({value});
            run = 1;
        }
        end -= run;
    }
    const TBytes program = TruePaintFile(steps);
    const TMciPic fromProgram = test::LoadNamed<TMciPic>("a.mci", program);
    const TMciPic fromPlain = test::LoadNamed<TMciPic>("a.mci", plain);
    EXPECT_TRUE(fromProgram.ReadAsTruePaint());
    EXPECT_FALSE(fromPlain.ReadAsTruePaint());
    EXPECT_FALSE(test::AllZero(fromPlain.IndexMap()));
    EXPECT_EQ(fromProgram.IndexMap(), fromPlain.IndexMap());
    // Only a Multicolor-Interlace file is such a program.
    EXPECT_FALSE(test::LoadNamed<TMciPic>("a.dlp", program).ReadAsTruePaint());
}

TEST_F(TTruePaintMci, TheProgramsOnTheDisk)
{
    const auto dir = test::SamplesDir() / "mci";
    if (!std::filesystem::exists(dir)) GTEST_SKIP() << "samples not present";
    for (const char* name : {"p2p__TruePaintI.d64__PARRIOT.mci", "p2p__TruePaintI.d64__STARLAND.mci"}) {
        SCOPED_TRACE(name);
        const TBytes program = ReadWholeFile(dir / name);
        const auto unpacked = UnpackTruePaint(program);
        ASSERT_TRUE(unpacked.has_value());
        // A real picture: its colour RAM holds colours, not the noise of a wrong unpacking.
        EXPECT_TRUE(std::all_of(unpacked->begin() + 18434, unpacked->end(), [](std::uint8_t b) { return b < 16; }));
        const TMciPic picture = test::LoadNamed<TMciPic>(name, program);
        EXPECT_EQ(picture.LoadStatus(), TLoadStatus::Ok);
        EXPECT_TRUE(picture.ReadAsTruePaint());
        EXPECT_EQ(picture.IndexMap(), test::LoadNamed<TMciPic>("plain.mci", *unpacked).IndexMap());
    }
    EXPECT_FALSE(test::LoadNamed<TMciPic>("test.mci", ReadWholeFile(dir / "dlph__test.mci")).ReadAsTruePaint());
}

}  // namespace
}  // namespace velkar
