// PNG, JPEG, GIF and TIFF go through their libraries; these tests pin what we do around them: the
// pixels, the limits, truncated and corrupt files, and what our writers produce.
#include "formats/pc/BmpWriter.h"
#include "formats/pc/GifFile.h"
#include "formats/pc/JpegFile.h"
#include "formats/pc/PngFile.h"
#include "formats/pc/PnmReader.h"
#include "formats/pc/TiffReader.h"

#include "../PcToolFixtures.h"
#include "TestSupport.h"
#include "core/EVelkarError.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <optional>

namespace velkar {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// A source picture converted by GraphicsMagick; empty when gm is missing.
std::vector<std::uint8_t> ConvertWithGm(const TBitmap32& source, const std::string& options, const std::string& output)
{
    test::TTempDir dir;
    WriteFileAtomically(dir / "source.ppm", test::EncodeTestPpm(source));
    // With output "PNG24:rgb.png" the name is "rgb.png" and the prefix "PNG24:". Without a colon
    // find gives npos, npos + 1 wraps to 0, and the whole string is the name behind an empty
    // prefix.
    const std::string name = output.substr(output.find(':') + 1);
    // The format prefix has to stand before the whole path, as in "PNG24:<dir>/rgb.png"; in front
    // of the bare name it would end up in the middle of the path.
    test::RunTool("gm convert " + (dir / "source.ppm").string() + " " + options + " " + output.substr(0, output.find(':') + 1) +
                  (dir / name).string());
    return test::ReadBytes(dir / name);
}

// Equal channels make the ramp (3x + 2y) survive a conversion to greyscale unchanged. The sizes
// used in these tests never reach the wrap at 256: 48 x 32 ends at 47 * 3 + 31 * 2 = 203. A larger
// size that wrapped would put hard edges into the picture, and the JPEG tolerances would no longer
// fit.
TBitmap32 MakeGrey(int width, int height)
{
    TBitmap32 picture(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const auto v = static_cast<std::uint8_t>((x * 3 + y * 2) % 256);
            picture.SetPixel(x, y, Colour32(v, v, v));
        }
    return picture;
}

// --- PNG

TEST(PngFileTest, OurPngReadsBackExactly)
{
    const TBitmap32 picture = test::MakeGradient(7, 5);
    // The packing may change the size of the file but never the pixels, so both settings must give
    // the same picture back.
    for (const TPngPacking packing : {TPngPacking::Smallest, TPngPacking::Fastest}) {
        const TPcImage image = DecodePng(EncodePng(picture, packing));
        EXPECT_EQ(image.picture, picture);
        EXPECT_FALSE(image.truncated);
    }
}

TEST(PngFileTest, ReadsEveryKindGraphicsMagickWrites)
{
    if (!test::HasTool("gm")) GTEST_SKIP() << "GraphicsMagick (gm) is not installed";
    // Few colours, so that the PNG8 conversion below can hold them all in its palette and the
    // comparison can be exact. 11 x 9 is no multiple of the 8 x 8 interlacing pattern, which
    // leaves incomplete blocks at the right and lower edges.
    const TBitmap32 colours = test::MakeFewColours(11, 9, 6);
    const TBitmap32 grey = MakeGrey(11, 9);
    EXPECT_EQ(DecodePng(ConvertWithGm(colours, "", "PNG24:rgb.png")).picture, colours);
    EXPECT_EQ(DecodePng(ConvertWithGm(colours, "", "PNG8:palette.png")).picture, colours);
    EXPECT_EQ(DecodePng(ConvertWithGm(colours, "-interlace Line", "PNG24:interlaced.png")).picture, colours);
    // Widening a byte to 16 bits repeats it, 0x40 becoming 0x4040, so coming back to 8 bits loses
    // nothing and equality can be demanded.
    EXPECT_EQ(DecodePng(ConvertWithGm(colours, "-depth 16", "PNG:deep.png")).picture, colours);
    EXPECT_EQ(DecodePng(ConvertWithGm(colours, "-matte", "PNG32:alpha.png")).picture, colours);
    EXPECT_EQ(DecodePng(ConvertWithGm(grey, "-type Grayscale", "PNG:grey.png")).picture, grey);
}

// Real photographs: our reading equals GraphicsMagick's, pixel for pixel.
TEST(PngFileTest, SamplePhotosMatchGraphicsMagick)
{
    const std::filesystem::path photos = std::filesystem::path(VELKAR_SAMPLES_DIR) / "photos";
    if (!std::filesystem::is_directory(photos)) GTEST_SKIP() << "no sample photos";
    if (!test::HasTool("gm")) GTEST_SKIP() << "GraphicsMagick (gm) is not installed";
    for (const char* name : {"kodim05.png", "kodim20.png"}) {
        SCOPED_TRACE(name);
        test::TTempDir dir;
        // The reference takes another way to the same pixels: gm decodes the PNG, and our PNM
        // reader only unpacks the result. Depth 8 keeps the reference at the precision of our
        // pictures.
        test::RunTool("gm convert " + (photos / name).string() + " -depth 8 PPM:" + (dir / "photo.ppm").string());
        const TPcImage ours = DecodePng(test::ReadBytes(photos / name));
        EXPECT_EQ(ours.picture, DecodePnm(test::ReadBytes(dir / "photo.ppm")).picture);
    }
}

TEST(PngFileTest, TruncatedFileIsFlaggedAndOpaque)
{
    const auto bytes = EncodePng(test::MakeGradient(64, 64));
    // The span only views the bytes, so the vector has to outlive the decoding.
    const std::span<const std::uint8_t> cut(bytes.data(), bytes.size() * 2 / 3);
    const TPcImage image = DecodePng(cut);
    // A cut file is no error: the width still comes from the header, and pixels that never arrived
    // must be opaque rather than left with alpha 0.
    EXPECT_TRUE(image.truncated);
    EXPECT_EQ(image.picture.Width(), 64);
    EXPECT_TRUE(test::AllOpaque(image.picture));
}

TEST(PngFileTest, CorruptAndHugeFilesRaiseMessagesNamingTheFault)
{
    auto bytes = EncodePng(test::MakeGradient(4, 4));
    auto corrupt = bytes;
    // The signature takes 8 bytes, the chunk's length and type 8 more, and the IHDR data 13, so
    // the CRC occupies bytes 29 to 32.
    corrupt[30] ^= 0x01;  // the CRC of IHDR
    EXPECT_THAT(test::DecodeError(DecodePng, corrupt), AllOf(StartsWith("PNG: "), HasSubstr("CRC")));
    auto huge = bytes;
    // The width is stored high byte first in bytes 16 to 19: 0x00004E20 is 20000. The CRC is not
    // recomputed and no longer matches, yet the message expected is the one about the size, so the
    // limit has to take effect before a CRC fault is reported.
    huge[16] = 0;
    huge[17] = 0;
    huge[18] = 0x4E;
    huge[19] = 0x20;  // width 20000
    EXPECT_EQ(test::DecodeError(DecodePng, huge), "picture too large: 20000 x 4");
}

// --- JPEG

TEST(JpegFileTest, WrittenFileReadsBackClose)
{
    const TBitmap32 picture = MakeGrey(48, 32);
    const TPcImage image = DecodeJpeg(EncodeJpeg(picture));
    EXPECT_FALSE(image.truncated);
    // JPEG is lossy, so only a bound on the largest difference can be checked, not equality.
    EXPECT_LE(test::MaxDifference(image.picture, picture), 12);
}

// jpeg_set_defaults at quality 75 scales the standard luminance table by one half.
TEST(JpegFileTest, WriterUsesTheLibraryDefaultsAtQuality75)
{
    constexpr std::array<int, 8> kStandardLuminanceFirst{16, 11, 12, 14, 12, 10, 16, 14};  // zig-zag order
    const auto bytes = EncodeJpeg(test::MakeGradient(16, 16));
    // The search starts behind the two-byte SOI marker and stops at FF DB, the marker of a
    // quantisation table. Behind it come two length bytes, one byte of precision and table number,
    // then the values in zig-zag order from dqt + 5.
    std::size_t dqt = 2;
    while (dqt + 1 < bytes.size() && !(bytes[dqt] == 0xFF && bytes[dqt + 1] == 0xDB)) ++dqt;
    // The last byte read below is dqt + 5 + 7 = dqt + 12. If no marker was found, dqt stands at
    // the last byte of the file and this stops the test before any read past the end.
    ASSERT_LT(dqt + 13, bytes.size());
    EXPECT_EQ(bytes[dqt + 4], 0);  // 8-bit table 0
    // Same rounding as the library: 16 gives (16 * 50 + 50) / 100 = 8, and 11 gives 600 / 100 = 6.
    for (std::size_t i = 0; i < kStandardLuminanceFirst.size(); ++i)
        EXPECT_EQ(bytes[dqt + 5 + i], (kStandardLuminanceFirst[i] * 50 + 50) / 100) << i;
}

TEST(JpegFileTest, ReadsGreyAndProgressiveFiles)
{
    if (!test::HasTool("gm")) GTEST_SKIP() << "GraphicsMagick (gm) is not installed";
    const TBitmap32 grey = MakeGrey(40, 24);
    EXPECT_LE(test::MaxDifference(DecodeJpeg(ConvertWithGm(grey, "-type Grayscale -quality 95", "JPEG:grey.jpg")).picture, grey), 10);
    // For JPEG output the interlace option means a progressive file, whose coefficients arrive in
    // several scans.
    EXPECT_LE(test::MaxDifference(DecodeJpeg(ConvertWithGm(grey, "-interlace Line -quality 95", "JPEG:progressive.jpg")).picture, grey),
              10);
}

TEST(JpegFileTest, ReadsCmykFilesOfAdobesInvertedKind)
{
    if (!test::HasTool("convert-im6.q16")) GTEST_SKIP() << "ImageMagick is not installed";
    const TBitmap32 grey = MakeGrey(40, 24);
    const auto bytes = test::ConvertWithCommand(grey, "convert-im6.q16 {in} -colorspace CMYK -quality 95 JPEG:{out}");
    // In these files 255 stands for no ink. Read the other way round, the ramp would come out far
    // from its source and well beyond the tolerance.
    EXPECT_LE(test::MaxDifference(DecodeJpeg(bytes).picture, grey), 12);
}

TEST(JpegFileTest, TruncatedFileKeepsThePartDecodedHugeAndCorruptOnesRaise)
{
    const auto bytes = EncodeJpeg(test::MakeGradient(64, 64));
    const TPcImage image = DecodeJpeg(std::span<const std::uint8_t>(bytes.data(), bytes.size() / 2));
    EXPECT_TRUE(image.truncated);
    EXPECT_EQ(image.picture.Width(), 64);
    EXPECT_TRUE(test::AllOpaque(image.picture));
    auto huge = EncodeJpeg(test::MakeGradient(8, 8));
    // FF C0 opens the baseline frame header: two length bytes, one of precision, the height at sof
    // + 5 and the width at sof + 7, both high byte first. Only the width is changed, so the height
    // in the message stays 8.
    std::size_t sof = 2;
    while (sof + 8 < huge.size() && !(huge[sof] == 0xFF && huge[sof + 1] == 0xC0)) ++sof;
    huge[sof + 7] = 0x4E;
    huge[sof + 8] = 0x20;  // width 20000
    EXPECT_EQ(test::DecodeError(DecodeJpeg, huge), "picture too large: 20000 x 8");
    // Start and end of image with nothing between: both markers are valid, but there is no frame
    // to decode.
    const std::vector<std::uint8_t> noFrame{0xFF, 0xD8, 0xFF, 0xD9};
    EXPECT_THAT(test::DecodeError(DecodeJpeg, noFrame), StartsWith("JPEG: "));
}

// A picture fitted to a small size anyway decodes at the smallest DCT scale n/8 that still
// covers the minimum in both directions; without a minimum, or below it, whole.
TEST(JpegFileTest, ReducedDecodingTakesTheSmallestScaleThatCoversTheMinimum)
{
    const auto bytes = EncodeJpeg(test::MakeGradient(1280, 800));
    struct TCase {
        // No value and {0, 0} are different requests: without a minimum the picture is decoded
        // whole, while a minimum of zero is covered by every scale and gives 1/8.
        std::optional<TPcMinimumSize> minimum;
        int width, height;
    };
    // Each eighth of 1280 x 800 is 160 x 100. A minimum of 320 x 200 is met exactly by 2/8, one
    // more pixel of width needs 3/8, and 256 x 256 needs 3/8 because 2/8 is only 200 high. 100 x
    // 700 is decided by the height alone and takes 7/8.
    const TCase cases[] = {
        {std::nullopt, 1280, 800},     {TPcMinimumSize{320, 200}, 320, 200}, {TPcMinimumSize{321, 200}, 480, 300},
        {TPcMinimumSize{296, 200}, 320, 200}, {TPcMinimumSize{256, 256}, 480, 300}, {TPcMinimumSize{100, 700}, 1120, 700},
        {TPcMinimumSize{2000, 2000}, 1280, 800}, {TPcMinimumSize{0, 0}, 160, 100},
    };
    for (const TCase& c : cases) {
        const TPcImage image = DecodeJpegAtLeast(bytes, c.minimum);
        // The cases have no names, so a failure prints the minimum asked for, or -1 where there
        // was none.
        EXPECT_EQ(image.picture.Width(), c.width) << (c.minimum ? c.minimum->width : -1);
        EXPECT_EQ(image.picture.Height(), c.height) << (c.minimum ? c.minimum->height : -1);
    }
    // The registry's readers take the minimum from the scope around them, and only inside it.
    {
        // The object must have a name: a temporary would be gone at the end of this statement,
        // before the decoding below. The inner braces end its life ahead of the last check, which
        // expects full size again.
        const TReducedPcDecoding reduced({320, 200});
        EXPECT_EQ(DecodeJpeg(bytes).picture.Width(), 320);
    }
    EXPECT_EQ(DecodeJpeg(bytes).picture.Width(), 1280);
}

// The size limits hold for the file's picture, not for the size it is decoded at.
TEST(JpegFileTest, ReducedDecodingStillRefusesHugePictures)
{
    auto huge = EncodeJpeg(test::MakeGradient(8, 8));
    std::size_t sof = 2;
    while (sof + 8 < huge.size() && !(huge[sof] == 0xFF && huge[sof + 1] == 0xC0)) ++sof;
    huge[sof + 7] = 0x4E;
    huge[sof + 8] = 0x20;  // width 20000
    // Only the type of the error is checked here; the wording for this same change of width is
    // pinned by the test of truncated and huge files.
    EXPECT_THROW(DecodeJpegAtLeast(huge, TPcMinimumSize{320, 200}), EVelkarError);
}

// --- GIF

TEST(GifFileTest, PictureOfFewColoursRoundTripsExactly)
{
    // The colours fit a GIF palette of 256, so the writer has no reason to approximate and the
    // round trip must be exact.
    const TBitmap32 picture = test::MakeFewColours(40, 30, 200);
    const TPcImage image = DecodeGif(EncodeGif(picture));
    EXPECT_EQ(image.picture, picture);
    EXPECT_FALSE(image.truncated);
}

TEST(GifFileTest, PictureOfManyColoursIsDitheredToAClosePalette)
{
    // Every pixel has its own colour, 16 times as many as a palette can hold. Blue is constant,
    // which is why the comparison below adds up red and green only.
    TBitmap32 picture(64, 64);  // 4096 colours
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            picture.SetPixel(x, y, Colour32(static_cast<std::uint8_t>(x * 4), static_cast<std::uint8_t>(y * 4), 128));
    const auto bytes = EncodeGif(picture);
    // Byte 10 is the packed field of the screen descriptor. Its low three bits n stand for 2^(n +
    // 1) entries, so 7 means 256.
    EXPECT_EQ(bytes[10] & 0x07, 7);  // a 256-entry global colour table
    const TBitmap32 decoded = DecodeGif(bytes).picture;
    ASSERT_EQ(decoded.Width(), 64);
    // Dithering keeps the average colour of every 4 x 4 block close to the source's.
    for (int by = 0; by < 64; by += 4)
        for (int bx = 0; bx < 64; bx += 4) {
            int sumSource = 0, sumDecoded = 0;
            for (int y = by; y < by + 4; ++y)
                for (int x = bx; x < bx + 4; ++x) {
                    sumSource += RedOf(picture.Pixel(x, y)) + GreenOf(picture.Pixel(x, y));
                    sumDecoded += RedOf(decoded.Pixel(x, y)) + GreenOf(decoded.Pixel(x, y));
                }
            // Single pixels may be far off after dithering, so the sums of 16 pixels are compared.
            // The integer division rounds down: a summed difference of 111 gives 6 and passes, 112
            // gives 7 and fails.
            EXPECT_LE(std::abs(sumSource - sumDecoded) / 16, 6) << bx << "," << by;
        }
}

TEST(GifFileTest, ReadsInterlacedFilesAndFlagsTruncatedOnes)
{
    if (!test::HasTool("gm")) GTEST_SKIP() << "GraphicsMagick (gm) is not installed";
    // 21 rows put rows into all four interlace passes: 0, 8, 16, then 4, 12, 20, then every fourth
    // from 2, then the odd ones. A wrong row order therefore shows up in the comparison.
    const TBitmap32 picture = test::MakeFewColours(13, 21, 9);
    EXPECT_EQ(DecodeGif(ConvertWithGm(picture, "-interlace Line", "GIF:interlaced.gif")).picture, picture);
    const auto bytes = EncodeGif(test::MakeGradient(50, 50));
    const TPcImage cut = DecodeGif(std::span<const std::uint8_t>(bytes.data(), bytes.size() / 2));
    EXPECT_TRUE(cut.truncated);
    EXPECT_TRUE(test::AllOpaque(cut.picture));
}

// A 3 x 2 screen holding a 2 x 1 picture at (1, 1) whose index 1 is transparent: what the picture
// does not cover, or lets through, stays black.
TEST(GifFileTest, PlacesThePictureOnItsScreenAndLeavesTransparentPixelsBlack)
{
    // The LZW codes are 3 bits wide, taken from the low end of each byte: 0x44, 0x0A yields 4
    // (clear), 0, 1 and 5 (end). Pixel (1, 1) thus gets index 0, red, and pixel (2, 1) the
    // transparent index 1.
    const std::vector<std::uint8_t> gif{
        'G', 'I', 'F', '8', '9', 'a', 3, 0, 2, 0, 0x80, 0, 0,   // screen 3 x 2, global table of 2
        0xFF, 0, 0, 0xFF, 0xFF, 0xFF,                           // red, white
        0x21, 0xF9, 4, 1, 0, 0, 1, 0,                           // graphic control: index 1 transparent
        0x2C, 1, 0, 1, 0, 2, 0, 1, 0, 0,                        // picture at (1, 1), 2 x 1
        2, 2, 0x44, 0x0A, 0,                                    // LZW: clear, 0, 1, end
        0x3B};
    const TPcImage image = DecodeGif(gif);
    ASSERT_EQ(image.picture.Width(), 3);
    const std::vector<TColour32> expected{kOpaqueBlack, kOpaqueBlack, kOpaqueBlack, kOpaqueBlack, 0xFFFF0000u, kOpaqueBlack};
    // Row by row in a picture 3 wide, (1, 1) is entry 4, the only red one.
    EXPECT_EQ(std::vector<TColour32>(image.picture.Bits(), image.picture.Bits() + 6), expected);
}

TEST(GifFileTest, ScreenTooLargeOrNoPictureRaise)
{
    auto bytes = EncodeGif(test::MakeFewColours(4, 4, 2));
    auto huge = bytes;
    // GIF stores its numbers low byte first, the reverse of the PNG and JPEG patches above.
    huge[6] = 0x20;
    huge[7] = 0x4E;  // screen width 20000
    EXPECT_EQ(test::DecodeError(DecodeGif, huge), "picture too large: 20000 x 4");
    // Signature and screen descriptor take 13 bytes, and a table of two colours 3 * 2 more.
    std::vector<std::uint8_t> empty(bytes.begin(), bytes.begin() + 13 + 3 * 2);
    empty.push_back(0x3B);  // trailer straight after the colour table
    EXPECT_EQ(test::DecodeError(DecodeGif, empty), "GIF: no picture in the file");
}

// --- TIFF

TEST(TiffReaderTest, ReadsTheCompressionsGraphicsMagickWrites)
{
    if (!test::HasTool("gm")) GTEST_SKIP() << "GraphicsMagick (gm) is not installed";
    const TBitmap32 picture = test::MakeGradient(6, 5);
    // All of these compressions are lossless, so one exact comparison serves for each.
    for (const char* compression : {"None", "LZW", "Zip", "RLE"}) {
        SCOPED_TRACE(compression);
        EXPECT_EQ(DecodeTiff(ConvertWithGm(picture, std::string("-compress ") + compression, "TIFF:out.tif")).picture, picture);
    }
    const TBitmap32 grey = MakeGrey(9, 4);
    EXPECT_EQ(DecodeTiff(ConvertWithGm(grey, "-type Grayscale", "TIFF:grey.tif")).picture, grey);
    // MSB turns round the byte order of the header and directory numbers; the pixels must not
    // notice.
    EXPECT_EQ(DecodeTiff(ConvertWithGm(picture, "-endian MSB", "TIFF:motorola.tif")).picture, picture);
}

TEST(TiffReaderTest, TruncatedAndCorruptFiles)
{
    if (!test::HasTool("gm")) GTEST_SKIP() << "GraphicsMagick (gm) is not installed";
    const TBitmap32 picture = test::MakeGradient(40, 40);
    // Pixel data first, directory at the end: cut the directory off and nothing can be read.
    const auto bytes = ConvertWithGm(picture, "-compress None", "TIFF:plain.tif");
    // Eight bytes are just the file header: byte order, the number 42 and the offset of a
    // directory that is no longer there.
    EXPECT_THAT(test::DecodeError(DecodeTiff, std::span<const std::uint8_t>(bytes.data(), 8)), StartsWith("TIFF: "));
    // The directory offset is 0x0000FFFF, far behind the end of these eight bytes.
    const std::vector<std::uint8_t> noDirectory{'I', 'I', 42, 0, 0xFF, 0xFF, 0, 0};
    EXPECT_THAT(test::DecodeError(DecodeTiff, noDirectory), StartsWith("TIFF: "));
}

// A hand-made TIFF of a grey picture in one uncompressed strip at offset 200; the directory
// comes first, so a cut file keeps its directory and loses pixels.
std::vector<std::uint8_t> MakeGreyTiff(std::uint32_t width, std::uint32_t height, std::uint8_t grey)
{
    std::vector<std::uint8_t> tiff{'I', 'I', 42, 0, 8, 0, 0, 0};
    // TIFF wants directory entries in ascending order of their tags, so a new one has to go in at
    // its place.
    const std::vector<std::array<std::uint32_t, 3>> entries{// tag, type (3 short, 4 long), value
                                                            {256, 4, width}, {257, 4, height}, {258, 3, 8},
                                                            {259, 3, 1},     {262, 3, 1},      {273, 4, 200},
                                                            {277, 3, 1},     {278, 4, height}, {279, 4, width * height}};
    test::PutLe(tiff, static_cast<std::uint32_t>(entries.size()), 2);
    for (const auto& [tag, type, value] : entries) {
        test::PutLe(tiff, tag, 2);
        test::PutLe(tiff, type, 2);
        test::PutLe(tiff, 1, 4);
        // Shorts are written as four bytes too: low byte first, the value lands in the first two
        // bytes of the field, where a reader looks for a short.
        test::PutLe(tiff, value, 4);
    }
    test::PutLe(tiff, 0, 4);
    // Header, count, nine entries of 12 bytes and the closing offset end at 8 + 2 + 108 + 4 = 122,
    // so this only pads. Beyond 15 entries it would cut the directory, and the strip offset 200
    // would have to move as well.
    tiff.resize(200, 0);
    // From a million pixels on, only the directory is made, with no pixel data behind it.
    if (width * height < 1'000'000) tiff.resize(tiff.size() + width * height, grey);
    return tiff;
}

TEST(TiffReaderTest, HandMadeFilesWholeCutAndTooLarge)
{
    const TPcImage whole = DecodeTiff(MakeGreyTiff(4, 4, 0x80));
    EXPECT_FALSE(whole.truncated);
    EXPECT_EQ(whole.picture.Pixel(3, 3), Colour32(0x80, 0x80, 0x80));
    auto bytes = MakeGreyTiff(4, 4, 0x80);
    // Half of the 16 pixels go: rows 0 and 1 remain, rows 2 and 3 are missing.
    bytes.resize(bytes.size() - 8);
    const TPcImage cut = DecodeTiff(bytes);
    EXPECT_TRUE(cut.truncated);
    EXPECT_TRUE(test::AllOpaque(cut.picture));
    EXPECT_EQ(test::DecodeError(DecodeTiff, MakeGreyTiff(20000, 10, 0)), "picture too large: 20000 x 10");
}

// --- What another tool makes of our files: GraphicsMagick converts each to PPM, read back here.

TEST(PcWritersTest, GraphicsMagickReadsOurFilesWithTheirSizeAndColours)
{
    if (!test::HasTool("gm")) GTEST_SKIP() << "GraphicsMagick (gm) is not installed";
    // 23 is no multiple of 4, so rows narrower than 32 bits a pixel need padding in a BMP, and a
    // mistake there would shift the picture.
    const TBitmap32 picture = test::MakeFewColours(23, 17, 40);
    struct TWriter {
        const char* name;
        std::vector<std::uint8_t> bytes;
        // Largest difference allowed in a channel. It also tells which source the file was made
        // from: 0 means the coloured picture, anything else the grey ramp.
        int tolerance;
    };
    const std::vector<TWriter> writers{{"out.bmp", EncodeBmp(picture), 0},
                                       {"out.gif", EncodeGif(picture), 0},
                                       {"out.png", EncodePng(picture), 0},
                                       {"out.jpg", EncodeJpeg(MakeGrey(23, 17)), 12}};
    for (const TWriter& writer : writers) {
        SCOPED_TRACE(writer.name);
        test::TTempDir dir;
        WriteFileAtomically(dir / writer.name, writer.bytes);
        test::RunTool("gm convert " + (dir / writer.name).string() + " PPM:" + (dir / "back.ppm").string());
        const TBitmap32 back = DecodePnm(test::ReadBytes(dir / "back.ppm")).picture;
        // One branch is a temporary, so the conditional yields a temporary in both cases, and
        // binding it to the reference keeps it alive to the end of the loop body.
        const TBitmap32& expected = writer.tolerance == 0 ? picture : MakeGrey(23, 17);
        ASSERT_EQ(back.Width(), 23);
        ASSERT_EQ(back.Height(), 17);
        EXPECT_LE(test::MaxDifference(back, expected), writer.tolerance);
    }
}

}  // namespace
}  // namespace velkar
