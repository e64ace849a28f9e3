/*
 * Guards the interlace saves in two ways. One test writes each listed classic conversion and
 * compares a digest of its bytes with a fixed table, pairing saves and digests by position. The
 * other saves a picture, decodes the written file again and expects the document to hold the same
 * index map and the picture rendered from it.
 */
#include "ClassicInterlaceSaves.h"
#include "ConvertTestSupport.h"
#include "TestSupport.h"
#include "formats/interlace/TIfliPic.h"
#include "formats/interlace/TMciPic.h"

#include <gtest/gtest.h>

namespace velkar {
namespace {

// The digests of the files the counting interlace writers wrote of ClassicInterlaceSaves(), in
// its order: made by the writers that chose every background and colour by count alone.
constexpr std::array<std::uint64_t, 34> kCountingWritersDigests{
    0x6EDB610670CEA6C7ull,
    0x992E95DE369FC40Aull,
    0xB788DA5E8556C1D5ull,
    0x1D980486C08ECE5Bull,
    0x58F3F3724E881BD2ull,
    0x780401F41121C179ull,
    0x4506BBD51C3212F6ull,
    0xD04FEBA87A82EE6Aull,
    0x564E61803D0967A0ull,
    0x1265D2D6ACEB811Aull,
    0x33B364D3F0B42724ull,
    0x0C8DEA37C059B508ull,
    0x2B7D42CC985570EFull,
    0x2B93F6F0933ABE4Aull,
    0x26FABBDC2C2A6D38ull,
    0x2A3712F8183A555Full,
    0x7D2FC88C577A4871ull,
    0xDD1955F2F7FB1D11ull,
    0xD7EFB34D358AA368ull,
    0x446956309E713160ull,
    0xD0D4AA55F394BC83ull,
    0x2CDC5B5EA83D61E3ull,
    0xEB22508FE78E0F62ull,
    0xAD7B4BF31BEA75E4ull,
    0xDEC4433BF25F8C47ull,
    0x589E562581DAEA47ull,
    0x85DB06CB718ADB9Dull,
    0x08F28C7D1833FBF6ull,
    0x6AE4F3DA6CFA87EAull,
    0x239F6819ED15FE3Dull,
    0xBEC5ED55FADFCF74ull,
    0x42B96CA17DB2B1CEull,
    0x7764114D0008C0D0ull,
    0x974BB21938E9B8C2ull,
};

const char* PictureName(test::TSavedPicture picture)
{
    switch (picture) {
    case test::TSavedPicture::RandomCells: return "random cells";
    case test::TSavedPicture::MixedCells: return "cells of mixed colours";
    case test::TSavedPicture::PlainLines: return "plain lines";
    case test::TSavedPicture::PlainCells: return "plain cells";
    }
    // Reached only by a value outside the four enumerators; with no default in the switch, a
    // compiler can warn when a new one is not handled.
    return "";
}

std::string SaveName(const test::TClassicInterlaceSave& save)
{
    // The second save of the list gives "random cells 320x200 as .fp2, selected"; Render136 goes
    // unnamed.
    return std::string(PictureName(save.picture)) + " " + std::to_string(save.width) + "x" + std::to_string(save.height) +
           " as " + save.extension + (save.selectArea ? ", selected" : "") +
           (save.render == TIfliRender::Render16 ? ", Render 16" : "");
}

// The map a written file holds, its frames as stored.
template <class TPic>
TByteMap StoredMap(const std::vector<std::uint8_t>& bytes, const char* name)
{
    TPic pic;
    pic.UseImagesOptions({.move1 = false, .fliBug = 0});
    pic.LoadNamedStream(name, bytes);
    return pic.IndexMap();
}

class ClassicInterlaceSaveTest : public ::testing::Test {
protected:
    test::TShippedSettings m_settings;
    test::TTempDir m_dir;
};

TEST_F(ClassicInterlaceSaveTest, ClassicConversionsAreWrittenAsTheCountingWritersWroteThem)
{
    const auto saves = test::ClassicInterlaceSaves();
    // Four pictures, two sizes, two formats and two fittings give 32 saves, and the two of Render
    // 16 make 34. A mismatch must stop the test here, since the loop indexes the digests by the
    // number of saves. Seeds count up along the list, so a save inserted in the middle would
    // change the pictures of those after it too.
    ASSERT_EQ(saves.size(), kCountingWritersDigests.size());
    for (std::size_t i = 0; i < saves.size(); ++i)
        EXPECT_EQ(test::Digest(test::ClassicSaveBytes(saves[i], m_dir.Path())), kCountingWritersDigests[i])
            << SaveName(saves[i]);
}

TEST_F(ClassicInterlaceSaveTest, AfterTheSaveThePictureShowsWhatTheFileHolds)
{
    // Settings that show the second frame shifted: the picture still takes the frames as stored.
    for (const char* extension : {".fp2", ".mci"}) {
        // SavedPicture reads only the kind, size and seed; the request below sets the fitting
        // itself, because the document is needed after the save and ClassicSaveBytes keeps its
        // own.
        const test::TClassicInterlaceSave save{test::TSavedPicture::RandomCells, 325, 203, 7, extension, true};
        TImageDocument document;
        test::LoadTrueColour(document, test::SavedPicture(save));
        TSaveRequest request;
        request.fileName = m_dir.Path() / (std::string("shown") + extension);
        request.fitting = TFitting::SelectArea;
        // The rectangle ClassicSaveBytes would derive for this size: 325 - 14 = 311 and 203 - 6 =
        // 197.
        request.selection = TRect{5, 3, 311, 197};
        ASSERT_EQ(SavePicture(document, request), TSaveResult::Written);
        const auto bytes = ReadWholeFile(request.fileName);
        // The decoder must match the extension, as each format has its own class.
        const TByteMap stored = std::string(extension) == ".fp2" ? StoredMap<TIfliPic>(bytes, "a.fp2")
                                                                 : StoredMap<TMciPic>(bytes, "a.mci");
        EXPECT_EQ(document.IndexMap(), stored) << extension;
        // Equal maps alone would not show that the true-colour source has been replaced, so the
        // rendered picture is compared as well.
        EXPECT_EQ(document.Picture(), test::PictureOf(stored, document.MixRGB())) << extension;
    }
}

}  // namespace
}  // namespace velkar
