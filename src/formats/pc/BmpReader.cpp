/*
 * Turns a bitmap file into a 32-bit picture. DecodeBmp reads the header, refuses combinations of
 * depth and compression it cannot decode, settles the channel masks and allocates the picture,
 * then hands over to the uncompressed or the RLE decoder. Both decoders look up colours through
 * ReadPalette and place rows through TRowWriter. Header errors throw, while pixel data that ends
 * early only sets truncated and keeps what was decoded.
 */
#include "formats/pc/BmpReader.h"

#include "core/TByteReader.h"

#include <array>
#include <bit>
#include <vector>

namespace velkar {
namespace {

constexpr const char* kFormat = "BMP";
constexpr std::size_t kFileHeaderSize = 14;
constexpr std::uint32_t kCoreHeaderSize = 12;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kMaxHeaderSize = 124;
constexpr std::size_t kMaxPaletteSize = 256;

// Values 4 and 5 mean embedded JPEG and PNG data, which DecodeBmp refuses.
enum TCompression : std::uint32_t { kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3, kAlphaBitFields = 6 };

struct TBmpHeader {
    std::uint32_t headerSize = 0;
    std::int64_t width = 0;
    std::int64_t height = 0;  // positive: rows bottom-up
    int bitsPerPixel = 0;
    std::uint32_t compression = kRgb;
    // 0 means the full palette of the depth, such as 16 entries at 4 bits.
    std::uint32_t coloursUsed = 0;
    std::uint32_t pixelOffset = 0;
    std::array<std::uint32_t, 3> masks{};  // red, green, blue
};

// One channel of a bit-field pixel scaled to 8 bits.
struct TChannel {
    std::uint32_t mask = 0;
    int shift = 0;
    std::uint32_t maximum = 0;

    explicit TChannel(std::uint32_t channelMask) : mask(channelMask)
    {
        // countr_zero of 0 is 32, and shifting a 32-bit value by 32 is undefined. A channel
        // without a mask keeps maximum 0 and reads as 0.
        if (mask == 0) return;
        // The mask 0x03E0 gives shift 5 and maximum 31.
        shift = std::countr_zero(mask);
        maximum = mask >> shift;
    }
    std::uint8_t Of(std::uint32_t pixel) const
    {
        if (maximum == 0) return 0;
        // With maximum 31, a channel value of 16 becomes 16 * 255 / 31 = 131 and 31 becomes 255.
        return static_cast<std::uint8_t>(((pixel & mask) >> shift) * 255u / maximum);
    }
};

TBmpHeader ReadHeader(std::span<const std::uint8_t> bytes)
{
    // Starts at the pixel offset, past the signature, the file size and the reserved fields.
    TByteReader reader(bytes, 10);
    TBmpHeader header;
    header.pixelOffset = reader.U32Le();
    header.headerSize = reader.U32Le();
    if (header.headerSize == kCoreHeaderSize) {
        // This short header has 16-bit unsigned sizes and no compression field, so compression
        // stays kRgb and the rows are bottom-up.
        header.width = reader.U16Le();
        header.height = reader.U16Le();
        reader.Skip(2);
        header.bitsPerPixel = reader.U16Le();
    } else if (header.headerSize >= kInfoHeaderSize && header.headerSize <= kMaxHeaderSize) {
        // The cast through int32_t keeps the sign, which for the height tells the row order.
        header.width = static_cast<std::int32_t>(reader.U32Le());
        header.height = static_cast<std::int32_t>(reader.U32Le());
        reader.Skip(2);
        header.bitsPerPixel = reader.U16Le();
        header.compression = reader.U32Le();
        // Passes over the image size and the two resolutions.
        reader.Skip(12);
        header.coloursUsed = reader.U32Le();
        reader.Skip(4);
        // v3 headers keep their masks after the header (read later), later ones inside it.
        if (header.headerSize >= kInfoHeaderSize + 12)
            for (std::uint32_t& mask : header.masks) mask = reader.U32Le();
    } else {
        ThrowPcFormatError(kFormat, "unknown header size " + std::to_string(header.headerSize));
    }
    if (reader.Overrun()) ThrowPcFormatError(kFormat, "header cut short");
    return header;
}

// Returns 256 entries whatever the file holds, black where it gives none, so an index of up to 8
// bits stays in range even with a short palette.
std::vector<TColour32> ReadPalette(std::span<const std::uint8_t> bytes, const TBmpHeader& header)
{
    std::vector<TColour32> palette(kMaxPaletteSize, kOpaqueBlack);
    if (header.bitsPerPixel > 8) return palette;
    const std::size_t entrySize = header.headerSize == kCoreHeaderSize ? 3 : 4;
    std::size_t count = std::size_t{1} << header.bitsPerPixel;
    // A larger coloursUsed is ignored, which keeps count within the palette: at 8 bits, 16 reads
    // 16 entries and 1000 reads 256.
    if (header.coloursUsed != 0 && header.coloursUsed < count) count = header.coloursUsed;
    TByteReader reader(bytes, kFileHeaderSize + header.headerSize);
    for (std::size_t i = 0; i < count && reader.Remaining() >= entrySize; ++i) {
        const auto entry = reader.Take(entrySize);
        // Entries are stored blue, green, red; the fourth byte of the longer form is not used.
        palette[i] = Colour32(entry[2], entry[1], entry[0]);
    }
    return palette;
}

// Sets the standard 5-5-5 or 8-8-8 masks where the compression names no bit fields, replacing any
// that ReadHeader took from a longer header. It must run before DecodeUncompressed builds its
// channels.
void ReadMasks(TBmpHeader& header)
{
    const bool hasMasks = header.compression == kBitFields || header.compression == kAlphaBitFields;
    if (header.bitsPerPixel == 16 && !hasMasks) header.masks = {0x7C00, 0x03E0, 0x001F};
    if (header.bitsPerPixel == 32 && !hasMasks) header.masks = {0xFF0000, 0x00FF00, 0x0000FF};
}

class TRowWriter {
public:
    TRowWriter(TPcImage& image, bool bottomUp) : m_image(image), m_bottomUp(bottomUp) {}
    TColour32* Row(int fileRow)
    {
        const int height = m_image.picture.Height();
        // In a bottom-up file of 200 rows, file row 0 is picture row 199. Callers keep fileRow
        // below the height.
        return m_image.picture.ScanLine(m_bottomUp ? height - 1 - fileRow : fileRow);
    }

private:
    TPcImage& m_image;
    bool m_bottomUp;
};

void DecodeUncompressed(std::span<const std::uint8_t> bytes, const TBmpHeader& header, TPcImage& image)
{
    const std::vector<TColour32> palette = ReadPalette(bytes, header);
    const TChannel red(header.masks[0]), green(header.masks[1]), blue(header.masks[2]);
    const int width = image.picture.Width();
    // Rows are padded to 4 bytes: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 * 4 = 16
    // bytes.
    const std::size_t stride = (static_cast<std::size_t>(width) * header.bitsPerPixel + 31) / 32 * 4;
    TRowWriter rows(image, header.height > 0);
    TByteReader reader(bytes, header.pixelOffset);
    for (int y = 0; y < image.picture.Height(); ++y) {
        // A row is decoded only when its whole stride is there, so the indexing of line below
        // needs no further bounds tests.
        if (reader.Remaining() < stride) {
            image.truncated = true;
            return;
        }
        const auto line = reader.Take(stride);
        TColour32* out = rows.Row(y);
        const int bits = header.bitsPerPixel;
        for (int x = 0; x < width; ++x) {
            if (bits <= 8) {
                const std::size_t bit = static_cast<std::size_t>(x) * bits;
                // The leftmost pixel sits in the highest bits. At 4 bits, x = 3 gives bit 12, so
                // byte 1 is shifted by 8 - 4 - 4 = 0 and its low nibble is taken.
                const int index = (line[bit / 8] >> (8 - bits - bit % 8)) & ((1 << bits) - 1);
                out[x] = palette[static_cast<std::size_t>(index)];
            } else if (bits == 24) {
                out[x] = Colour32(line[3 * x + 2], line[3 * x + 1], line[3 * x]);
            } else {
                const std::size_t at = static_cast<std::size_t>(x) * (bits / 8);
                std::uint32_t pixel = line[at] | (line[at + 1] << 8);
                if (bits == 32) pixel |= (std::uint32_t{line[at + 2]} << 16) | (std::uint32_t{line[at + 3]} << 24);
                out[x] = Colour32(red.Of(pixel), green.Of(pixel), blue.Of(pixel));
            }
        }
    }
}

// RLE8 and RLE4: pairs (count, value) or an escape 0 followed by 0 (end of line), 1 (end of
// picture), 2 (move right and up by the next two bytes) or n (n literal pixels, padded to words).
void DecodeRle(std::span<const std::uint8_t> bytes, const TBmpHeader& header, TPcImage& image)
{
    const std::vector<TColour32> palette = ReadPalette(bytes, header);
    const bool nibbles = header.compression == kRle4;
    const int width = image.picture.Width();
    const int height = image.picture.Height();
    TRowWriter rows(image, header.height > 0);
    TByteReader reader(bytes, header.pixelOffset);
    int x = 0;
    int y = 0;
    // Literals and moves can carry x past the right edge; such pixels are dropped, but x still
    // counts them until a line end resets it.
    auto put = [&](int index) {
        if (x < width && y < height) rows.Row(y)[x] = palette[static_cast<std::size_t>(index)];
        ++x;
    };
    while (y < height) {
        if (reader.Remaining() < 2) {
            image.truncated = true;
            return;
        }
        const int count = reader.U8();
        const int value = reader.U8();
        if (count > 0) {
            // In RLE4 the two nibbles of value alternate: count 5 with value 0x3A writes 3, 10, 3,
            // 10, 3.
            for (int i = 0; i < count && x < width; ++i) put(nibbles ? (i % 2 == 0 ? value >> 4 : value & 15) : value);
        } else if (value == 0) {
            x = 0;
            ++y;
        } else if (value == 1) {
            // An end code before the last row is a regular end, so the picture is not marked
            // truncated.
            return;
        } else if (value == 2) {
            // The move is relative and may leave the picture: put then drops pixels beyond the
            // right edge, and the loop ends once y reaches the height.
            x += reader.U8();
            y += reader.U8();
        } else {
            const std::size_t literalBytes = nibbles ? (static_cast<std::size_t>(value) + 1) / 2 : value;
            // The padding must be taken too, or the next code would be read from the wrong byte: 5
            // pixels take 6 bytes in RLE8, and 3 rounded up to 4 in RLE4.
            const auto literal = reader.Take((literalBytes + 1) / 2 * 2);
            for (int i = 0; i < value; ++i) {
                const std::uint8_t byte = ByteAt(literal, nibbles ? static_cast<std::size_t>(i) / 2 : i);
                put(nibbles ? (i % 2 == 0 ? byte >> 4 : byte & 15) : byte);
            }
            // Tested after drawing, so a literal block cut by the end of the data still shows the
            // pixels it has.
            if (reader.Overrun()) {
                image.truncated = true;
                return;
            }
        }
    }
}

}  // namespace

bool LooksLikeBmp(std::span<const std::uint8_t> bytes)
{
    return bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M';
}

TPcImage DecodeBmp(std::span<const std::uint8_t> bytes)
{
    if (!LooksLikeBmp(bytes)) ThrowPcFormatError(kFormat, "no BM signature");
    TBmpHeader header = ReadHeader(bytes);
    const int bits = header.bitsPerPixel;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        ThrowPcFormatError(kFormat, "unsupported " + std::to_string(bits) + " bits per pixel");
    const bool rle = header.compression == kRle8 || header.compression == kRle4;
    if ((header.compression == kRle8 && bits != 8) || (header.compression == kRle4 && bits != 4) ||
        ((header.compression == kBitFields || header.compression == kAlphaBitFields) && bits != 16 && bits != 32) ||
        header.compression > kAlphaBitFields || header.compression == 4 || header.compression == 5)
        ThrowPcFormatError(kFormat, "unsupported compression " + std::to_string(header.compression) + " at " +
                                        std::to_string(bits) + " bits per pixel");
    // A 40-byte header has its masks directly behind it, at offset 54, where ReadHeader did not
    // read them.
    if (header.compression == kBitFields && header.headerSize == kInfoHeaderSize) {
        TByteReader masks(bytes, kFileHeaderSize + kInfoHeaderSize);
        for (std::uint32_t& mask : header.masks) mask = masks.U32Le();
    }
    ReadMasks(header);
    TPcImage image;
    // The height is held in 64 bits, so even -2147483648 can be negated without overflow.
    const std::int64_t height = header.height < 0 ? -header.height : header.height;
    AllocatePcPicture(image, kFormat, header.width, height, bytes.size(), rle ? TPcCoding::LineCodes : TPcCoding::Raw);
    if (rle)
        DecodeRle(bytes, header, image);
    else
        DecodeUncompressed(bytes, header, image);
    return image;
}

}  // namespace velkar
