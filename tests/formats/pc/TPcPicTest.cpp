/*
 * Tests TPcPic as the front for the PC readers and writers: how a load picks a reader, which
 * status or error comes back, and how the file extension picks the writer on saving. Inputs come
 * from the project's encoders, which allows comparing the decoded picture with its source, or from
 * small hand-made byte lists. The last test sends damaged copies of such fixtures through the same
 * load path.
 */
#include "formats/pc/TPcPic.h"

#include "formats/pc/BmpWriter.h"
#include "formats/pc/GifFile.h"
#include "formats/pc/JpegFile.h"
#include "formats/pc/PngFile.h"
#include "formats/RegisterBuiltInFormats.h"

#include "../PcTestSupport.h"
#include "TestSupport.h"
#include "core/EVelkarError.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

namespace velkar {
namespace {

TEST(TPcPicTest, RegistersEveryPcExtensionAndGifAfterTheOthers)
{
    TPictureRegistry registry;
    RegisterBuiltInFormats(registry);
    for (const char* extension : {"bmp", "gif", "jpg", "jpeg", "png", "tif", "tiff"}) {
        SCOPED_TRACE(extension);
        const TPictureFormat* format = registry.FindExtension(extension);
        ASSERT_NE(format, nullptr);
        EXPECT_EQ(format->className, "TPcPic");
    }
    const auto& formats = registry.Formats();
    // Only the order of bmp and gif is compared; the loop above has already shown that both
    // extensions are registered.
    const auto gif = std::find_if(formats.begin(), formats.end(), [](const TPictureFormat& f) { return f.extension == "gif"; });
    const auto bmp = std::find_if(formats.begin(), formats.end(), [](const TPictureFormat& f) { return f.extension == "bmp"; });
    EXPECT_LT(bmp, gif);
}

TEST(TPcPicTest, LoadsIntoTheRgbPictureWithoutIndexMap)
{
    const TBitmap32 picture = test::MakeGradient(6, 4);
    const auto bytes = EncodePng(picture);
    TPcPic pic;
    pic.LoadNamedStream("photo.PNG", bytes);
    EXPECT_EQ(pic.Picture(), picture);
    EXPECT_TRUE(pic.IndexMap().Empty());
    EXPECT_EQ(pic.GetWidth(), 6);
    EXPECT_EQ(pic.GetHeight(), 4);
    EXPECT_EQ(pic.LoadStatus(), TLoadStatus::Ok);
}

// The content decides where the format has a signature, so a misnamed file still opens.
TEST(TPcPicTest, PicksTheReaderByContentBeforeExtension)
{
    const TBitmap32 picture = test::MakeFewColours(5, 5, 3);
    // Three colours fit a GIF palette, so the GIF round trip is as exact as the other two. None of
    // the three is a JPEG, so going by the name would fail.
    for (const auto& bytes : {EncodePng(picture), EncodeBmp(picture), EncodeGif(picture)}) {
        TPcPic pic;
        pic.LoadNamedStream("misnamed.jpg", bytes);
        EXPECT_EQ(pic.Picture(), picture);
    }
}

// A colour-mapped Targa with a 10-byte image ID starts like a PCX header: its extension decides.
TEST(TPcPicTest, WeakSignaturesYieldToTheExtension)
{
    // The first byte is the ID length, 10, which is also the first byte of a PCX file. The rest of
    // the 18-byte header announces a colour map with one 24-bit entry and a picture of 1 x 1 pixel
    // at 8 bits, top-down.
    std::vector<std::uint8_t> tga{10, 1, 1, 0, 0, 1, 0, 24, 0, 0, 0, 0, 1, 0, 1, 0, 8, 0x20};
    tga.resize(tga.size() + 10, 'x');               // the image ID
    tga.insert(tga.end(), {0x00, 0x00, 0xFF, 0});   // colour map: red; the pixel: index 0
    tga.resize(200, 0);
    TPcPic pic;
    pic.LoadNamedStream("mapped.tga", tga);
    EXPECT_EQ(pic.GetWidth(), 1);
    EXPECT_EQ(pic.Picture().Pixel(0, 0), 0xFFFF0000u);
    TPcPic unnamed;
    EXPECT_THROW(unnamed.LoadFromStream(tga), EVelkarError);  // read as PCX: its header makes no sense
}

TEST(TPcPicTest, ContentOfNoKnownFormat)
{
    const std::vector<std::uint8_t> junk{1, 2, 3, 4, 5};
    TPcPic named;
    try {
        // The extension picks the BMP reader although the content matches no signature, so that
        // reader's own error comes out. Without a name nothing points to a reader, and the load
        // below ends with a status instead of an exception.
        named.LoadNamedStream("broken.bmp", junk);
        ADD_FAILURE() << "no error";
    } catch (const EVelkarError& error) {
        EXPECT_STREQ(error.what(), "BMP: no BM signature");
    }
    TPcPic unnamed;
    unnamed.LoadFromStream(junk);
    EXPECT_EQ(unnamed.LoadStatus(), TLoadStatus::Unrecognised);
    EXPECT_TRUE(unnamed.Picture().Empty());
}

TEST(TPcPicTest, TruncatedFileIsMarked)
{
    const auto bytes = EncodeBmp(test::MakeGradient(8, 8));
    TPcPic pic;
    pic.LoadNamedStream("cut.bmp", std::span<const std::uint8_t>(bytes.data(), bytes.size() - 30));
    EXPECT_EQ(pic.LoadStatus(), TLoadStatus::Truncated);
    EXPECT_EQ(pic.GetWidth(), 8);
}

TEST(TPcPicTest, SavesInTheFormatOfItsExtension)
{
    const TBitmap32 picture = test::MakeFewColours(9, 3, 4);
    TPcPic pic;
    pic.LoadNamedStream("in.png", EncodePng(picture));
    std::vector<std::uint8_t> out{};
    for (const char* extension : {".bmp", ".gif", ".png", ".JPG"}) {
        SCOPED_TRACE(extension);
        pic.SetFileExtension(extension);
        pic.SaveToStream(out);
        TPcPic back;
        // No name is given, so the written bytes have to identify their format by content.
        back.LoadFromStream(out);
        EXPECT_EQ(back.GetWidth(), 9);
        // JPEG is lossy, so just its size can be compared; the four colours keep GIF exact.
        if (std::string(extension) != ".JPG") {
            EXPECT_EQ(back.Picture(), picture);
        }
    }
    pic.SetFileExtension(".tga");
    EXPECT_THROW(pic.SaveToStream(out), EVelkarError);
}

// 2 x 2 run-length true colour: a run of three red, one raw blue.
const std::vector<std::uint8_t> kTinyRleTga{0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2, 0, 24, 0x20,
                                            0x82, 0, 0, 0xFF, 0x00, 0xFF, 0, 0};

// 3 x 2, 8 bits, runs and literals, with its 256-colour palette.
std::vector<std::uint8_t> TinyPcx()
{
    std::vector<std::uint8_t> bytes(128, 0);
    bytes[0] = 0x0A;
    bytes[1] = 5;
    bytes[2] = 1;
    bytes[3] = 8;
    // The header stores the last column and row, so 2 and 1 mean 3 x 2 pixels. With one plane and
    // 4 bytes per line, each row carries one padding byte.
    bytes[8] = 2;   // xmax
    bytes[10] = 1;  // ymax
    bytes[65] = 1;
    bytes[66] = 4;
    // Run counts have the top two bits set: C2 07 is two 7s, followed by 1 and the padding 2 as
    // literals; C4 09 fills the second row. 0x0C marks the palette that follows.
    bytes.insert(bytes.end(), {0xC2, 7, 1, 2, 0xC4, 9, 0x0C});
    for (int i = 0; i < 768; ++i) bytes.push_back(static_cast<std::uint8_t>(i * 5));
    return bytes;
}

// 2 x 1 RGB, PackBits: the count table, then one packed row per channel.
const std::vector<std::uint8_t> kTinyPackedPsd{'8', 'B', 'P', 'S', 0, 1, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 1, 0, 0, 0, 2,
                                               0, 8, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 3, 0, 2, 0,
                                               2, 1, 0xFF, 0x10, 0xFF, 0x20, 0xFF, 0x30};

// 3 x 2 Dr. Halo: a run and a literal, then a run.
const std::vector<std::uint8_t> kTinyCut{3, 0, 2, 0, 0, 0, 5, 0, 0x82, 7, 0x01, 9, 0, 3, 0, 0x83, 4, 0};

// Every fixture at every shorter length and with every byte flipped ends in a picture or an error.
TEST(TPcPicTest, SurvivesTruncatedAndFlippedFiles)
{
    const TBitmap32 picture = test::MakeGradient(5, 4);
    const std::vector<std::pair<const char*, std::vector<std::uint8_t>>> fixtures{
        {"a.bmp", EncodeBmp(picture)}, {"a.png", EncodePng(picture)}, {"a.gif", EncodeGif(picture)},
        {"a.jpg", EncodeJpeg(picture)}, {"a.ppm", test::EncodeTestPpm(picture)}, {"a.tga", kTinyRleTga}, {"a.pcx", TinyPcx()},
        {"a.psd", kTinyPackedPsd}, {"a.cut", kTinyCut}};
    for (const auto& [name, bytes] : fixtures) {
        SCOPED_TRACE(name);
        auto attempt = [&](std::span<const std::uint8_t> variant) {
            TPcPic pic;
            try {
                pic.LoadNamedStream(name, variant);
                // A damaged file may still decode, but then its pixels have to be opaque. An
                // exception of another type is not caught and fails the test.
                EXPECT_TRUE(test::AllOpaque(pic.Picture()));
            } catch (const EVelkarError&) {
            }
        };
        // Lengths run from 0, the empty file, to one byte short of the whole. The name stays the
        // same, so the extension can still lead to a reader when the signature is gone.
        for (std::size_t length = 0; length < bytes.size(); ++length) attempt(std::span(bytes.data(), length));
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            auto flipped = bytes;
            flipped[i] ^= 0xFF;
            attempt(flipped);
        }
    }
}

}  // namespace
}  // namespace velkar
