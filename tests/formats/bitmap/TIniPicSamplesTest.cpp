// The shipped format descriptions against real files: each sample decodes with the expected
// status and size, and sampled pixels match what the C64 layout of its format gives.
#include "../IniPicFixtures.h"
#include "TestSupport.h"
#include "core/FileIo.h"
#include "core/TPictureRegistry.h"
#include "formats/RegisterBuiltInFormats.h"
#include "core/SettingsFormats.h"
#include "core/SettingsLocation.h"
#include "formats/bitmap/TIniFormat.h"
#include "formats/bitmap/TIniPic.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>

namespace velkar {
namespace {

using test::TBytes;

constexpr std::array<std::array<int, 2>, 6> kSamplePoints{{{0, 0}, {100, 50}, {161, 101}, {250, 150}, {318, 199}, {33, 177}}};

struct TSampleCase {
    const char* path;       // below the samples folder
    const char* extension;  // of its format; some files carry another one
    bool recognised;        // false: wrong load address or length, shown black
    std::array<int, 6> colours;  // the C64 colour index at each sample point
};

// Expected colours worked out from each format's layout (bitmap bits, video RAM nibbles, colour
// RAM, background) independently of the decoder.
constexpr TSampleCase kSamples[] = {
    {"koa/dlph__Cyber30a-x.koa", ".koa", true, {0, 3, 11, 11, 0, 0}},
    {"koa/nxl__shrine.koa", ".koa", true, {0, 14, 3, 0, 0, 14}},
    {"kla/aftr__frighthof83-yazoo.kla", ".kla", true, {0, 1, 0, 6, 4, 6}},
    {"kla/gp__BKG.kla", ".kla", true, {0, 15, 0, 0, 0, 15}},
    {"kla/gp__Facet-Girl.kla", ".kla", true, {13, 0, 0, 15, 0, 9}},
    {"kla/gp__FacetSkull.kla", ".kla", true, {0, 13, 9, 6, 0, 0}},
    {"kla/gp__PLCOMT.kla", ".kla", true, {6, 6, 11, 6, 0, 6}},
    {"kla/gp__hedning.kla", ".kla", true, {0, 10, 15, 6, 6, 2}},
    {"kla/gp__riders.kla", ".kla", true, {9, 12, 15, 7, 13, 3}},
    {"kla/nxl__eagleDISKfinal.kla", ".kla", true, {3, 12, 8, 3, 15, 5}},
    {"gg/dlph__gglumlite.gg", ".gg", true, {0, 0, 1, 6, 0, 0}},
    {"gg/onyx__abydos.gg", ".gg", true, {0, 0, 1, 1, 15, 1}},
    {"ocp/aftr__frighthof83-yazoo.ocp", ".ocp", true, {0, 1, 0, 6, 4, 6}},
    {"ocp/dlph__demo-meyes.mpic", ".ocp", true, {0, 0, 0, 9, 0, 0}},
    {"art/dlph__Frontpic.art", ".art", true, {7, 0, 1, 0, 15, 0}},
    {"art/dlph__tomahawk-fromzx.art", ".art", true, {3, 3, 3, 3, 3, 3}},
    {"aas/aftr__desolate-deev.aas", ".aas", true, {9, 7, 9, 8, 0, 2}},
    {"hpi/onyx__AMBER.HBM", ".hpi", true, {0, 0, 1, 0, 0, 0}},
    {"hpi/onyx__test.fgs", ".hpi", true, {0, 0, 0, 0, 0, 0}},
    {"dd/dlph__albert.dd", ".dd", true, {11, 1, 11, 11, 11, 11}},
    {"dd/onyx__abydos.dd", ".dd", true, {0, 0, 1, 1, 1, 1}},
    {"jj/dlph__JJMACROSS.JJ", ".jj", true, {15, 15, 15, 15, 15, 0}},
    {"a64/dlph__PPA3BYI.A64", ".a64", true, {1, 6, 10, 1, 11, 5}},
    {"blp/dlph__worldmap.pi", ".pi", true, {1, 5, 1, 1, 0, 6}},
    {"vid/dlph__apo343.vid", ".vid", true, {0, 11, 1, 0, 1, 1}},
    {"rpm/dlph__STILLIFE.rpm", ".rpm", true, {0, 0, 0, 12, 9, 12}},
    {"rpm/onyx__coaster.rpm", ".rpm", true, {0, 12, 11, 12, 12, 12}},
    {"rpm/onyx__still.life.rpm", ".rpm", true, {0, 0, 0, 12, 9, 12}},
    {"ism/dlph__Alid.ism", ".ism", true, {0, 0, 0, 12, 12, 0}},
    {"sar/dlph__cobra.sar", ".sar", true, {6, 14, 3, 0, 12, 8}},
    {"sar/dlph__ritratto.sar", ".sar", true, {14, 0, 10, 6, 14, 14}},
    {"iph/dlph__Frontpic.iph", ".iph", true, {7, 0, 1, 0, 15, 0}},
    {"iph/onyx__MEN_OR_MAN_.IPH", ".iph", true, {11, 15, 11, 11, 15, 11}},
    {"ipt/onyx__Samar.ipt", ".ipt", true, {0, 0, 0, 0, 0, 0}},
    {"hed/dlph__Hii-Eddi.hed", ".hed", true, {0, 10, 8, 9, 0, 3}},
    {"pmg/dlph__UNIHORSE.PMG", ".pmg", true, {0, 5, 0, 0, 0, 0}},
    {"gig/onyx__GPANTHE.gig", ".gig", true, {8, 8, 0, 0, 9, 4}},
};

class TIniPicSamples : public testing::Test {
protected:
    void SetUp() override
    {
        if (!std::filesystem::is_directory(test::SamplesDir())) GTEST_SKIP() << "no samples folder";
    }
    const test::TScopedSettingsFile m_settings{test::ReadTextFile(test::ShippedSettingsFile())};
};

TEST_F(TIniPicSamples, ShippedDescriptionsDecodeTheirSamples)
{
    TPictureRegistry registry;
    RegisterBuiltInFormats(registry);
    for (const TSampleCase& sample : kSamples) {
        SCOPED_TRACE(sample.path);
        const TPictureFormat* format = registry.FindExtension(std::string(sample.extension).substr(1));
        ASSERT_NE(format, nullptr);
        EXPECT_EQ(format->className, "TIniPic");
        const TBytes bytes = ReadWholeFile(test::SamplesDir() / sample.path);
        const TIniPic picture = test::LoadNamed(std::string("sample") + sample.extension, bytes);
        EXPECT_EQ(picture.LoadStatus(), sample.recognised ? TLoadStatus::Ok : TLoadStatus::Unrecognised);
        EXPECT_FALSE(picture.HoldsMixedColours());
        ASSERT_EQ(picture.IndexMap().Width(), 320);
        ASSERT_EQ(picture.IndexMap().Height(), 200);
        for (std::size_t i = 0; i < kSamplePoints.size(); ++i) {
            const auto [x, y] = kSamplePoints[i];
            EXPECT_EQ(picture.IndexMap().Value(x, y), sample.colours[i]) << x << "," << y;
        }
    }
}

// Real files as they come: other load addresses, other lengths, other extensions, misnamed files.
// Each reads as the canonical file with the same content: the format's usual load address and
// length under the extension that names its layout.
struct TWildCase {
    const char* path;
    const char* extension;           // the name it is opened by
    const char* canonicalExtension;
    std::uint16_t canonicalLoadAddress;
    std::size_t canonicalLength;
    const char* readAs;              // the other layout a misnamed file is read as; "" for none
};

constexpr TWildCase kWildSamples[] = {
    {"koa/dlph__PIC_GDC.koa", ".koa", ".koa", 0x6000, 10003, ""},
    {"koa/gp__pic.koa", ".koa", ".koa", 0x6000, 10003, ""},
    {"koala/onyx__paralax.koala", ".koala", ".koa", 0x6000, 10003, ""},
    {"dd/onyx__natalie.dd", ".dd", ".dd", 0x5C00, 9218, ""},
    {"art/dlph__Frontpic.art", ".aas", ".aas", 0x2000, 9002, ""},
    {"aas/aftr__desolate-deev.aas", ".art", ".art", 0x2000, 9009, ""},
    {"fcp/aftr__frighthof83-yazoo.fcp", ".fcp", ".ipt", 0x4000, 10003, ""},
    {"fcp/aftr__frighthof83-yazoo.fcp", ".fpt", ".ipt", 0x4000, 10003, ""},
    {"ipt/onyx__Samar.ipt", ".lre", ".ipt", 0x4000, 10003, ""},
    {"ocp/dlph__demo-meyes.mpic", ".mpic", ".ocp", 0x2000, 10018, ""},
    {"ocp/dlph__demo-meyes.mpic", ".mpi", ".ocp", 0x2000, 10018, ""},
    {"blp/dlph__worldmap.pi", ".bpl", ".blp", 0xA000, 10242, ""},
    {"a64/dlph__PPA3BYI.A64", ".wig", ".a64", 0x4000, 10242, ""},
    {"iph/dlph__Frontpic.iph", ".hre", ".iph", 0x4000, 9002, ""},
    {"iph/onyx__MEN_OR_MAN_.IPH", ".hpc", ".iph", 0x4000, 9002, ""},
    {"ocp/aftr__frighthof83-yazoo.ocp", ".aas", ".ocp", 0x2000, 10018, ".ocp"},
    {"iph/dlph__Frontpic.iph", ".hpi", ".iph", 0x4000, 9002, ".art"},
    {"kla/gp__riders.kla", ".ocp", ".kla", 0x6000, 10003, ".koa"},
};

TBytes CanonicalCopy(TBytes bytes, std::uint16_t loadAddress, std::size_t length)
{
    bytes.resize(length, 0);
    bytes[0] = static_cast<std::uint8_t>(loadAddress & 0xFF);
    bytes[1] = static_cast<std::uint8_t>(loadAddress >> 8);
    return bytes;
}

bool ShowsAnything(const TByteMap& map)
{
    for (int y = 0; y < map.Height(); ++y)
        for (int x = 0; x < map.Width(); ++x)
            if (map.Value(x, y) != map.Value(0, 0)) return true;
    return false;
}

TEST_F(TIniPicSamples, FilesFromTheWildReadAsTheirCanonicalFile)
{
    for (const TWildCase& sample : kWildSamples) {
        SCOPED_TRACE(std::string(sample.path) + " as " + sample.extension);
        const TBytes bytes = ReadWholeFile(test::SamplesDir() / sample.path);
        const TIniPic picture = test::LoadNamed(std::string("wild") + sample.extension, bytes);
        const TIniPic canonical = test::LoadNamed(
            std::string("canonical") + sample.canonicalExtension,
            CanonicalCopy(bytes, sample.canonicalLoadAddress, sample.canonicalLength));
        EXPECT_EQ(canonical.LoadStatus(), TLoadStatus::Ok);
        ASSERT_TRUE(ShowsAnything(canonical.IndexMap()));
        EXPECT_EQ(picture.LoadStatus(), TLoadStatus::Ok);
        EXPECT_EQ(picture.ReadAsFileExt(), sample.readAs);
        EXPECT_EQ(picture.IndexMap(), canonical.IndexMap());
    }
}

TEST_F(TIniPicSamples, LongExtensionsAreRegisteredWhole)
{
    TPictureRegistry registry;
    RegisterBuiltInFormats(registry);
    for (const char* extension : {"koala", "koa", "mpic", "mpi"}) {
        const TPictureFormat* format = registry.FindExtension(extension);
        ASSERT_NE(format, nullptr) << extension;
        EXPECT_EQ(format->className, "TIniPic") << extension;
    }
    const auto picture = registry.LoadByName(test::SamplesDir() / "koala/onyx__paralax.koala");
    EXPECT_EQ(picture->LoadStatus(), TLoadStatus::Ok);
    EXPECT_TRUE(ShowsAnything(picture->IndexMap()));
}

// The Format<n> section of the shipped settings for a FileExt.
int SectionOf(const TIniFile& ini, const std::string& fileExt)
{
    for (const TSettingsFormatRow& row : ReadSettingsFormatRows(ini))
        if (row.fileExt == fileExt) return row.number;
    return 0;
}

TEST_F(TIniPicSamples, SaveableDescriptionsWriteTheirSamplesBack)
{
    // A decoded picture keeps to three colours and the background per cell, so writing it again
    // (with the file's background) gives the same picture, whatever slots its cells get.
    const TIniFile ini(SettingsFilePath());
    int written = 0;
    for (const TSampleCase& sample : kSamples) {
        const int number = SectionOf(ini, sample.extension);
        if (!sample.recognised || !ini.ReadBool("Format" + std::to_string(number), "Saveable", false)) continue;
        SCOPED_TRACE(sample.path);
        const TBytes bytes = ReadWholeFile(test::SamplesDir() / sample.path);
        const TIniPic picture = test::LoadNamed(std::string("sample") + sample.extension, bytes);
        const TIniFormat format = ReadIniFormat(ini, number);
        TIniPic writer;
        writer.SetFileExtension(sample.extension);
        writer.IndexMap() = picture.IndexMap();
        writer.SetBackgroundColour(bytes.at(static_cast<std::size_t>(format.bram1) + 1) & 15);
        TBytes file;
        writer.SaveToStream(file);
        EXPECT_EQ(file.size(), static_cast<std::size_t>(ReadIniWriteFormat(ini, number).fileLength));
        EXPECT_EQ(test::LoadNamed(std::string("again") + sample.extension, file).IndexMap(), picture.IndexMap());
        ++written;
    }
    EXPECT_GT(written, 0);
}

// Gunpaint is read by its own class; described by keys it is the two-bitmap layout: eight video
// banks per frame, shared colour RAM, backgrounds of lines 0..176 at $7F4F and of lines 177..199
// in the unused bytes of frame 2's first bank.
constexpr const char* kGunpaintBody = "FileExt=.gun\nLoadAdressYes=1\nLoadAdress=$4000\nFileLengthYes=1\n"
                                      "FileLength=33603\nBitmap1Yes=1\nBitmap1=8194\nBitmap2Yes=1\nBitmap2=25602\n"
                                      "VRam1Yes=1\nVRAm1=1\nVRam2Yes=1\nVRAm2=17409\nCRamYes=1\nCRAm=16385\n"
                                      "BRam1Yes=1\nBRAm1=16207\nBRam2Yes=1\nBRAm2=18408\nFromLine=177\nPixels160=1\n";

TEST(TIniPicSamplesTwoBitmaps, GunpaintDescribedByKeys)
{
    const std::filesystem::path path = test::SamplesDir() / "gun/dlph__Gunpaint.gun";
    if (!std::filesystem::exists(path)) GTEST_SKIP() << "no Gunpaint sample";
    const test::TScopedSettingsFile settings(test::SettingsWithFormats({kGunpaintBody}));
    const TIniPic picture = test::LoadNamed("sample.gun", ReadWholeFile(path));
    EXPECT_EQ(picture.LoadStatus(), TLoadStatus::Ok);
    ASSERT_TRUE(picture.HoldsMixedColours());
    // Mixed-colour indices 16 * rank(frame 1) + rank(frame 2), worked out from the file's layout.
    struct TPoint {
        int x, y, mixed;
    };
    for (const TPoint& p : {TPoint{0, 0, 7}, TPoint{100, 50, 102}, TPoint{161, 101, 187}, TPoint{250, 150, 0},
                            TPoint{200, 180, 172}}) {
        EXPECT_EQ(picture.IndexMap().Value(p.x, p.y), p.mixed) << p.x << "," << p.y;
        EXPECT_EQ(picture.Picture().Pixel(p.x, p.y), BuildMixTable()[static_cast<std::size_t>(p.mixed)]);
    }
}

}  // namespace
}  // namespace velkar
