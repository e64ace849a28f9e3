/*
 * Decodes PCX pictures made of packed indices, of one-bit planes or of 8-bit colour planes.
 * DecodePcx reads the header, refuses layouts it does not know, has the palette built and then
 * takes one scan line after another from TPcxUnpacker, which keeps its place in the data between
 * calls. A scan line carries its planes one after the other, each bytesPerLine long. When the
 * unpacker runs out of data, the remaining rows stay black.
 */
#include "formats/pc/PcxReader.h"

#include "core/TByteReader.h"

#include <array>
#include <vector>

namespace velkar {
namespace {

constexpr const char* kFormat = "PCX";
constexpr std::size_t kHeaderSize = 128;
constexpr std::uint8_t kManufacturer = 0x0A;
constexpr std::size_t kEgaPaletteOffset = 16;
constexpr std::size_t kVgaPaletteSize = 768;
constexpr std::uint8_t kVgaPaletteMarker = 0x0C;
constexpr std::uint8_t kRunMarker = 0xC0;

struct TPcxHeader {
    int version;
    int encoding;
    int bitsPerPixel;
    std::int64_t width;
    std::int64_t height;
    int planes;
    std::size_t bytesPerLine;
};

TPcxHeader ReadHeader(std::span<const std::uint8_t> bytes)
{
    // Starts at 1, behind the signature byte that DecodePcx has checked.
    TByteReader reader(bytes, 1);
    TPcxHeader h{};
    h.version = reader.U8();
    h.encoding = reader.U8();
    h.bitsPerPixel = reader.U8();
    const int xMin = reader.U16Le();
    const int yMin = reader.U16Le();
    const int xMax = reader.U16Le();
    const int yMax = reader.U16Le();
    // Both corners belong to the picture: 0 to 319 is 320 wide. Swapped corners give a size of
    // zero or less, which AllocatePcPicture refuses.
    h.width = std::int64_t{xMax} - xMin + 1;
    h.height = std::int64_t{yMax} - yMin + 1;
    reader.Seek(65);
    h.planes = reader.U8();
    h.bytesPerLine = reader.U16Le();
    // ReadPalette takes the 16-colour table from the header without checking the length again.
    if (bytes.size() < kHeaderSize) ThrowPcFormatError(kFormat, "header cut short");
    return h;
}

std::array<TColour32, 256> ReadPalette(std::span<const std::uint8_t> bytes, const TPcxHeader& header)
{
    std::array<TColour32, 256> palette;
    palette.fill(kOpaqueBlack);
    if (header.bitsPerPixel == 1 && header.planes == 1) {
        palette[1] = 0xFFFFFFFFu;
    } else if (header.bitsPerPixel == 8) {
        const bool marked = bytes.size() >= kHeaderSize + kVgaPaletteSize + 1 &&
                            bytes[bytes.size() - kVgaPaletteSize - 1] == kVgaPaletteMarker;
        // Without the marker the file has no palette: show the values as grey.
        for (std::size_t i = 0; i < palette.size(); ++i) {
            // May wrap for a file under 768 bytes, but is used as an index only when marked, which
            // requires at least 897 bytes.
            const std::size_t at = bytes.size() - kVgaPaletteSize + 3 * i;
            palette[i] = marked ? Colour32(bytes[at], bytes[at + 1], bytes[at + 2])
                                : Colour32(static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i));
        }
    } else {
        for (std::size_t i = 0; i < 16; ++i) {
            const std::size_t at = kEgaPaletteOffset + 3 * i;
            palette[i] = Colour32(bytes[at], bytes[at + 1], bytes[at + 2]);
        }
    }
    return palette;
}

// Unpacks plane lines; a run may go on into the next line, as some writers let it.
class TPcxUnpacker {
public:
    TPcxUnpacker(std::span<const std::uint8_t> bytes, bool packed) : m_reader(bytes, kHeaderSize), m_packed(packed) {}
    // Fills line, or returns false when the data ends first. What is left of a run stays in
    // m_runLeft: 12 equal bytes on lines of 10 leave two for the next call.
    bool Line(std::vector<std::uint8_t>& line)
    {
        for (std::uint8_t& out : line) {
            // An empty run (0xC0) carries nothing: read on.
            while (m_runLeft == 0) {
                if (m_reader.AtEnd()) return false;
                const std::uint8_t byte = m_reader.U8();
                // The low six bits are the count: C5 11 stands for five times 11. A single byte of
                // C0 or more therefore has to be stored as a run of one; in unpacked data it
                // stands for itself.
                if (m_packed && byte >= kRunMarker) {
                    m_runLeft = byte & 0x3F;
                    if (m_reader.AtEnd()) return false;
                    m_runValue = m_reader.U8();
                } else {
                    m_runLeft = 1;
                    m_runValue = byte;
                }
            }
            out = m_runValue;
            --m_runLeft;
        }
        return true;
    }

private:
    TByteReader m_reader;
    bool m_packed;
    int m_runLeft = 0;
    std::uint8_t m_runValue = 0;
};

}  // namespace

bool LooksLikePcx(std::span<const std::uint8_t> bytes)
{
    // Stricter than DecodePcx, which goes by the first byte and then judges the header's fields.
    return bytes.size() >= kHeaderSize && bytes[0] == kManufacturer && bytes[1] <= 5 && bytes[2] <= 1;
}

TPcImage DecodePcx(std::span<const std::uint8_t> bytes)
{
    if (bytes.empty() || bytes[0] != kManufacturer) ThrowPcFormatError(kFormat, "no ZSoft signature");
    const TPcxHeader header = ReadHeader(bytes);
    const int bits = header.bitsPerPixel;
    const int planes = header.planes;
    // One plane of packed pixels, or 2 to 4 planes of one bit each, whose index of at most 15
    // stays within the 16 colours of the header's table.
    const bool indexed = (planes == 1 && (bits == 1 || bits == 2 || bits == 4 || bits == 8)) || (bits == 1 && planes >= 2 && planes <= 4);
    const bool trueColour = bits == 8 && (planes == 3 || planes == 4);
    if (!indexed && !trueColour)
        ThrowPcFormatError(kFormat, "unsupported " + std::to_string(bits) + " bits x " + std::to_string(planes) + " planes");
    if (header.encoding > 1) ThrowPcFormatError(kFormat, "unknown encoding " + std::to_string(header.encoding));
    TPcImage image;
    AllocatePcPicture(image, kFormat, header.width, header.height, bytes.size(),
                      header.encoding == 1 ? TPcCoding::RunLength : TPcCoding::Raw);
    // Bytes of one plane's line, rounded up: 321 one-bit pixels need 41. With a smaller
    // bytesPerLine the pixel loop would read into the next plane or past the end of line.
    const std::size_t needed = (static_cast<std::size_t>(header.width) * bits + 7) / 8;
    if (header.bytesPerLine < needed)
        ThrowPcFormatError(kFormat, std::to_string(header.bytesPerLine) + " bytes per line, " + std::to_string(needed) + " needed");

    const auto palette = ReadPalette(bytes, header);
    TPcxUnpacker unpacker(bytes, header.encoding == 1);
    std::vector<std::uint8_t> line(header.bytesPerLine * static_cast<std::size_t>(planes));
    for (int y = 0; y < image.picture.Height(); ++y) {
        if (!unpacker.Line(line)) {
            image.truncated = true;
            break;
        }
        TColour32* out = image.picture.ScanLine(y);
        for (int x = 0; x < image.picture.Width(); ++x) {
            const auto column = static_cast<std::size_t>(x);
            if (trueColour) {
                // The planes hold red, green and blue in turn; a fourth one is passed over.
                out[x] = Colour32(line[column], line[header.bytesPerLine + column], line[2 * header.bytesPerLine + column]);
                continue;
            }
            int index = 0;
            if (planes == 1) {
                const std::size_t bit = column * static_cast<std::size_t>(bits);
                // The leftmost pixel is in the highest bits: at 2 bits, column 5 starts at bit 10,
                // so byte 1 is shifted right by 8 - 2 - 2 = 4 and masked with 3.
                index = (line[bit / 8] >> (8 - bits - bit % 8)) & ((1 << bits) - 1);
            } else {
                // Plane 0 gives the lowest bit of the index: column 10 is bit 5 of byte 1 in each
                // plane, and if it is set in planes 0 and 2 only, the index is 5.
                for (int plane = 0; plane < planes; ++plane)
                    index |= ((line[plane * header.bytesPerLine + column / 8] >> (7 - column % 8)) & 1) << plane;
            }
            out[x] = palette[static_cast<std::size_t>(index)];
        }
    }
    return image;
}

}  // namespace velkar
