#include "formats/pc/PspReader.h"

#include "core/TByteReader.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <vector>
#include <zlib.h>

namespace velkar {
namespace {

constexpr const char* kFormat = "PSP";
constexpr std::size_t kSignatureSize = 32;
constexpr char kSignature[] = "Paint Shop Pro Image File\n\x1a";
constexpr std::size_t kFileHeaderSize = kSignatureSize + 4;
constexpr std::uint8_t kRleRunFlag = 128;

enum TBlockId : int { kImageBlock = 0, kColourBlock = 2, kLayerStartBlock = 3, kLayerBlock = 4, kChannelBlock = 5 };
enum TCompression : int { kNone = 0, kRle = 1, kLz77 = 2 };
enum TBitmapType : int { kImageBitmap = 0, kTransparencyMask = 1 };
enum TLayerType : int { kRasterLayer = 1 };

struct TBlock {
    int id;
    std::span<const std::uint8_t> data;
};

struct TImageAttributes {
    std::int64_t width = 0;
    std::int64_t height = 0;
    int compression = kNone;
    int bitDepth = 24;
    bool greyscale = false;
};

struct TRectangle {
    std::int64_t left, top, right, bottom;
    std::int64_t Width() const { return right - left; }
    std::int64_t Height() const { return bottom - top; }
};

// The next block header and its data (cut to what the file holds); nullopt at the end or when no
// block header follows.
std::optional<TBlock> NextBlock(TByteReader& reader, int major, bool& cutShort)
{
    if (reader.Remaining() < 10) return std::nullopt;
    const auto magic = reader.Take(4);
    if (std::memcmp(magic.data(), "~BK\0", 4) != 0) return std::nullopt;
    const int id = reader.U16Le();
    if (major < 4) reader.Skip(4);  // the first chunk's length
    const std::uint32_t length = reader.U32Le();
    const auto data = reader.Take(length);
    if (data.size() < length) cutShort = true;
    return TBlock{id, data};
}

// Version 4 on: a chunk starts with its own size, which covers the size field; the reader is moved
// past the chunk, and the chunk's fields are read from the returned reader.
TByteReader ChunkReader(TByteReader& reader, int major)
{
    if (major < 4) return reader;
    const std::uint32_t size = reader.U32Le();
    return TByteReader(reader.Take(size >= 4 ? size - 4 : 0));
}

TImageAttributes ReadAttributes(std::span<const std::uint8_t> data, int major)
{
    TByteReader block(data);
    TByteReader chunk = ChunkReader(block, major);
    TImageAttributes a;
    a.width = static_cast<std::int32_t>(chunk.U32Le());
    a.height = static_cast<std::int32_t>(chunk.U32Le());
    chunk.Skip(8 + 1);  // resolution (a double) and its unit
    a.compression = chunk.U16Le();
    a.bitDepth = chunk.U16Le();
    chunk.Skip(2 + 4);  // planes, colour count
    a.greyscale = chunk.U8() != 0;
    if (chunk.Overrun()) ThrowPcFormatError(kFormat, "image attributes cut short");
    if (a.compression != kNone && a.compression != kRle && a.compression != kLz77)
        ThrowPcFormatError(kFormat, "unsupported compression " + std::to_string(a.compression));
    if (a.bitDepth != 1 && a.bitDepth != 4 && a.bitDepth != 8 && a.bitDepth != 24)
        ThrowPcFormatError(kFormat, "unsupported bit depth " + std::to_string(a.bitDepth));
    return a;
}

std::array<TColour32, 256> ReadPalette(std::span<const std::uint8_t> data, int major)
{
    std::array<TColour32, 256> palette;
    palette.fill(kOpaqueBlack);
    TByteReader block(data);
    TByteReader chunk = ChunkReader(block, major);
    const std::uint32_t count = chunk.U32Le();
    // The entries follow the chunk in version 4 on, inside it before.
    TByteReader& entries = major < 4 ? chunk : block;
    for (std::uint32_t i = 0; i < std::min<std::uint32_t>(count, 256) && entries.Remaining() >= 4; ++i) {
        const auto entry = entries.Take(4);
        palette[i] = Colour32(entry[2], entry[1], entry[0]);
    }
    return palette;
}

// Unpacks a channel into out (sized to the plain length); false when the data ended first.
bool UnpackChannel(std::span<const std::uint8_t> packed, int compression, std::span<std::uint8_t> out)
{
    if (compression == kNone) {
        std::copy_n(packed.begin(), std::min(packed.size(), out.size()), out.begin());
        return packed.size() >= out.size();
    }
    if (compression == kLz77) {
        uLongf produced = static_cast<uLongf>(out.size());
        uLong consumed = static_cast<uLong>(packed.size());
        const int status = uncompress2(out.data(), &produced, packed.data(), &consumed);
        return status == Z_OK && produced == out.size();
    }
    TByteReader reader(packed);
    std::size_t filled = 0;
    while (filled < out.size()) {
        if (reader.AtEnd()) return false;
        const std::uint8_t count = reader.U8();
        if (count > kRleRunFlag) {
            const std::size_t run = std::min<std::size_t>(count - kRleRunFlag, out.size() - filled);
            std::fill_n(out.begin() + static_cast<std::ptrdiff_t>(filled), run, reader.U8());
            filled += run;
        } else {
            const auto literal = reader.Take(std::min<std::size_t>(count, out.size() - filled));
            std::copy(literal.begin(), literal.end(), out.begin() + static_cast<std::ptrdiff_t>(filled));
            filled += literal.size();
        }
        if (reader.Overrun()) return false;
    }
    return true;
}

// One layer's pixels as read: colour (or index) planes and the transparency mask.
struct TLayer {
    TRectangle rect{};
    int opacity = 255;
    bool visible = true;
    bool raster = true;
    // By channel type: index or grey, red, green, blue; each with its own row stride.
    std::array<std::vector<std::uint8_t>, 4> planes;
    std::array<std::size_t, 4> strides{};
    std::vector<std::uint8_t> mask;
    std::size_t maskStride = 0;
    bool HasPixels() const
    {
        return std::any_of(planes.begin(), planes.end(), [](const auto& plane) { return !plane.empty(); });
    }
};

class TPspDecoder {
public:
    TPspDecoder(std::span<const std::uint8_t> bytes, int major) : m_bytes(bytes), m_major(major) {}

    TPcImage Decode()
    {
        TByteReader reader(m_bytes, kFileHeaderSize);
        bool haveAttributes = false;
        while (auto block = NextBlock(reader, m_major, m_cutShort)) {
            if (block->id == kImageBlock) {
                m_attributes = ReadAttributes(block->data, m_major);
                AllocatePcPicture(m_image, kFormat, m_attributes.width, m_attributes.height, m_bytes.size(),
                                  m_attributes.compression == kLz77 ? TPcCoding::Deflate : TPcCoding::RunLength);
                haveAttributes = true;
            } else if (block->id == kColourBlock) {
                m_palette = ReadPalette(block->data, m_major);
            } else if (block->id == kLayerStartBlock && haveAttributes) {
                ReadLayers(block->data);
            }
        }
        if (!haveAttributes) ThrowPcFormatError(kFormat, "no image attributes block");
        m_image.truncated = m_image.truncated || m_cutShort;
        return std::move(m_image);
    }

private:
    void ReadLayers(std::span<const std::uint8_t> bank)
    {
        TByteReader reader(bank);
        while (auto block = NextBlock(reader, m_major, m_cutShort))
            if (block->id == kLayerBlock) MergeLayer(ReadLayer(block->data));
    }

    TLayer ReadLayer(std::span<const std::uint8_t> data)
    {
        TByteReader block(data);
        TLayer layer;
        {
            TByteReader info = ChunkReader(block, m_major);
            if (m_major < 4) {
                info.Skip(256);  // the name
            } else {
                info.Skip(info.U16Le());
            }
            const int type = info.U8();
            layer.raster = m_major < 4 || type == kRasterLayer;
            layer.rect = ReadRectangle(info);
            ReadRectangle(info);  // saved rectangle
            layer.opacity = info.U8();
            info.Skip(1);  // blend mode
            layer.visible = (info.U8() & 1) != 0;
            if (info.Overrun()) ThrowPcFormatError(kFormat, "layer information cut short");
            // Version 3 keeps the bitmap and channel counts in this same chunk; they are not needed:
            // the channel blocks follow.
            if (m_major < 4) {
                info.Skip(2 + 32 + 3 + 2 + 40 + 4);
                block = info;
            }
        }
        if (m_major >= 4) ChunkReader(block, m_major);  // bitmap and channel counts
        CheckPcPictureSize(kFormat, std::max<std::int64_t>(layer.rect.Width(), 1), std::max<std::int64_t>(layer.rect.Height(), 1));
        if (layer.rect.Width() <= 0 || layer.rect.Height() <= 0) return layer;
        while (auto channel = NextBlock(block, m_major, m_cutShort))
            if (channel->id == kChannelBlock) ReadChannel(channel->data, layer);
        return layer;
    }

    static TRectangle ReadRectangle(TByteReader& reader)
    {
        TRectangle r{};
        r.left = static_cast<std::int32_t>(reader.U32Le());
        r.top = static_cast<std::int32_t>(reader.U32Le());
        r.right = static_cast<std::int32_t>(reader.U32Le());
        r.bottom = static_cast<std::int32_t>(reader.U32Le());
        return r;
    }

    void ReadChannel(std::span<const std::uint8_t> data, TLayer& layer)
    {
        TByteReader block(data);
        TByteReader info = ChunkReader(block, m_major);
        const std::uint32_t packedLength = info.U32Le();
        const std::uint32_t plainLength = info.U32Le();
        const int bitmapType = info.U16Le();
        const int channelType = info.U16Le();
        if (m_major < 4) block = info;
        if (info.Overrun() || channelType > 3) return;
        const auto height = static_cast<std::size_t>(layer.rect.Height());
        const int bits = bitmapType == kTransparencyMask || m_attributes.bitDepth == 24 ? 8 : m_attributes.bitDepth;
        const std::size_t needed = (static_cast<std::size_t>(layer.rect.Width()) * bits + 7) / 8;
        // Rows may be padded (to 4 bytes in paletted pictures): the plain length tells the stride.
        const std::size_t stride = plainLength / height >= needed && plainLength / height <= needed + 3 ? plainLength / height : needed;
        std::vector<std::uint8_t> plane(stride * height, 0);
        if (!UnpackChannel(block.Take(packedLength), m_attributes.compression, plane)) m_image.truncated = true;
        if (bitmapType == kTransparencyMask) {
            layer.mask = std::move(plane);
            layer.maskStride = stride;
        } else if (bitmapType == kImageBitmap) {
            layer.planes[static_cast<std::size_t>(channelType)] = std::move(plane);
            layer.strides[static_cast<std::size_t>(channelType)] = stride;
        }
    }

    TColour32 LayerColour(const TLayer& layer, std::size_t row, std::size_t column) const
    {
        if (m_attributes.bitDepth == 24) {
            auto sample = [&](std::size_t type) {
                return layer.planes[type].empty() ? std::uint8_t{0} : layer.planes[type][row * layer.strides[type] + column];
            };
            return Colour32(sample(1), sample(2), sample(3));
        }
        if (layer.planes[0].empty()) return kOpaqueBlack;
        const int bits = m_attributes.bitDepth;
        const std::size_t bit = column * static_cast<std::size_t>(bits);
        const int value = (layer.planes[0][row * layer.strides[0] + bit / 8] >> (8 - bits - bit % 8)) & ((1 << bits) - 1);
        if (m_attributes.greyscale) return Colour32(static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value));
        return m_palette[static_cast<std::size_t>(value)];
    }

    void MergeLayer(const TLayer& layer)
    {
        if (!layer.raster || !layer.visible || !layer.HasPixels()) return;
        for (std::int64_t y = std::max<std::int64_t>(layer.rect.top, 0); y < std::min<std::int64_t>(layer.rect.bottom, m_image.picture.Height()); ++y) {
            const auto row = static_cast<std::size_t>(y - layer.rect.top);
            TColour32* out = m_image.picture.ScanLine(static_cast<int>(y));
            for (std::int64_t x = std::max<std::int64_t>(layer.rect.left, 0); x < std::min<std::int64_t>(layer.rect.right, m_image.picture.Width()); ++x) {
                const auto column = static_cast<std::size_t>(x - layer.rect.left);
                const int coverage = layer.mask.empty() ? 255 : layer.mask[row * layer.maskStride + column];
                const int alpha = coverage * layer.opacity / 255;
                out[x] = BlendColour(LayerColour(layer, row, column), out[x], static_cast<std::uint8_t>(alpha));
            }
        }
    }

    std::span<const std::uint8_t> m_bytes;
    int m_major;
    bool m_cutShort = false;
    TImageAttributes m_attributes;
    std::array<TColour32, 256> m_palette{};
    TPcImage m_image;
};

}  // namespace

bool LooksLikePsp(std::span<const std::uint8_t> bytes)
{
    return bytes.size() >= kSignatureSize && std::memcmp(bytes.data(), kSignature, sizeof kSignature - 1) == 0;
}

TPcImage DecodePsp(std::span<const std::uint8_t> bytes)
{
    if (!LooksLikePsp(bytes)) ThrowPcFormatError(kFormat, "no Paint Shop Pro signature");
    if (bytes.size() < kFileHeaderSize) ThrowPcFormatError(kFormat, "header cut short");
    const int major = bytes[kSignatureSize] | (bytes[kSignatureSize + 1] << 8);
    if (major < 3) ThrowPcFormatError(kFormat, "unsupported file version " + std::to_string(major));
    return TPspDecoder(bytes, major).Decode();
}

}  // namespace velkar
