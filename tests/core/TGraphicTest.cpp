/*
 * Checks what the picture base class promises to all its formats, using two fake classes that
 * differ only in name. Loading decodes bytes into the picture, which then gives the size, is
 * stretched when drawn and is copied by Assign. The error messages are compared in full because
 * they are built from the class name.
 */
#include "FakePictures.h"
#include "TestSupport.h"
#include "core/EVelkarError.h"

#include <gtest/gtest.h>

namespace velkar {
namespace {

using test::TFakeAPic;
using test::TFakeBPic;

TEST(TGraphic, CreatedEmptyAndDrawsNothing)
{
    TFakeAPic picture;
    EXPECT_TRUE(picture.GetEmpty());
    EXPECT_EQ(picture.GetWidth(), 0);
    TBitmap32 canvas(2, 2);
    canvas.Clear(0xFFFFFFFFu);
    // An empty picture has no pixels to stretch, so the white canvas must stay as it is.
    picture.Draw(canvas, canvas.BoundsRect());
    EXPECT_EQ(canvas.Pixel(0, 0), 0xFFFFFFFFu);
}

TEST(TGraphic, LoadMakesItFullWithReportedSize)
{
    TFakeAPic picture;
    const std::vector<std::uint8_t> bytes{10, 20, 30};
    picture.LoadFromStream(bytes);
    EXPECT_FALSE(picture.GetEmpty());
    EXPECT_EQ(picture.GetWidth(), 3);
    EXPECT_EQ(picture.GetHeight(), 1);
    EXPECT_EQ(picture.LoadStatus(), TLoadStatus::Ok);
}

TEST(TGraphic, DrawStretchesIntoAnOffsetRectangle)
{
    TFakeAPic picture;
    picture.LoadFromStream(std::vector<std::uint8_t>{10, 20});
    TBitmap32 canvas(6, 3);
    // The 2 by 1 picture fills a 4 by 2 rectangle, so each pixel becomes a 2 by 2 block: columns 2
    // and 3 show 10, columns 4 and 5 show 20.
    picture.Draw(canvas, TRect{2, 1, 6, 3});
    EXPECT_EQ(canvas.Pixel(1, 1), kOpaqueBlack);
    EXPECT_EQ(canvas.Pixel(2, 1), Colour32(10, 10, 10));
    EXPECT_EQ(canvas.Pixel(3, 2), Colour32(10, 10, 10));
    EXPECT_EQ(canvas.Pixel(4, 1), Colour32(20, 20, 20));
    EXPECT_EQ(canvas.Pixel(5, 2), Colour32(20, 20, 20));
    EXPECT_EQ(canvas.Pixel(2, 0), kOpaqueBlack);
}

TEST(TGraphic, AssignFromAnotherClassNamesTheTargetTwice)
{
    TFakeAPic target;
    // Both fakes share one template and even one pixel layout, yet Assign refuses, as it goes by
    // the class and not by the content.
    const TFakeBPic source;
    try {
        target.Assign(source);
        FAIL();
    } catch (const EVelkarError& error) {
        EXPECT_STREQ(error.what(), "TFakeAPic.Assign can only assign from other TFakeAPic's");
    }
}

TEST(TGraphic, AssignCopiesThePicture)
{
    TFakeAPic source;
    source.LoadFromStream(std::vector<std::uint8_t>{1, 2, 3, 4});
    TFakeAPic target;
    target.Assign(source);
    EXPECT_FALSE(target.GetEmpty());
    EXPECT_EQ(target.GetWidth(), 4);
    EXPECT_EQ(target.Picture(), source.Picture());
    TFakeAPic empty;
    // Assigning an empty picture is allowed and discards what the target held.
    target.Assign(empty);
    EXPECT_TRUE(target.GetEmpty());
}

TEST(TGraphic, ClipboardMessagesNameTheClass)
{
    const TFakeBPic picture;
    try {
        picture.LoadFromClipboardFormat();
    } catch (const EVelkarError& error) {
        EXPECT_STREQ(error.what(), "TFakeBPic does not support loading from clipboard format");
    }
    try {
        picture.SaveToClipboardFormat();
    } catch (const EVelkarError& error) {
        EXPECT_STREQ(error.what(), "TFakeBPic does not yet support saving to clipboard format");
    }
}

TEST(TGraphic, LoadFromFileStoresTheExtensionInLowerCase)
{
    test::TTempDir dir;
    // The upper-case name on disk shows that the stored extension is converted. It keeps its dot.
    test::WriteTextFile(dir / "PIC.FLI", "ab");
    TFakeAPic picture;
    picture.LoadFromFile(dir / "PIC.FLI");
    EXPECT_EQ(picture.FileExtension(), ".fli");
    EXPECT_EQ(picture.GetWidth(), 2);
    EXPECT_THROW(picture.LoadFromFile(dir / "missing.fli"), EFileError);
}

TEST(TGraphic, ClassesWithoutAnEncoderWriteNothing)
{
    TFakeAPic picture;
    picture.LoadFromStream(std::vector<std::uint8_t>{1});
    // Filled beforehand to show that saving without an encoder empties the stream instead of
    // leaving old bytes in it.
    std::vector<std::uint8_t> stream{9, 9, 9};
    picture.SaveToStream(stream);
    EXPECT_TRUE(stream.empty());
}

}  // namespace
}  // namespace velkar
