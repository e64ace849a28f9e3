/*
 * Checks how a directory entry and the file's bytes are turned into an opened picture, using
 * hand-made entries and no disk image. DecideD64Open yields an optional plan that holds the
 * picture choice, the window state and whether scraps are paged; DecideD64Preview yields the
 * choice alone. The plan then feeds the later steps: ScrapPagingApplies reads it,
 * PreparePagingFile may change its window's file name, and LoadD64Picture takes a picture choice
 * with the stream and a registry. The fake picture classes stand in for real formats, so loading
 * is tested without a decoder.
 */
#include "disk/D64TestImage.h"

#include "core/EVelkarError.h"
#include "core/FakePictures.h"
#include "disk/D64Opening.h"

#include <gtest/gtest.h>

namespace velkar {
namespace {

using test::Padded;

// Sets just the caption and the class; the other fields keep their defaults. The caption gets its
// shifted-space padding here because a directory stores names that way, and the window captions
// expected below carry it too.
TCbmDirEntry EntryOf(const std::string& name, const std::string& dClass)
{
    TCbmDirEntry entry;
    entry.caption = Padded(name);
    entry.dClass = dClass;
    return entry;
}

// A C64 program file starts with its load address, low byte first: 00 40 is $4000, while 01 08
// below is $0801, the usual BASIC start.
const std::vector<std::uint8_t> kAmicaStart{0x00, 0x40, 0xC2};
const std::vector<std::uint8_t> kBasicStart{0x01, 0x08, 0x00};

TEST(DecideD64Open, ChoosesTheClassAndTheWindowState)
{
    struct TCase {
        const char* name;
        const char* dClass;
        const std::vector<std::uint8_t>* stream;
        const char* className;  // nullptr: opens nothing
        // The fifth value is the window's fileName. It is empty for documents that page scraps,
        // because PreparePagingFile fills it in later.
        TD64WindowState window;
        bool pagesScraps;
    };
    const std::string amica = Padded("[B]PICTURE");
    const std::string page = Padded("MY PAGE");
    const std::string doc = Padded("LETTER");
    // The third row has a matching name but loads at $0801, and its class NONE offers no other way
    // in, so no plan results. The fourth has the right address but round brackets, which do not
    // count as the Amica mark.
    const TCase cases[] = {
        {"[B]PICTURE", "NONE", &kAmicaStart, "TAmicaPic", {true, 4, 0, amica, amica, "Amica Paint"}, false},
        {"[b]PICTURE", "NONE", &kAmicaStart, "TAmicaPic", {true, 4, 0, Padded("[b]PICTURE"), Padded("[b]PICTURE"), "Amica Paint"}, false},
        {"[B]PICTURE", "NONE", &kBasicStart, nullptr, {}, false},
        {"(B)PICTURE", "NONE", &kAmicaStart, nullptr, {}, false},
        {"MY PAGE", "PAINT IMAGE V1.1", &kBasicStart, "TGeoPic", {true, 4, 0, page, page, ""}, false},
        {"LETTER", "WRITE IMAGE V2.1", &kBasicStart, "TGeoPic", {true, 4, 0, doc, "", ""}, true},
        {"LETTER", "PHOTO ALBUM V2.1", &kBasicStart, "TGeoPic", {true, 4, 0, doc, "", ""}, true},
        {"LETTER", "PHOTO SCRAP V1.0", &kBasicStart, nullptr, {}, false},
        {"LETTER", "GEOCALC", &kBasicStart, nullptr, {}, false},
        {"LETTER", "NONE", &kBasicStart, nullptr, {}, false},
    };
    for (const TCase& c : cases) {
        const auto plan = DecideD64Open(EntryOf(c.name, c.dClass), *c.stream);
        if (c.className == nullptr) {
            EXPECT_FALSE(plan) << c.name << " " << c.dClass;
            continue;
        }
        // A fatal check, because the lines below dereference the plan.
        ASSERT_TRUE(plan) << c.name << " " << c.dClass;
        EXPECT_EQ(plan->picture.className, c.className);
        EXPECT_EQ(plan->window, c.window) << c.name << " " << c.dClass;
        EXPECT_EQ(plan->pagesScraps, c.pagesScraps);
    }
}

TEST(DecideD64Open, AmicaNeedsBothTheNameAndTheLoadAddress)
{
    // One byte is too short to hold a load address, so the matching name alone must give no plan.
    EXPECT_FALSE(DecideD64Open(EntryOf("[B]PIC", "NONE"), std::vector<std::uint8_t>{0x00}));
    // An Amica name wins over a GEOS class.
    const auto plan = DecideD64Open(EntryOf("[B]PIC", "PAINT IMAGE V1.1"), kAmicaStart);
    ASSERT_TRUE(plan);
    EXPECT_EQ(plan->picture.extension, "ami");
}

TEST(DecideD64Preview, ShowsPhotoScrapsToo)
{
    struct TCase {
        const char* name;
        const char* dClass;
        const char* className;
    };
    // PHOTO SCRAP has a preview here, although DecideD64Open refuses the same class.
    const TCase cases[] = {{"[B]PIC", "NONE", "TAmicaPic"},        {"X", "PAINT IMAGE V1.1", "TGeoPic"},
                           {"X", "WRITE IMAGE V2.0", "TGeoPic"},   {"X", "PHOTO ALBUM V1.0", "TGeoPic"},
                           {"X", "PHOTO SCRAP V1.0", "TGeoPic"},   {"X", "NONE", nullptr},
                           {"X", "DESK ACCESSORY", nullptr}};
    for (const TCase& c : cases) {
        // Every row gets the Amica load address, so the rows named X also show that the address
        // without the name mark selects nothing.
        const auto choice = DecideD64Preview(EntryOf(c.name, c.dClass), kAmicaStart);
        if (c.className == nullptr) {
            EXPECT_FALSE(choice) << c.dClass;
        } else {
            ASSERT_TRUE(choice) << c.dClass;
            EXPECT_EQ(choice->className, c.className);
        }
    }
}

TEST(ScrapPagingApplies, OnlyForDocumentsWithMoreThanOneScrap)
{
    const auto document = DecideD64Open(EntryOf("LETTER", "WRITE IMAGE V2.1"), kBasicStart);
    const auto page = DecideD64Open(EntryOf("PAGE", "PAINT IMAGE V1.1"), kBasicStart);
    ASSERT_TRUE(document && page);
    EXPECT_FALSE(ScrapPagingApplies(*document, 1));
    EXPECT_TRUE(ScrapPagingApplies(*document, 2));
    // Five scraps change nothing for a page: the plan itself must allow paging, whatever the
    // count.
    EXPECT_FALSE(ScrapPagingApplies(*page, 5));
}

TEST(PreparePagingFile, CopiesAPagedDocumentToAPrivateFileThatNamesTheWindow)
{
    const std::vector<std::uint8_t> stream(1016, 0x2A);
    // Not const, because PreparePagingFile writes the new file name into the plan it is given.
    auto page = DecideD64Open(EntryOf("PAGE", "PAINT IMAGE V1.1"), stream);
    ASSERT_TRUE(page);
    EXPECT_EQ(PreparePagingFile(*page, 3, stream), nullptr);
    EXPECT_EQ(page->window.fileName, Padded("PAGE"));

    auto document = DecideD64Open(EntryOf("ALBUM", "PHOTO ALBUM V1.0"), stream);
    ASSERT_TRUE(document);
    // With a single scrap there is nothing to page, so no file is made and the name stays empty.
    EXPECT_EQ(PreparePagingFile(*document, 1, stream), nullptr);
    EXPECT_EQ(document->window.fileName, "");
    // Declared outside the block so that the path outlives the file object and can still be looked
    // up afterwards.
    std::filesystem::path path;
    {
        const auto file = PreparePagingFile(*document, 2, stream);
        ASSERT_NE(file, nullptr);
        path = file->Path();
        EXPECT_EQ(document->window.fileName, path.string());
        EXPECT_NE(path.parent_path(), std::filesystem::current_path());
        EXPECT_EQ(std::filesystem::file_size(path), stream.size());
    }
    // Leaving the block destroyed the file object, and that must have removed the file from disk
    // as well.
    EXPECT_FALSE(std::filesystem::exists(path));
}

// Named arrays are needed because a string literal cannot be a template argument.
inline constexpr char kGeoName[] = "TGeoPic";
inline constexpr char kOtherName[] = "TOtherPic";
using TFakeGeoPic = test::TFakePicOf<kGeoName>;
using TOtherPic = test::TFakePicOf<kOtherName>;
inline constexpr char kAmicaName[] = "TAmicaPic";
using TFakeAmicaPic = test::TFakePicOf<kAmicaName>;

TEST(LoadD64Picture, LoadsTheStreamIntoTheRegisteredClass)
{
    TPictureRegistry registry;
    registry.Register<TFakeGeoPic>("geo", "Geopaint");
    const std::vector<std::uint8_t> stream{1, 2, 3, 4, 5};
    const auto picture = LoadD64Picture({"TGeoPic", "geo"}, stream, registry);
    ASSERT_TRUE(picture);
    EXPECT_STREQ(picture->ClassName(), "TGeoPic");
    EXPECT_EQ(picture->GetWidth(), 5);  // the fake picture is as wide as its stream is long
    EXPECT_EQ(picture->FileExtension(), ".geo");
}

TEST(LoadD64Picture, RefusesAMissingOrForeignClass)
{
    TPictureRegistry registry;
    const std::vector<std::uint8_t> stream{1};
    EXPECT_THROW(LoadD64Picture({"TAmicaPic", "ami"}, stream, registry), EVelkarError);
    // A settings format that took the extension over: the message names both formats, no class.
    registry.Register<TFakeAmicaPic>("ami", "AmicaPaint");
    // The order matters: the later registration takes over the extension, so .ami now leads to
    // TOtherPic while the plan still asks for TAmicaPic.
    registry.Register<TOtherPic>("ami", "Settings format");
    try {
        LoadD64Picture({"TAmicaPic", "ami"}, stream, registry);
        ADD_FAILURE() << "another class was accepted";
    } catch (const EVelkarError& error) {
        EXPECT_STREQ(error.what(),
                     "Invalid class typecast: .ami is read as Settings format (.ami), not as AmicaPaint (.ami)");
    }
}

}  // namespace
}  // namespace velkar
