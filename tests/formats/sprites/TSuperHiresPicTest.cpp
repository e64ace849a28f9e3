#include "../CharacterTestSupport.h"
#include "formats/sprites/TSuperHiresPic.h"

#include <algorithm>
#include <cctype>
#include <functional>

namespace velkar {
namespace {

using test::BitsAsPixels;
using test::DecodedAs;
using test::IndexRow;
using test::TBytes;

class TSuperHiresPicTest : public test::TPictureTest {};

// Run-length packers as the editors write their files: runs of four or more equal bytes, and every
// byte equal to the escape, become escape, count, value; other bytes stand for themselves.
TBytes PackRuns(const TBytes& raw, std::uint8_t escape)
{
    TBytes packed;
    for (std::size_t at = 0; at < raw.size();) {
        std::size_t run = 1;
        while (at + run < raw.size() && raw[at + run] == raw[at] && run < 255) ++run;
        if (run >= 4 || raw[at] == escape) {
            packed.insert(packed.end(), {escape, static_cast<std::uint8_t>(run), raw[at]});
            at += run;
        } else {
            packed.push_back(raw[at++]);
        }
    }
    return packed;
}

// sh1 and sh2: no load address, the escape first.
TBytes EditorPacked(const TBytes& raw)
{
    TBytes file{0xC5};
    const TBytes runs = PackRuns(raw, 0xC5);
    file.insert(file.end(), runs.begin(), runs.end());
    return file;
}

// shf: load address, a spare byte, the escape, then the runs.
TBytes ForwardPacked(const TBytes& raw)
{
    TBytes file{0x00, 0x40, 0xB7};
    const TBytes runs = PackRuns(raw, 0xB7);
    file.insert(file.end(), runs.begin(), runs.end());
    return file;
}

// shx: load address, the runs of the reversed image stored back to front, the escape last.
TBytes BackwardPacked(const TBytes& raw)
{
    const TBytes reversed(raw.rbegin(), raw.rend());
    const TBytes runs = PackRuns(reversed, 0xB7);
    TBytes file{0x00, 0x40};
    file.insert(file.end(), runs.rbegin(), runs.rend());
    file.push_back(0xB7);
    return file;
}

// One file layout, as the test knows it: where the byte of column c (8 pixels) and line y lies in the
// bitmap, the colours and each sprite layer, and where the layers' colours go.
using TByteIndex = std::function<std::size_t(int column, int y)>;
using TPutColours = std::function<void(TBytes& image, std::uint8_t back, std::uint8_t front)>;

struct TLayoutCase {
    const char* name;
    const char* extension;
    std::size_t imageSize;
    std::function<TBytes(const TBytes&)> pack;  // empty: the image is the file
    int width;
    int height;
    TByteIndex bitmap;
    TByteIndex colours;
    TByteIndex backSprite;
    TByteIndex frontSprite;  // empty: a single layer
    TPutColours putColours;
    int column;  // the 8 pixels the scene is drawn at
    int y;
    bool layersShareAColour = false;
    std::function<void(TBytes&)> prepare{};  // what the image holds before the scene
};

TByteIndex Cells(std::size_t offset, std::size_t rowStride)
{
    return [=](int c, int y) { return offset + std::size_t(y / 8) * rowStride + 8 * std::size_t(c) + std::size_t(y % 8); };
}
TByteIndex Screen(std::size_t offset, std::size_t rowStride)
{
    return [=](int c, int y) { return offset + std::size_t(y / 8) * rowStride + std::size_t(c); };
}
TByteIndex Lines(std::size_t offset, std::size_t lineStride)
{
    return [=](int c, int y) { return offset + std::size_t(y) * lineStride + std::size_t(c); };
}
TByteIndex ByteColumns(std::size_t offset)
{
    return [=](int c, int y) { return offset + 168 * std::size_t(c) + std::size_t(y); };
}
// Sprites of 64 bytes side by side in rows of sprites, rowStride bytes per row of sprites, the layer's
// corner at (left, top) of the picture.
TByteIndex Sprites(std::size_t offset, std::size_t rowStride, int left = 0, int top = 0)
{
    return [=](int c, int y) {
        const int x = 8 * c - left;
        const int line = y - top;
        const int sprite = x / 24;
        return offset + std::size_t(line / 21) * rowStride + 64 * std::size_t(sprite) + 3 * std::size_t(line % 21) +
               std::size_t((x % 24) / 8);
    };
}
// The plain FLI files: the sprite pointers of screen b name block 128 + 8 b + s for sprite s.
constexpr std::size_t kFliScreens = 2;
std::uint8_t FixturePointer(int screen, int sprite) { return std::uint8_t(128 + 8 * screen + sprite); }
void WriteSpritePointers(TBytes& image)
{
    for (int screen = 0; screen < 8; ++screen)
        for (int sprite = 0; sprite < 8; ++sprite)
            image[kFliScreens + 1024 * std::size_t(screen) + 1016 + std::size_t(sprite)] = FixturePointer(screen, sprite);
}
// Line y shows row y % 21 of the block its screen's pointer names.
TByteIndex PointerSprites(int first)
{
    return [=](int c, int y) {
        const int x = 8 * c;
        return kFliScreens + 64 * std::size_t(FixturePointer(y % 8, first + x / 24)) + 3 * std::size_t(y % 21) +
               std::size_t((x % 24) / 8);
    };
}
TByteIndex FliScreens(std::size_t offset)
{
    return [=](int c, int y) { return offset + 1024 * std::size_t(y % 8) + 40 * std::size_t(y / 8) + std::size_t(c); };
}

TPutColours TwoColours(std::size_t back, std::size_t front)
{
    return [=](TBytes& image, std::uint8_t b, std::uint8_t f) {
        image[back] = b;
        image[front] = f;
    };
}
// A colour for each 24-pixel column of sprites: column `column` gets the colour, the others black.
TPutColours ColumnColours(std::size_t back, int column)
{
    return [=](TBytes& image, std::uint8_t b, std::uint8_t) { image[back + std::size_t(column)] = b; };
}

const TLayoutCase kCases[] = {
    {"sh1 plain", ".sh1", 14770, {}, 96, 168, Cells(6690, 320), Screen(448, 40), Sprites(2482, 256),
     Sprites(4530, 256), TwoColours(426, 430), 1, 19},
    {"sh1 packed", ".sh1", 6304, EditorPacked, 96, 168, Cells(0, 96), Screen(6048, 12), ByteColumns(2016),
     ByteColumns(4032),
     [](TBytes& image, std::uint8_t b, std::uint8_t f) { image[6300] = std::uint8_t(f << 4 | b); }, 1, 19},
    {"sh2 plain", ".sh2", 14770, {}, 192, 168, Cells(6642, 320), Screen(442, 40), Sprites(2482, 512), {},
     ColumnColours(426, 2), 7, 100},
    {"sh2 packed", ".sh2", 8576, EditorPacked, 192, 168, Cells(0, 192), Screen(8064, 24), ByteColumns(4032), {},
     ColumnColours(8568, 2), 7, 100},
    {"she", ".she", 3250, {}, 96, 88, Cells(2, 96), Screen(1058, 12), Sprites(1190, 512), Sprites(1446, 512),
     TwoColours(3238, 3239), 1, 19},
    {"she 2", ".she", 8642, {}, 192, 168, Cells(2, 192), Screen(8130, 24), Sprites(4034, 512, 0, 1), {},
     ColumnColours(8634, 2), 7, 100},
    {"shs", ".shs", 14338, {}, 320, 200, Cells(2, 320), Screen(13314, 40), Sprites(8194, 256, 16, 17),
     Sprites(10242, 256, 16, 17), TwoColours(8002 + 1, 8006 + 1), 7, 100},
    {"shf packed", ".shf", 8170, ForwardPacked, 96, 167, Lines(4096, 12), Lines(6144, 12), Lines(2048, 12),
     Lines(0, 12), [](TBytes& image, std::uint8_t b, std::uint8_t) { image[8168] = b; }, 1, 19, true},
    {"shx packed", ".shx", 9168, BackwardPacked, 144, 168, Lines(3072, 18), Lines(6144, 18), Lines(0, 18), {},
     [](TBytes& image, std::uint8_t b, std::uint8_t) { image[3025] = b; }, 9, 160},
    {"shf plain", ".shf", 15874, {}, 208, 167, Cells(8306, 320), FliScreens(16), PointerSprites(4), PointerSprites(0),
     TwoColours(1003, 1002), 1, 19, false, WriteSpritePointers},
    {"shx plain", ".shx", 15362, {}, 144, 168, Cells(8282, 320), FliScreens(13), PointerSprites(0), {},
     [](TBytes& image, std::uint8_t b, std::uint8_t) { image[1003] = b; }, 17, 166, false, WriteSpritePointers},
};

// The scene: at the case's 8 pixels the bitmap is $F0 with ink 5 and paper 2; the back layer sets all
// 8 pixels in colour 13, so it shows only on the 4 paper pixels; the front layer sets the first pixel
// in colour 14 (where the two layers share one colour, that colour).
TBytes SceneFile(const TLayoutCase& test)
{
    TBytes image(test.imageSize, 0);
    if (test.prepare) test.prepare(image);
    image[test.bitmap(test.column, test.y)] = 0xF0;
    image[test.colours(test.column, test.y)] = 0x52;
    image[test.backSprite(test.column, test.y)] = 0xFF;
    if (test.frontSprite) image[test.frontSprite(test.column, test.y)] = 0x80;
    test.putColours(image, 13, 14);
    return test.pack ? test.pack(image) : image;
}

TEST_F(TSuperHiresPicTest, BackLayerShowsOnPaperFrontLayerOverEverything)
{
    for (const TLayoutCase& test : kCases) {
        SCOPED_TRACE(test.name);
        const TBytes file = SceneFile(test);
        if (test.pack) {
            ASSERT_LT(file.size(), test.imageSize / 4);
        }
        const auto picture = DecodedAs<TSuperHiresPic>(file, test.extension);
        EXPECT_EQ(picture.LoadStatus(), TLoadStatus::Ok);
        ASSERT_EQ(picture.GetWidth(), test.width);
        ASSERT_EQ(picture.GetHeight(), test.height);
        TBytes expected{5, 5, 5, 5, 13, 13, 13, 13};
        if (test.frontSprite) expected[0] = test.layersShareAColour ? 13 : 14;
        EXPECT_EQ(IndexRow(picture, test.y, 8 * test.column), expected);
        // The line above has no bitmap or sprite bits: the paper of its colour byte, which is the
        // scene's where colours are kept per cell, and an empty one where they are kept per line.
        const bool sameColourByte = test.colours(test.column, test.y - 1) == test.colours(test.column, test.y);
        EXPECT_EQ(IndexRow(picture, test.y - 1, 8 * test.column), TBytes(8, sameColourByte ? 2 : 0));
    }
}

// A colour for each 24-pixel column of sprites: the same sprite pattern in sprite columns 0 and 2
// shows black in column 0 and colour 13 in column 2 (sh2 with colours at 426 + n).
TEST_F(TSuperHiresPicTest, EachSpriteColumnHasItsColour)
{
    TBytes file(14770, 0);
    file[2482 + 3 * 5] = 0xFF;       // sprite 0, line 5
    file[2482 + 2 * 64 + 3 * 5] = 0xFF;  // sprite 2, line 5
    file[426] = 1;
    file[428] = 13;
    const auto picture = DecodedAs<TSuperHiresPic>(file, ".sh2");
    EXPECT_EQ(IndexRow(picture, 5, 0), TBytes(8, 1));
    EXPECT_EQ(IndexRow(picture, 5, 48), TBytes(8, 13));
    EXPECT_EQ(IndexRow(picture, 5, 24), TBytes(8, 0));
}

// Super Hires Studio's layers cover only the 96 x 168 pixels from (16, 17); the bitmap around them
// shows its screen colours.
TEST_F(TSuperHiresPicTest, StudioLayersSitInsideTheFullBitmap)
{
    TBytes file(14338, 0);
    file[10242] = 0xFF;  // the front layer's top-left sprite, line 0
    file[8006] = 7;
    file[10242 + 3 * 64 + 2] = 0xFF;  // the rightmost sprite's last 8 pixels, line 0
    file[8009] = 9;
    file[2 + 8 * 2 + 1] = 0xAA;  // cell (2, 0), line 1
    file[13314 + 2] = 0x3B;
    const auto picture = DecodedAs<TSuperHiresPic>(file, ".shs");
    EXPECT_EQ(IndexRow(picture, 17, 16), TBytes(8, 7));
    EXPECT_EQ(IndexRow(picture, 0, 16), BitsAsPixels(0x00, 3, 11));
    EXPECT_EQ(IndexRow(picture, 1, 16), BitsAsPixels(0xAA, 3, 11));
    EXPECT_EQ(IndexRow(picture, 17, 104), TBytes(8, 9));
    EXPECT_EQ(IndexRow(picture, 17, 112), TBytes(8, 0));  // right of the layers
}

// In the plain FLI files each line takes its colours and its sprite pointers from its own screen:
// lines 0 and 1 show different sprite blocks and colours; right of the 96 sprite pixels only the
// bitmap shows.
TEST_F(TSuperHiresPicTest, PlainFliLinesTakeColoursAndSpritesFromTheirScreen)
{
    TBytes file(15874, 0);
    WriteSpritePointers(file);
    file[1003] = 13;                                           // back layer colour
    file[kFliScreens + 14] = 0x52;                             // screen 0, the picture's first cell
    file[kFliScreens + 1024 + 14] = 0x3B;                      // screen 1
    file[kFliScreens + 64 * FixturePointer(0, 4)] = 0xFF;      // line 0: block of screen 0, row 0
    file[kFliScreens + 64 * FixturePointer(1, 4) + 3] = 0x0F;  // line 1: block of screen 1, row 1
    file[kFliScreens + 64 * FixturePointer(0, 4) + 3] = 0xF0;  // row 1 of line 0's block: not shown
    file[8306 + 1] = 0xFF;                                     // line 1 of the first cell: ink
    file[8306 + 8 * 12] = 0xC3;                                // first cell right of the layers, line 0
    file[kFliScreens + 14 + 12] = 0x52;
    const auto picture = DecodedAs<TSuperHiresPic>(file, ".shf");
    ASSERT_EQ(picture.LoadStatus(), TLoadStatus::Ok);
    EXPECT_EQ(IndexRow(picture, 0, 0), TBytes(8, 13));
    EXPECT_EQ(IndexRow(picture, 1, 0), TBytes(8, 3));  // behind the ink
    file[8306 + 1] = 0x00;
    EXPECT_EQ(IndexRow(DecodedAs<TSuperHiresPic>(file, ".shf"), 1, 0), (TBytes{11, 11, 11, 11, 13, 13, 13, 13}));
    EXPECT_EQ(IndexRow(picture, 0, 96), BitsAsPixels(0xC3, 5, 2));
}

TEST_F(TSuperHiresPicTest, PackedDataEndingEarlyShowWhatTheyHold)
{
    TBytes image(6304, 0);
    image[0] = 0xF0;
    image[6048] = 0x52;
    TBytes file = EditorPacked(image);
    file.resize(file.size() / 2);
    const auto picture = DecodedAs<TSuperHiresPic>(file, ".sh1");
    EXPECT_EQ(picture.LoadStatus(), TLoadStatus::Truncated);
    ASSERT_EQ(picture.GetWidth(), 96);
    EXPECT_EQ(IndexRow(picture, 0, 0), BitsAsPixels(0xF0, 0, 0));  // the screen RAM was not reached
}

TEST_F(TSuperHiresPicTest, FilesOfOtherLengthsAreNotRecognised)
{
    struct TCase {
        const char* extension;
        std::size_t size;
    };
    const TCase cases[] = {
        {".she", 3249}, {".she", 8643}, {".shs", 14337}, {".shf", 5}, {".shx", 5}, {".sh1", 0}, {".sh2", 0},
    };
    for (const TCase& test : cases) {
        SCOPED_TRACE(std::string(test.extension) + " " + std::to_string(test.size));
        const auto picture = DecodedAs<TSuperHiresPic>(TBytes(test.size, 0), test.extension);
        EXPECT_EQ(picture.LoadStatus(), TLoadStatus::Unrecognised);
        EXPECT_EQ(picture.GetWidth(), 0);
    }
}

// The built-in registry sends every extension, in any case, to this class, which tells them apart.
TEST_F(TSuperHiresPicTest, OpensThroughTheRegistryByExtension)
{
    TPictureRegistry registry;
    RegisterBuiltInFormats(registry);
    test::TTempDir folder;
    for (const TLayoutCase& test : kCases) {
        SCOPED_TRACE(test.name);
        std::string name = std::string("PICTURE") + test.extension;
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::toupper(c); });
        WriteFileAtomically(folder / name, SceneFile(test));
        const auto picture = registry.LoadByName(folder / name);
        ASSERT_NE(dynamic_cast<const TSuperHiresPic*>(picture.get()), nullptr);
        EXPECT_EQ(picture->LoadStatus(), TLoadStatus::Ok);
        EXPECT_EQ(picture->GetWidth(), test.width);
        EXPECT_EQ(picture->GetHeight(), test.height);
    }
}

// Any bytes, cut anywhere, decode without reading or writing outside their buffers.
TEST_F(TSuperHiresPicTest, DamagedFilesDecodeSafely)
{
    for (const TLayoutCase& test : kCases) {
        SCOPED_TRACE(test.name);
        TBytes file = SceneFile(test);
        std::fill(file.begin() + std::ptrdiff_t(file.size() / 3), file.end(), std::uint8_t{0xB7});
        for (const std::size_t size : {file.size(), file.size() / 2, std::size_t{7}}) {
            const auto picture = DecodedAs<TSuperHiresPic>(TBytes(file.begin(), file.begin() + std::ptrdiff_t(size)),
                                                           test.extension);
            EXPECT_LE(picture.GetWidth(), 320);
        }
    }
}

}  // namespace
}  // namespace velkar
