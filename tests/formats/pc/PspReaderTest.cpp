/*
 * Builds small Paint Shop Pro files in memory and checks what DecodePsp makes of them: the pixels,
 * the truncated flag or the error text. A TPspSpec describes the picture; MakePsp turns it into
 * bytes, packing channel data with Pack, wrapping fields with Chunk and framing blocks with
 * PutBlock. Blocks nest, channels in layers and layers in a bank, so the inner bytes must be
 * complete before the outer length can be written. The canvas is fixed at 2 x 2, and a test's
 * layers and channel bytes have to suit that size.
 */
#include "formats/pc/PspReader.h"

#include "../PcTestSupport.h"
#include "core/EVelkarError.h"

#include <gtest/gtest.h>

#include <cstring>
#include <zlib.h>

namespace velkar {
namespace {

using namespace test::colours;
using test::PutLe;

struct TPspChannel {
    int bitmapType = 0;   // 0 image, 1 transparency mask
    int channelType = 0;  // 0 index/grey, 1 red, 2 green, 3 blue
    std::vector<std::uint8_t> plain{};
};

struct TPspLayer {
    // Right and bottom are exclusive: the default covers the 2 x 2 canvas, and {1, 0, 2, 1} is the
    // single pixel (1, 0).
    std::array<int, 4> rect{0, 0, 2, 2};  // left, top, right, bottom
    int opacity = 255;
    bool visible = true;
    std::vector<TPspChannel> channels{};
};

// The defaults give an uncompressed 24-bit version 6 file. An empty palette leaves the palette
// block out, while an empty layer list still writes a layer bank without content.
struct TPspSpec {
    int major = 6;
    int compression = 0;
    int bitDepth = 24;
    bool greyscale = false;
    std::vector<TColour32> palette{};
    std::vector<TPspLayer> layers{};
};

std::vector<std::uint8_t> Pack(const std::vector<std::uint8_t>& plain, int compression)
{
    if (compression == 0) return plain;
    if (compression == 2) {
        // size goes in as the room available and comes back as the bytes written, so the vector
        // starts at the worst case and is cut down afterwards.
        uLongf size = compressBound(static_cast<uLong>(plain.size()));
        std::vector<std::uint8_t> out(size);
        compress2(out.data(), &size, plain.data(), static_cast<uLong>(plain.size()), 9);
        out.resize(size);
        return out;
    }
    // RLE: literal packets of up to three bytes, so that the fixture uses both kinds: a run when
    // the first two bytes of a packet are equal.
    std::vector<std::uint8_t> out;
    for (std::size_t i = 0; i < plain.size();) {
        if (i + 1 < plain.size() && plain[i] == plain[i + 1]) {
            // A run is stored as 128 + length, so 127 is the longest that fits a byte. {0xFF, 0,
            // 0, 0xFF} packs to 01 FF, 82 00, 01 FF.
            std::size_t run = 2;
            while (i + run < plain.size() && plain[i + run] == plain[i] && run < 127) ++run;
            out.push_back(static_cast<std::uint8_t>(128 + run));
            out.push_back(plain[i]);
            i += run;
        } else {
            out.push_back(1);
            out.push_back(plain[i++]);
        }
    }
    return out;
}

void PutBlock(std::vector<std::uint8_t>& out, int major, int id, const std::vector<std::uint8_t>& data, std::size_t firstChunk)
{
    out.insert(out.end(), {'~', 'B', 'K', 0});
    PutLe(out, static_cast<std::uint32_t>(id), 2);
    // Before version 4 a block carries two lengths, first chunk and then whole block, since the
    // chunks there have no size of their own. The block header is 14 bytes in that case and 10
    // from version 4 on.
    if (major < 4) PutLe(out, static_cast<std::uint32_t>(firstChunk), 4);
    PutLe(out, static_cast<std::uint32_t>(data.size()), 4);
    out.insert(out.end(), data.begin(), data.end());
}

// A chunk led by its size (version 4 on) or plain (version 3).
std::vector<std::uint8_t> Chunk(int major, std::vector<std::uint8_t> fields)
{
    if (major < 4) return fields;
    std::vector<std::uint8_t> out;
    // The size counts its own four bytes: the 12 bytes of channel fields give a chunk that starts
    // with 16.
    PutLe(out, static_cast<std::uint32_t>(fields.size() + 4), 4);
    out.insert(out.end(), fields.begin(), fields.end());
    return out;
}

void Append(std::vector<std::uint8_t>& out, const std::vector<std::uint8_t>& more) { out.insert(out.end(), more.begin(), more.end()); }

std::vector<std::uint8_t> MakePsp(const TPspSpec& spec)
{
    const int major = spec.major;
    // The 27 signature bytes are padded with zeros to 32; with the two 2-byte version numbers
    // after them, the first block starts at offset 36.
    std::vector<std::uint8_t> out(32, 0);
    std::memcpy(out.data(), "Paint Shop Pro Image File\n\x1a", 27);
    PutLe(out, static_cast<std::uint32_t>(major), 2);
    PutLe(out, 0, 2);

    std::vector<std::uint8_t> attributes;
    PutLe(attributes, 2, 4);
    PutLe(attributes, 2, 4);
    PutLe(attributes, 0, 8);  // resolution
    attributes.push_back(1);
    PutLe(attributes, static_cast<std::uint32_t>(spec.compression), 2);
    PutLe(attributes, static_cast<std::uint32_t>(spec.bitDepth), 2);
    PutLe(attributes, 1, 2);
    PutLe(attributes, 256, 4);
    attributes.push_back(spec.greyscale ? 1 : 0);
    PutLe(attributes, 0, 4 + 4 + 2);
    const auto attributeChunk = Chunk(major, attributes);
    PutBlock(out, major, 0, attributeChunk, attributeChunk.size());

    if (!spec.palette.empty()) {
        std::vector<std::uint8_t> count;
        PutLe(count, static_cast<std::uint32_t>(spec.palette.size()), 4);
        std::vector<std::uint8_t> block = Chunk(major, count);
        // The colours follow the count chunk but are not part of it, so the first chunk length
        // passed below is 4, the size of the count alone.
        for (const TColour32 c : spec.palette) block.insert(block.end(), {BlueOf(c), GreenOf(c), RedOf(c), 0});
        PutBlock(out, major, 2, block, 4);
    }

    std::vector<std::uint8_t> bank;
    for (const TPspLayer& layer : spec.layers) {
        std::vector<std::uint8_t> info;
        if (major < 4) {
            info.resize(256, 0);
        } else {
            PutLe(info, 5, 2);
            Append(info, {'L', 'a', 'y', 'e', 'r'});
        }
        info.push_back(1);  // raster
        for (int twice = 0; twice < 2; ++twice)
            for (const int edge : layer.rect) PutLe(info, static_cast<std::uint32_t>(edge), 4);
        info.push_back(static_cast<std::uint8_t>(layer.opacity));
        info.push_back(0);
        info.push_back(layer.visible ? 1 : 0);
        info.resize(info.size() + 2 + 32 + 3 + 2 + 40, 0);
        std::vector<std::uint8_t> counts;
        PutLe(counts, 1, 2);
        PutLe(counts, static_cast<std::uint32_t>(layer.channels.size()), 2);
        std::vector<std::uint8_t> data;
        // Version 3 keeps the counts in the same chunk as the layer fields, so info must grow
        // before it is copied and before its size goes to PutBlock. From version 4 on the counts
        // form a chunk of their own.
        if (major < 4) {
            Append(info, counts);
            data = info;
        } else {
            data = Chunk(major, info);
            Append(data, Chunk(major, counts));
        }
        for (const TPspChannel& channel : layer.channels) {
            const auto packed = Pack(channel.plain, spec.compression);
            std::vector<std::uint8_t> fields;
            PutLe(fields, static_cast<std::uint32_t>(packed.size()), 4);
            PutLe(fields, static_cast<std::uint32_t>(channel.plain.size()), 4);
            PutLe(fields, static_cast<std::uint32_t>(channel.bitmapType), 2);
            PutLe(fields, static_cast<std::uint32_t>(channel.channelType), 2);
            auto channelBlock = Chunk(major, fields);
            Append(channelBlock, packed);
            PutBlock(data, major, 5, channelBlock, fields.size());
        }
        PutBlock(bank, major, 4, data, info.size());
    }
    PutBlock(out, major, 3, bank, 0);
    return out;
}

// A 2 x 2 RGB layer of red, green / blue, white.
TPspLayer FourColourLayer()
{
    return {.channels = {{0, 1, {0xFF, 0, 0, 0xFF}}, {0, 2, {0, 0xFF, 0, 0xFF}}, {0, 3, {0, 0, 0xFF, 0xFF}}}};
}

std::vector<TColour32> Pixels(const TPcImage& image)
{
    return std::vector<TColour32>(image.picture.Bits(), image.picture.Bits() + image.picture.Width() * image.picture.Height());
}

TEST(PspReaderTest, ReadsTrueColourLayersInEveryCompressionAndVersion)
{
    for (const int major : {3, 5, 6})
        for (const int compression : {0, 1, 2}) {
            SCOPED_TRACE(testing::Message() << "version " << major << ", compression " << compression);
            const TPcImage image = DecodePsp(MakePsp({.major = major, .compression = compression, .layers = {FourColourLayer()}}));
            EXPECT_FALSE(image.truncated);
            EXPECT_EQ(Pixels(image), (std::vector<TColour32>{kRed, kGreen, kBlue, kWhite}));
        }
}

TEST(PspReaderTest, MergesVisibleLayersByOpacityMaskAndPosition)
{
    // This layer goes on top of the others; were it merged, it would turn (0, 1) back to blue.
    TPspLayer hidden = FourColourLayer();
    hidden.visible = false;
    // A one-pixel white layer at (1, 0), half opaque, over the four colours.
    const TPspLayer half{.rect = {1, 0, 2, 1}, .opacity = 128, .channels = {{0, 1, {0xFF}}, {0, 2, {0xFF}}, {0, 3, {0xFF}}}};
    // A white layer whose mask lets it show only at (0, 1).
    const TPspLayer masked{.channels = {{0, 1, {0xFF, 0xFF, 0xFF, 0xFF}}, {0, 2, {0xFF, 0xFF, 0xFF, 0xFF}},
                                        {0, 3, {0xFF, 0xFF, 0xFF, 0xFF}}, {1, 0, {0, 0, 0xFF, 0}}}};
    const TPcImage image = DecodePsp(MakePsp({.compression = 1, .layers = {FourColourLayer(), half, masked, hidden}}));
    // Half opaque white over green gives 255 * 128 / 255 = 128 for red and blue, while green stays
    // at 255. The mask byte 0xFF at index 2 turns blue into white at (0, 1).
    EXPECT_EQ(Pixels(image), (std::vector<TColour32>{kRed, Colour32(128, 255, 128), kWhite, kWhite}));
}

TEST(PspReaderTest, ReadsPalettedAndGreyPictures)
{
    const TPcImage indexed = DecodePsp(MakePsp(
        {.bitDepth = 8, .palette = {kBlack, kRed, kGreen, kBlue}, .layers = {{.channels = {{0, 0, {1, 2, 0, 0, 3, 0, 0, 0}}}}}}));
    EXPECT_EQ(Pixels(indexed), (std::vector<TColour32>{kRed, kGreen, kBlue, kBlack}));  // rows padded to 4 bytes
    // Four bytes serve four pixels here, so the rows are unpadded, unlike those of the indexed
    // picture above; the reader has to cope with both.
    const TPcImage grey = DecodePsp(MakePsp({.bitDepth = 8, .greyscale = true, .layers = {{.channels = {{0, 0, {0, 0x40, 0x80, 0xFF}}}}}}));
    EXPECT_EQ(Pixels(grey), (std::vector<TColour32>{kBlack, 0xFF404040u, 0xFF808080u, kWhite}));
    // One byte per row, with the leftmost pixel in the top bit: 0x80 gives 1, 0 and 0x40 gives 0,
    // 1.
    const TPcImage mono = DecodePsp(MakePsp({.bitDepth = 1, .palette = {kBlack, kWhite}, .layers = {{.channels = {{0, 0, {0x80, 0x40}}}}}}));
    EXPECT_EQ(Pixels(mono), (std::vector<TColour32>{kWhite, kBlack, kBlack, kWhite}));
}

TEST(PspReaderTest, TruncatedAndCorruptFiles)
{
    auto bytes = MakePsp({.layers = {FourColourLayer()}});
    bytes.resize(bytes.size() - 3);  // the blue channel's last bytes
    const TPcImage cut = DecodePsp(bytes);
    EXPECT_TRUE(cut.truncated);
    EXPECT_EQ(cut.picture.Pixel(0, 0), kRed);
    // Only the first blue byte is left, so the missing one counts as 0 and the white pixel turns
    // yellow.
    EXPECT_EQ(cut.picture.Pixel(1, 1), Colour32(255, 255, 0));
    auto noAttributes = MakePsp({});
    noAttributes[36 + 4] = 9;  // the attributes block becomes an unknown one
    EXPECT_EQ(test::DecodeError(DecodePsp, noAttributes), "PSP: no image attributes block");
    // There are no layers here, so Pack is never called and the error has to come from the
    // attributes.
    EXPECT_EQ(test::DecodeError(DecodePsp, MakePsp({.compression = 3})), "PSP: unsupported compression 3");
    EXPECT_EQ(test::DecodeError(DecodePsp, MakePsp({.bitDepth = 16})), "PSP: unsupported bit depth 16");
}

}  // namespace
}  // namespace velkar
