#include "formats/pc/PsdReader.h"

#include "core/TByteReader.h"
#include "formats/packing/PackBits.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace velkar {
namespace {

constexpr const char* kFormat = "PSD";
constexpr std::size_t kPaletteSize = 768;

enum TColourMode : int { kGrey = 1, kIndexed = 2, kRgb = 3 };
enum TCompression : int { kRaw = 0, kPackBits = 1 };

struct TPsdHeader {
    int channels;
    std::uint32_t height;
    std::uint32_t width;
    int depth;
    int mode;
};

TPsdHeader ReadHeader(TByteReader& reader)
{
    reader.Skip(4);
    const int version = reader.U16Be();
    reader.Skip(6);
    TPsdHeader h{};
    h.channels = reader.U16Be();
    h.height = reader.U32Be();
    h.width = reader.U32Be();
    h.depth = reader.U16Be();
    h.mode = reader.U16Be();
    if (reader.Overrun()) ThrowPcFormatError(kFormat, "header cut short");
    if (version != 1) ThrowPcFormatError(kFormat, "unsupported version " + std::to_string(version));
    return h;
}

// The channels a mode needs, each taken from the composite's channel of the same number.
int ChannelsUsed(const TPsdHeader& h)
{
    const int needed = h.mode == kRgb ? 3 : 1;
    if (h.mode != kGrey && h.mode != kIndexed && h.mode != kRgb)
        ThrowPcFormatError(kFormat, "unsupported colour mode " + std::to_string(h.mode));
    if (h.depth != 8 && h.depth != 16) ThrowPcFormatError(kFormat, "unsupported " + std::to_string(h.depth) + " bits per channel");
    if (h.mode == kIndexed && h.depth != 8) ThrowPcFormatError(kFormat, "indexed picture of " + std::to_string(h.depth) + " bits");
    if (h.channels < needed) ThrowPcFormatError(kFormat, std::to_string(h.channels) + " channels for colour mode " + std::to_string(h.mode));
    return needed;
}

// Writes one decoded row of one channel into the picture.
void PutRow(TPcImage& image, const TPsdHeader& h, const std::array<TColour32, 256>& palette, int channel, int y,
            std::span<const std::uint8_t> row)
{
    const std::size_t step = h.depth / 8;  // 16-bit samples: the high byte comes first
    TColour32* out = image.picture.ScanLine(y);
    for (int x = 0; x < image.picture.Width(); ++x) {
        const std::uint8_t v = row[static_cast<std::size_t>(x) * step];
        if (h.mode == kIndexed) {
            out[x] = palette[v];
        } else if (h.mode == kGrey) {
            out[x] = Colour32(v, v, v);
        } else {
            const int shift = 16 - 8 * channel;  // red, green, blue
            out[x] = (out[x] & ~(TColour32{0xFF} << shift)) | (TColour32{v} << shift);
        }
    }
}

// bytes[begin, end) cut to what the file holds.
std::span<const std::uint8_t> ClampedSlice(std::span<const std::uint8_t> bytes, std::size_t begin, std::size_t end)
{
    begin = std::min(begin, bytes.size());
    end = std::clamp(end, begin, bytes.size());
    return bytes.subspan(begin, end - begin);
}

}  // namespace

bool LooksLikePsd(std::span<const std::uint8_t> bytes)
{
    return bytes.size() >= 4 && std::memcmp(bytes.data(), "8BPS", 4) == 0;
}

TPcImage DecodePsd(std::span<const std::uint8_t> bytes)
{
    if (!LooksLikePsd(bytes)) ThrowPcFormatError(kFormat, "no 8BPS signature");
    TByteReader reader(bytes);
    const TPsdHeader header = ReadHeader(reader);
    const int used = ChannelsUsed(header);
    TPcImage image;
    AllocatePcPicture(image, kFormat, header.width, header.height, bytes.size(), TPcCoding::RunLength);

    std::array<TColour32, 256> palette;
    palette.fill(kOpaqueBlack);
    const std::uint32_t modeDataLength = reader.U32Be();
    const auto modeData = reader.Take(modeDataLength);
    if (header.mode == kIndexed && modeData.size() >= kPaletteSize)
        for (std::size_t i = 0; i < palette.size(); ++i) palette[i] = Colour32(modeData[i], modeData[256 + i], modeData[512 + i]);
    reader.Skip(reader.U32Be());  // image resources
    reader.Skip(reader.U32Be());  // layers and masks
    const int compression = reader.U16Be();
    if (reader.Overrun()) ThrowPcFormatError(kFormat, "no composite picture: the sections run past the end of the file");
    if (compression != kRaw && compression != kPackBits)
        ThrowPcFormatError(kFormat, "unsupported compression " + std::to_string(compression));

    const std::size_t rowSize = static_cast<std::size_t>(header.width) * (header.depth / 8);
    const std::size_t rows = static_cast<std::size_t>(header.height);
    // PackBits: the byte count of every row of every channel, then the rows, each packed alone.
    std::vector<std::size_t> rowStart;
    if (compression == kPackBits) {
        const std::size_t count = rows * static_cast<std::size_t>(header.channels);
        TByteReader counts(reader.Take(2 * count));
        rowStart.push_back(reader.Position());
        for (std::size_t i = 0; i < count; ++i) rowStart.push_back(rowStart.back() + counts.U16Be());
        if (counts.Overrun()) image.truncated = true;
    }
    std::vector<std::uint8_t> row(rowSize);
    for (int channel = 0; channel < used && !image.truncated; ++channel)
        for (int y = 0; y < image.picture.Height(); ++y) {
            bool complete = true;
            if (compression == kRaw) {
                const auto raw = reader.Take(rowSize);
                std::copy(raw.begin(), raw.end(), row.begin());
                complete = raw.size() == rowSize;
            } else {
                const std::size_t index = static_cast<std::size_t>(channel) * rows + static_cast<std::size_t>(y);
                TByteReader packed(ClampedSlice(bytes, rowStart[index], rowStart[index + 1]));
                complete = UnpackBits(packed, row);
            }
            if (!complete) {
                image.truncated = true;
                return image;
            }
            PutRow(image, header, palette, channel, y, row);
        }
    return image;
}

}  // namespace velkar
