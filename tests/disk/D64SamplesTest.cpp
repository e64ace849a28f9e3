// The real disk images of the samples folder: they list, their GEOS documents become well-formed
// GEOS streams (and open once the GEOS picture class is registered), and plain files extract as
// another disk tool extracts them.
#include "TestSupport.h"
#include "disk/D64TestImage.h"

#include "core/FileIo.h"
#include "core/TPictureRegistry.h"
#include "disk/D64Opening.h"
#include "disk/GeosStream.h"
#include "disk/TCbmDirectory.h"
#include "formats/RegisterBuiltInFormats.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <numeric>
#include <set>

namespace velkar {
namespace {

std::filesystem::path D64Samples() { return test::SamplesDir() / "d64"; }

// Files listed on each sample image (deleted files are not listed).
const std::map<std::string, std::size_t> kListedFiles{
    {"a10__gd64v2991d3.d64", 15},          {"a10__geoCham64RTC.d64", 3},
    {"cbmfm__WeComeInPeace.d64", 1},       {"cbmfm__koala-painter-ii-zipfiled.d64", 5},
    {"cbmfm__zipfile-test-hoogo.d64", 4},  {"geou__GeoUTools.d64", 5},
    {"gp__NoBounds-GP-Side1.d64", 45},     {"jj__toma-all.d64", 2},
    {"pfox__Printfox v1.3b1.d64", 62},     {"ytgeos__GEOS64-withConfigure.D64", 34},
};

#define SKIP_WITHOUT_SAMPLES()                                                              \
    if (!std::filesystem::is_directory(D64Samples())) GTEST_SKIP() << "no samples folder"

TEST(D64Samples, EveryImageLists)
{
    SKIP_WITHOUT_SAMPLES();
    for (const auto& [name, count] : kListedFiles) {
        const TD64Image image = TD64Image::FromFile(D64Samples() / name);
        EXPECT_TRUE(image.Recognised()) << name;
        EXPECT_EQ(ReadDirectory(image).entries.size(), count) << name;
    }
    EXPECT_EQ(TD64Image::FromFile(D64Samples() / "cbmfm__WeComeInPeace.d64").Tracks(), 40);
}

bool OpensAsGeosDocument(const TCbmDirEntry& entry)
{
    return entry.dClass.starts_with("WRITE IMAGE") || entry.dClass.starts_with("PAINT IMAGE");
}

// The record table's block counts add up to the stream: records fill blocks 3.. without gaps.
void ExpectWellFormedStream(const std::vector<std::uint8_t>& stream, const std::string& what)
{
    ASSERT_GE(stream.size(), 1016u) << what;
    ASSERT_EQ(stream.size() % kGeosBlockSize, 0u) << what;
    std::size_t blocks = 0;
    for (std::size_t pair = 0; pair < kGeosRecordPairs; ++pair) {
        const std::uint8_t count = stream[508 + 2 * pair];
        const std::uint8_t last = stream[509 + 2 * pair];
        if (count == 0) continue;
        EXPECT_GE(last, 1) << what << " record " << pair;
        blocks += count;
    }
    EXPECT_EQ(stream.size() / kGeosBlockSize, kGeosFirstRecordBlock + blocks + 1) << what;
}

// geoWrite keeps its pictures in records 64..125.
int PictureRecords(const std::vector<std::uint8_t>& stream)
{
    int pictures = 0;
    for (std::size_t record = 64; record <= 125; ++record) pictures += stream[508 + 2 * record] != 0;
    return pictures;
}

// Calls visit(what, entry, stream) for every geoWrite or geoPaint document on the sample disks.
template <class TVisit>
void ForEachGeosDocument(TVisit visit)
{
    for (const auto& [name, count] : kListedFiles) {
        const TD64Image image = TD64Image::FromFile(D64Samples() / name);
        for (const TCbmDirEntry& entry : ReadDirectory(image).entries)
            if (OpensAsGeosDocument(entry)) visit(name + ": " + entry.caption, entry, ExtractEntry(image, entry));
    }
}

TEST(D64Samples, GeosDocumentsBecomeWellFormedGeosStreams)
{
    SKIP_WITHOUT_SAMPLES();
    int documents = 0;
    int withPictures = 0;
    int pictures = 0;
    ForEachGeosDocument([&](const std::string& what, const TCbmDirEntry& entry, const std::vector<std::uint8_t>& stream) {
        ++documents;
        ExpectWellFormedStream(stream, what);
        EXPECT_EQ(std::string(stream.begin() + 329, stream.begin() + 332), "Wri") << what;
        pictures += PictureRecords(stream);
        withPictures += PictureRecords(stream) > 0;
        const auto plan = DecideD64Open(entry, stream);
        ASSERT_TRUE(plan) << what;
        EXPECT_EQ(plan->picture.className, "TGeoPic");
        EXPECT_TRUE(plan->pagesScraps);
    });
    // geoWrite documents only: the samples hold no geoPaint page.
    EXPECT_EQ(documents, 15);
    EXPECT_EQ(withPictures, 10);
    EXPECT_EQ(pictures, 85);
}

TEST(D64Samples, GeosDocumentsOpenThroughTheRegistry)
{
    SKIP_WITHOUT_SAMPLES();
    TPictureRegistry registry;
    RegisterBuiltInFormats(registry);
    if (registry.FindExtension("geo") == nullptr) GTEST_SKIP() << "the GEOS picture class is not built in";
    int opened = 0;
    ForEachGeosDocument([&](const std::string& what, const TCbmDirEntry& entry, const std::vector<std::uint8_t>& stream) {
        const auto plan = DecideD64Open(entry, stream);
        ASSERT_TRUE(plan) << what;
        std::unique_ptr<TGraphic> picture;
        EXPECT_NO_THROW(picture = LoadD64Picture(plan->picture, stream, registry)) << what;
        if (picture && picture->GetWidth() > 0 && picture->GetHeight() > 0) ++opened;
    });
    EXPECT_EQ(opened, 10);  // the documents that hold pictures; the others show none
}

TEST(D64Samples, RecordsMatchAGeosFileWrittenByAnotherTool)
{
    const auto geoFile = test::SamplesDir() / "geo" / "a10__geoCham64RTC.d64__TopSym.geo";
    if (!std::filesystem::exists(geoFile)) GTEST_SKIP() << "no samples folder";
    const std::vector<std::uint8_t> reference = ReadWholeFile(geoFile);
    const TD64Image image = TD64Image::FromFile(D64Samples() / "a10__geoCham64RTC.d64");
    const TCbmDirectory directory = ReadDirectory(image);
    const std::vector<std::uint8_t> stream = ExtractFile(image, directory, test::Padded("TopSym"));
    ASSERT_GT(stream.size(), reference.size());
    // The records lie in the same blocks, every byte of every record included.
    EXPECT_TRUE(std::equal(reference.begin() + 762, reference.end(), stream.begin() + 762));
    // That tool's table counts the last block's bytes from the link byte; ours holds their number.
    for (std::size_t pair = 0; pair < kGeosRecordPairs; ++pair) {
        if (reference[508 + 2 * pair] == 0) continue;
        EXPECT_EQ(stream[508 + 2 * pair], reference[508 + 2 * pair]);
        EXPECT_EQ(stream[509 + 2 * pair], reference[509 + 2 * pair] - 1);
    }
}

int ChainSectors(const TD64Image& image, TSectorLink first)
{
    TSectorChain chain(image, first);
    TSector sector{};
    int count = 0;
    while (chain.Next(sector)) ++count;
    return count;
}

bool HaveCbmConvert() { return std::system("command -v cbmconvert >/dev/null 2>&1") == 0; }

// The payloads of the PC64 files (26-byte header) cbmconvert extracts from an image.
std::set<std::vector<std::uint8_t>> CbmConvertPayloads(const std::filesystem::path& image)
{
    test::TTempDir dir;
    const std::string command = "cd '" + dir.Path().string() + "' && cbmconvert -P -d '" + image.string() +
                                "' >/dev/null 2>&1";
    (void)std::system(command.c_str());
    std::set<std::vector<std::uint8_t>> payloads;
    for (const auto& file : std::filesystem::directory_iterator(dir.Path())) {
        const std::vector<std::uint8_t> bytes = ReadWholeFile(file.path());
        if (bytes.size() >= 26) payloads.emplace(bytes.begin() + 26, bytes.end());
    }
    return payloads;
}

TEST(D64Samples, PlainFilesExtractAsCbmConvertExtractsThem)
{
    SKIP_WITHOUT_SAMPLES();
    if (!HaveCbmConvert()) GTEST_SKIP() << "cbmconvert is not installed";
    int compared = 0;
    for (const auto& [name, count] : kListedFiles) {
        const auto path = D64Samples() / name;
        const auto payloads = CbmConvertPayloads(path);
        if (payloads.empty()) continue;  // an image that tool does not read
        const TD64Image image = TD64Image::FromFile(path);
        for (const TCbmDirEntry& entry : ReadDirectory(image).entries) {
            if (IsGeosStreamEntry(entry) || entry.geosFileType != 0 || entry.first.track == 0) continue;
            // That tool trusts the directory's block count and refuses a file whose chain disagrees.
            if (ChainSectors(image, entry.first) != entry.blocks) continue;
            const std::vector<std::uint8_t> bytes = ExtractEntry(image, entry);
            if (bytes.empty()) continue;
            EXPECT_TRUE(payloads.contains(bytes)) << name << ": " << entry.caption << " at " << int(entry.first.track)
                                                 << "," << int(entry.first.sector);
            ++compared;
        }
    }
    EXPECT_EQ(compared, 74);  // every plain file whose chain agrees with its block count
}

}  // namespace
}  // namespace velkar
