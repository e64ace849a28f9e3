/*
 * Decodes a Targa picture from memory in file order: header, image ID, colour map, pixels. The
 * header is checked before anything behind it is read, and the later steps rely on those checks
 * for their pixel sizes. Damage in the header or colour map throws, while pixel data that end
 * early give a partial picture marked truncated. Packed and plain pixels share one loop, which
 * counts pixels in file order and leaves the placing to a helper that knows the origin bits.
 */
#include "formats/pc/TgaReader.h"

#include "core/TByteReader.h"

#include <cstring>
#include <vector>

namespace velkar {
namespace {

constexpr const char* kFormat = "TGA";
constexpr std::size_t kHeaderSize = 18;
constexpr std::size_t kFooterSize = 26;
constexpr char kFooterSignature[] = "TRUEVISION-XFILE.";  // followed by its terminating zero in the file
constexpr int kRunLengthTypes = 8;                        // types 9, 10, 11 are 1, 2, 3 packed
constexpr std::uint8_t kRightToLeft = 0x10;
constexpr std::uint8_t kTopToBottom = 0x20;

enum TTgaKind { kMapped = 1, kTrueColour = 2, kGrey = 3 };

struct TTgaHeader {
    int idLength;
    int colourMapType;
    int imageType;
    int mapFirst;
    int mapLength;
    int mapEntryBits;
    int width;
    int height;
    int pixelBits;
    std::uint8_t descriptor;
};

TTgaHeader ReadHeader(TByteReader& reader)
{
    TTgaHeader h{};
    h.idLength = reader.U8();
    h.colourMapType = reader.U8();
    h.imageType = reader.U8();
    h.mapFirst = reader.U16Le();
    h.mapLength = reader.U16Le();
    h.mapEntryBits = reader.U8();
    reader.Skip(4);  // origin on the screen
    h.width = reader.U16Le();
    h.height = reader.U16Le();
    h.pixelBits = reader.U8();
    h.descriptor = reader.U8();
    if (reader.Overrun()) ThrowPcFormatError(kFormat, "header cut short");
    return h;
}

// Serves both pixels and colour map entries. The caller must pass a depth it has checked and at
// least (bits + 7) / 8 bytes, since nothing is tested here.
TColour32 ColourOf(std::span<const std::uint8_t> pixel, int bits)
{
    switch (bits) {
    case 8:
        return Colour32(pixel[0], pixel[0], pixel[0]);
    case 15:
    case 16: {
        const int value = pixel[0] | (pixel[1] << 8);
        // Widens five bits to eight by repeating the top bits below, so that 0 stays 0 and 31
        // becomes 248 + 7 = 255; a plain shift would stop at 248. 16 gives 128 + 4 = 132.
        auto scale = [](int five) { return static_cast<std::uint8_t>((five << 3) | (five >> 2)); };
        return Colour32(scale((value >> 10) & 31), scale((value >> 5) & 31), scale(value & 31));
    }
    // The fourth byte of a 32-bit pixel is read past but not used.
    default:  // 24 and 32: blue, green, red (, alpha)
        return Colour32(pixel[2], pixel[1], pixel[0]);
    }
}

// Mapped and grey pixels must be one byte, because Decode takes the map index from pixel[0] alone.
bool ValidDepth(int kind, int bits)
{
    if (kind == kMapped || kind == kGrey) return bits == 8;
    return bits == 15 || bits == 16 || bits == 24 || bits == 32;
}

// One pixel value decoded to a colour: through the colour map, as grey or as true colour.
class TPixelDecoder {
public:
    TPixelDecoder(const TTgaHeader& header, std::vector<TColour32> map) : m_header(header), m_map(std::move(map)) {}
    TColour32 Decode(std::span<const std::uint8_t> pixel) const
    {
        if (m_header.imageType % kRunLengthTypes != kMapped) return ColourOf(pixel, m_header.pixelBits);
        // Pixel values count from mapFirst, not from 0: with mapFirst 16, value 20 is entry 4 and
        // value 10 gives -6, which shows black like an index past the end of the map.
        const int index = pixel[0] - m_header.mapFirst;
        return index >= 0 && static_cast<std::size_t>(index) < m_map.size() ? m_map[static_cast<std::size_t>(index)] : kOpaqueBlack;
    }

private:
    // A reference, so the header must outlive the decoder.
    const TTgaHeader& m_header;
    std::vector<TColour32> m_map;
};

// Also reads the map of a true-colour or grey picture, which does not use it: the reader has to
// move past it to reach the pixels.
std::vector<TColour32> ReadColourMap(TByteReader& reader, const TTgaHeader& header)
{
    std::vector<TColour32> map;
    if (header.colourMapType != 1) return map;
    const int bits = header.mapEntryBits;
    if (bits != 15 && bits != 16 && bits != 24 && bits != 32)
        ThrowPcFormatError(kFormat, "unsupported colour map entry size " + std::to_string(bits));
    // Rounded up to whole bytes: 15 bits take 22 / 8 = 2 bytes, 24 bits take 3.
    const std::size_t entrySize = (static_cast<std::size_t>(bits) + 7) / 8;
    for (int i = 0; i < header.mapLength; ++i) {
        const auto entry = reader.Take(entrySize);
        if (entry.size() < entrySize) ThrowPcFormatError(kFormat, "colour map cut short");
        map.push_back(ColourOf(entry, bits));
    }
    return map;
}

}  // namespace

bool LooksLikeTga(std::span<const std::uint8_t> bytes)
{
    // The signature starts 8 bytes into the footer and takes the other 18, its terminating zero
    // included. The size test comes first so that the offset from the end cannot fall before the
    // data.
    return bytes.size() >= kHeaderSize + kFooterSize &&
           std::memcmp(bytes.data() + bytes.size() - kFooterSize + 8, kFooterSignature, sizeof kFooterSignature) == 0;
}

TPcImage DecodeTga(std::span<const std::uint8_t> bytes)
{
    TByteReader reader(bytes);
    const TTgaHeader header = ReadHeader(reader);
    const int kind = header.imageType % kRunLengthTypes;
    const bool packed = header.imageType > kRunLengthTypes;
    // The remainder alone would let type 17 pass as 1, hence the upper limit of 11. Types 0, 8 and
    // 16 fail because their remainder is 0.
    if ((kind != kMapped && kind != kTrueColour && kind != kGrey) || header.imageType > kRunLengthTypes + kGrey)
        ThrowPcFormatError(kFormat, "unsupported image type " + std::to_string(header.imageType));
    if (header.colourMapType > 1) ThrowPcFormatError(kFormat, "unknown colour map type " + std::to_string(header.colourMapType));
    if (kind == kMapped && header.colourMapType != 1) ThrowPcFormatError(kFormat, "colour-mapped picture without a colour map");
    if (!ValidDepth(kind, header.pixelBits))
        ThrowPcFormatError(kFormat, "unsupported " + std::to_string(header.pixelBits) + " bits per pixel for image type " +
                                        std::to_string(header.imageType));
    reader.Skip(static_cast<std::size_t>(header.idLength));
    const TPixelDecoder decoder(header, ReadColourMap(reader, header));
    TPcImage image;
    AllocatePcPicture(image, kFormat, header.width, header.height, bytes.size(), packed ? TPcCoding::RunLength : TPcCoding::Raw);

    const std::size_t pixelSize = (static_cast<std::size_t>(header.pixelBits) + 7) / 8;
    const std::size_t total = static_cast<std::size_t>(header.width) * header.height;
    const bool rightToLeft = (header.descriptor & kRightToLeft) != 0;
    const bool topDown = (header.descriptor & kTopToBottom) != 0;
    // Turns the file-order number n into a position. In a 4 by 3 picture n = 1 is file row 0,
    // column 1: bottom-up it lands in y = 2, and right to left in x = 2 instead of 1. The
    // divisions are reached only when total is above 0, so the width is not 0.
    auto put = [&](std::size_t n, TColour32 colour) {
        const int fileRow = static_cast<int>(n / static_cast<std::size_t>(header.width));
        const int fileColumn = static_cast<int>(n % static_cast<std::size_t>(header.width));
        const int y = topDown ? fileRow : header.height - 1 - fileRow;
        const int x = rightToLeft ? header.width - 1 - fileColumn : fileColumn;
        image.picture.ScanLine(y)[x] = colour;
    };
    std::size_t n = 0;
    while (n < total) {
        // Unpacked data keep these values and go through the literal branch one pixel at a time.
        int count = 1;
        bool run = false;
        if (packed) {
            if (reader.AtEnd()) break;
            const std::uint8_t packet = reader.U8();
            // The top bit marks a run and the low seven bits hold the count less one: 0x83 is one
            // pixel repeated 4 times, 0x03 is 4 separate pixels.
            run = (packet & 0x80) != 0;
            count = (packet & 0x7F) + 1;
        }
        if (run) {
            const auto pixel = reader.Take(pixelSize);
            if (pixel.size() < pixelSize) break;
            const TColour32 colour = decoder.Decode(pixel);
            // A packet may cross the end of a row, as n runs on through the whole picture; only
            // the end of the picture cuts it off.
            for (int i = 0; i < count && n < total; ++i) put(n++, colour);
        } else {
            for (int i = 0; i < count && n < total; ++i) {
                const auto pixel = reader.Take(pixelSize);
                // Leaves the inner loop only; the Overrun test below ends the outer one.
                if (pixel.size() < pixelSize) break;
                put(n++, decoder.Decode(pixel));
            }
            if (reader.Overrun()) break;
        }
    }
    image.truncated = n < total;
    return image;
}

}  // namespace velkar
