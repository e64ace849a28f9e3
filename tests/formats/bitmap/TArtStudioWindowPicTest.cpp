#include "../CharacterTestSupport.h"
#include "formats/bitmap/TArtStudioWindowPic.h"

namespace velkar {
namespace {

using test::DecodedAs;
using test::IndexRow;
using test::PairsAsPixels;
using test::TBytes;

class TArtStudioWindowPicTest : public test::TPictureTest {};

// A window 10 pixels wide and 9 high starting 2 pixels right and 3 lines down in its first cell: it
// reaches into a second column and row, so 2 x 2 cells follow the header. Cell n's first bitmap line
// is $1B (pairs 00 01 10 11) and its fourth $E4 (11 10 01 00), its screen byte $n1 + 2 and colour $n3.
TBytes WindowFile()
{
    TBytes file{6, 1, 3, 5, 9};
    for (int cell = 0; cell < 4; ++cell) {
        TBytes bytes(10, 0);
        bytes[0] = static_cast<std::uint8_t>((cell + 1) << 4 | (cell + 2));
        bytes[1] = static_cast<std::uint8_t>(0xF0 | (cell + 3));
        bytes[2] = 0x1B;
        bytes[2 + 3] = 0xE4;
        file.insert(file.end(), bytes.begin(), bytes.end());
    }
    return file;
}

TEST_F(TArtStudioWindowPicTest, ShowsTheWindowCutFromItsCells)
{
    const auto picture = DecodedAs<TArtStudioWindowPic>(WindowFile(), ".mwi");
    EXPECT_EQ(picture.LoadStatus(), TLoadStatus::Ok);
    ASSERT_EQ(picture.GetWidth(), 10);
    ASSERT_EQ(picture.GetHeight(), 9);
    // Line 3 of cells 0 and 1, from pixel 2: cell 0's pairs 10 01 00, then cell 1's 11 10.
    const TBytes cell0 = PairsAsPixels(0xE4, {6, 1, 2, 3});
    const TBytes cell1 = PairsAsPixels(0xE4, {6, 2, 3, 4});
    TBytes expected(cell0.begin() + 2, cell0.end());
    expected.insert(expected.end(), cell1.begin(), cell1.begin() + 4);
    EXPECT_EQ(IndexRow(picture, 0, 0, 10), expected);
    // Line 0 of cells 2 and 3 is the window's line 5.
    const TBytes cell2 = PairsAsPixels(0x1B, {6, 3, 4, 5});
    EXPECT_EQ(IndexRow(picture, 5, 0, 6), TBytes(cell2.begin() + 2, cell2.end()));
    const TBytes cell3 = PairsAsPixels(0x1B, {6, 4, 5, 6});
    EXPECT_EQ(IndexRow(picture, 5, 6, 4), TBytes(cell3.begin(), cell3.begin() + 4));
}

TEST_F(TArtStudioWindowPicTest, BothExtensionsOpenThroughTheRegistry)
{
    TPictureRegistry registry;
    RegisterBuiltInFormats(registry);
    test::TTempDir folder;
    for (const char* name : {"WINDOW.MWI", "window.mwin"}) {
        WriteFileAtomically(folder / name, WindowFile());
        const auto picture = registry.LoadByName(folder / name);
        ASSERT_NE(dynamic_cast<const TArtStudioWindowPic*>(picture.get()), nullptr) << name;
        EXPECT_EQ(picture->GetWidth(), 10) << name;
    }
}

TEST_F(TArtStudioWindowPicTest, BadHeadersAndLengthsAreNotRecognised)
{
    const auto changed = [](std::size_t offset, std::uint8_t value) {
        TBytes file = WindowFile();
        file[offset] = value;
        return file;
    };
    TBytes longer = WindowFile();
    longer.push_back(0);
    TBytes shorter = WindowFile();
    shorter.pop_back();
    const TBytes cases[] = {
        changed(1, 4),  // the left edge past the first cell
        changed(2, 8),  // the top edge past the first cell
        changed(3, 9),  // wider than the cells given
        changed(3, 0),  // no width
        longer,
        shorter,
        TBytes{0, 0, 0},
    };
    for (const TBytes& file : cases) {
        const auto picture = DecodedAs<TArtStudioWindowPic>(file, ".mwin");
        EXPECT_EQ(picture.LoadStatus(), TLoadStatus::Unrecognised);
        EXPECT_EQ(picture.GetWidth(), 0);
    }
}

}  // namespace
}  // namespace velkar
