/*
 * Checks thumbnails in two stages: first the size calculation alone, then whole thumbnails made
 * from files written to a temporary directory. The fixture fills a registry with the built-in
 * formats plus one class that marks every load unrecognised, and each call to MakeThumbnail gets a
 * path, a longest side and that registry. Synthetic files make the expected pixels predictable,
 * while a real sample, if present, checks that scaling adds no colours.
 */
#include "TestSupport.h"
#include "convert/Thumbnail.h"
#include "core/EVelkarError.h"
#include "formats/RegisterBuiltInFormats.h"
#include "formats/pc/JpegFile.h"

#include <gtest/gtest.h>

#include <set>

namespace velkar {
namespace {

TEST(ThumbnailSizeTest, LongestSideTakesTheSizeAndTheOtherKeepsTheProportion)
{
    struct TCase {
        int width, height, longest;
        TSize expected;
    };
    const TCase cases[] = {
        {320, 200, 256, {256, 160}},
        {200, 320, 256, {160, 256}},
        {320, 200, 512, {512, 320}},  // larger than the picture: scaled up
        {320, 200, 100, {100, 62}},   // the shorter side rounded down
        {640, 640, 128, {128, 128}},
        {4000, 1, 100, {100, 1}},     // never thinner than a pixel
        {0, 200, 256, {0, 0}},
        {320, 200, 0, {0, 0}},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(ThumbnailSize(c.width, c.height, c.longest), c.expected) << c.width << "x" << c.height << " at " << c.longest;
}

// A picture class whose every file is one it does not recognise.
class TUnrecognisedPic : public TGraphicOf<TUnrecognisedPic> {
public:
    static constexpr const char* kClassName = "TUnrecognisedPic";

protected:
    void DecodeStream(std::span<const std::uint8_t>) override
    {
        // The picture has a normal size before it is marked, so a thumbnail refused for this class
        // is refused for the mark and not for an empty picture.
        m_picture.SetSize(320, 200);
        MarkUnrecognised();
    }
};

class ThumbnailTest : public ::testing::Test {
protected:
    ThumbnailTest()
    {
        // The settings path is global state, so the destructor has to clear it again or it would
        // outlive this fixture.
        SetSettingsFilePath(test::ShippedSettingsFile());
        RegisterBuiltInFormats(m_registry);
        m_registry.Register<TUnrecognisedPic>("unr", "unrecognised");
    }
    ~ThumbnailTest() override { SetSettingsFilePath({}); }

    std::filesystem::path WriteFile(const std::string& name, const std::vector<std::uint8_t>& bytes)
    {
        const auto path = m_dir / name;
        // Building the string from an iterator range keeps zero bytes, which make up nearly all of
        // a Koala file here.
        test::WriteTextFile(path, std::string(bytes.begin(), bytes.end()));
        return path;
    }

    test::TTempDir m_dir;
    TPictureRegistry m_registry;
};

// Koala Painter: load address $6000, bitmap, screen, colour RAM, background: 10003 bytes.
std::vector<std::uint8_t> KoalaFile(std::uint8_t background)
{
    std::vector<std::uint8_t> file(10003, 0);
    // The load address is stored low byte first: byte 0 stays $00 and byte 1 is $60. With bitmap
    // and colours zero, every bit pair is 00 and selects the background, the last byte.
    file[1] = 0x60;
    file.back() = background;
    return file;
}

TEST_F(ThumbnailTest, AC64PictureIsShownScaledWithItsProportions)
{
    // All pixels take the background colour: white (1).
    const TBitmap32 thumbnail = MakeThumbnail(WriteFile("white.koa", KoalaFile(1)), 256, m_registry);
    ASSERT_EQ(thumbnail.Width(), 256);
    ASSERT_EQ(thumbnail.Height(), 160);
    const TColour32 first = thumbnail.Pixel(0, 0);
    EXPECT_GT(RedOf(first), 200);
    EXPECT_EQ(thumbnail.Pixel(255, 159), first);
    EXPECT_NE(MakeThumbnail(WriteFile("black.koa", KoalaFile(0)), 64, m_registry).Pixel(10, 10), first);
}

// A photo is decoded at about the thumbnail's size, and looks as if made from the whole photo.
TEST_F(ThumbnailTest, APhotosThumbnailIsMadeFromItDecodedSmall)
{
    TBitmap32 photo(1280, 800);
    // Red rises by one every 5 columns and green from 0 to 255 down the rows, so a pixel taken
    // from the wrong place shows up as a wrong colour.
    for (int y = 0; y < photo.Height(); ++y)
        for (int x = 0; x < photo.Width(); ++x)
            photo.SetPixel(x, y, Colour32(static_cast<std::uint8_t>(x / 5), static_cast<std::uint8_t>(y * 255 / 799), 90));
    const std::vector<std::uint8_t> jpeg = EncodeJpeg(photo);
    const TBitmap32 thumbnail = MakeThumbnail(WriteFile("photo.jpg", jpeg), 256, m_registry);
    ASSERT_EQ(thumbnail.Width(), 256);
    ASSERT_EQ(thumbnail.Height(), 160);
    const TBitmap32 whole = DecodeJpeg(jpeg).picture;
    ASSERT_EQ(whole.Width(), 1280);  // decoded whole outside the thumbnail
    // 1280 to 256 is a factor of 5, so thumbnail pixel (128, 80) is compared with photo pixel
    // (640, 400). The tolerance of 4 allows for JPEG loss and scaling.
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{128, 80}, std::pair{255, 159}, std::pair{40, 120}}) {
        const TColour32 seen = thumbnail.Pixel(x, y), expected = whole.Pixel(x * 5, y * 5);
        EXPECT_NEAR(RedOf(seen), RedOf(expected), 4) << x << "," << y;
        EXPECT_NEAR(GreenOf(seen), GreenOf(expected), 4) << x << "," << y;
    }
}

TEST_F(ThumbnailTest, FilesWithoutAPictureRaise)
{
    // Three separate causes end in the same exception: an extension without a picture class,
    // content marked unrecognised, and a known extension whose file does not exist.
    EXPECT_THROW(MakeThumbnail(WriteFile("notes.txt", {'h', 'i'}), 256, m_registry), EVelkarError);
    EXPECT_THROW(MakeThumbnail(WriteFile("a.unr", {0}), 256, m_registry), EVelkarError);
    EXPECT_THROW(MakeThumbnail(m_dir / "missing.koa", 256, m_registry), EVelkarError);
}

TEST_F(ThumbnailTest, RealSampleKeepsItsC64Colours)
{
    const auto sample = test::SamplesDir() / "fli" / "dlph__cpu.fli";
    if (!std::filesystem::exists(sample)) GTEST_SKIP() << "no samples";
    const TBitmap32 thumbnail = MakeThumbnail(sample, 128, m_registry);
    ASSERT_EQ(thumbnail.Width(), 128);
    ASSERT_EQ(thumbnail.Height(), 80);
    // The C64 has 16 colours, so a larger set would mean that scaling had blended neighbouring
    // pixels. More than two rules out a blank or plain two-colour result.
    std::set<TColour32> colours(thumbnail.Bits(), thumbnail.Bits() + 128 * 80);
    EXPECT_GT(colours.size(), 2u);
    EXPECT_LE(colours.size(), 16u);
}

}  // namespace
}  // namespace velkar
