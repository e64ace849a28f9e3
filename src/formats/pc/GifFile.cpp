/*
 * Reads the first picture of a GIF and writes pictures as single-image GIFs, with giflib working
 * on memory through two callbacks. DecodeGif sizes the picture to the logical screen, walks the
 * records and lets ReadFirstImage paint the first frame onto it. Data that ends after the screen
 * descriptor gives back what was painted, while other giflib errors are thrown; TGifSource.ranOut,
 * set by the read callback, tells the two apart. EncodeGif turns the picture into palette and
 * indices before it opens giflib, then WriteGif writes them row by row.
 */
#include "formats/pc/GifFile.h"

#include "core/EVelkarError.h"
#include "imaging/PaletteDither.h"
#include "imaging/PaletteReduction.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <gif_lib.h>
#include <memory>
#include <string>

namespace velkar {
namespace {

constexpr int kGraphicControlExtension = 0xF9;
constexpr int kMaxGifColours = 256;

struct TGifSource {
    std::span<const std::uint8_t> bytes;
    std::size_t position = 0;
    bool ranOut = false;
};

// Hands over what is left when giflib asks for more: with 10 bytes left and 255 asked, 10 are
// copied, ranOut is set and 10 is returned, a short count that giflib takes as a read error.
// position never passes the end, so the subtraction cannot wrap.
int ReadFromSpan(GifFileType* gif, GifByteType* data, int length)
{
    auto* source = static_cast<TGifSource*>(gif->UserData);
    const std::size_t available = std::min<std::size_t>(static_cast<std::size_t>(length), source->bytes.size() - source->position);
    if (available < static_cast<std::size_t>(length)) source->ranOut = true;
    std::memcpy(data, source->bytes.data() + source->position, available);
    source->position += available;
    return static_cast<int>(available);
}

[[noreturn]] void ThrowGifError(int code)
{
    const char* text = GifErrorString(code);
    throw EVelkarError(std::string("GIF: ") + (text != nullptr ? text : "unknown error"));
}

struct TGifCloser {
    void operator()(GifFileType* gif) const
    {
        int ignored = 0;
        DGifCloseFile(gif, &ignored);
    }
};

// Reads one extension; a graphic control extension sets the transparent index (-1: none). False
// when giflib failed.
bool ReadExtension(GifFileType* gif, int& transparent)
{
    int code = 0;
    GifByteType* block = nullptr;
    if (DGifGetExtension(gif, &code, &block) == GIF_ERROR) return false;
    // block[0] is the sub-block's length, so its data starts at block[1]: the flags, whose bit 0
    // says that a transparent index is present, two delay bytes, then that index at block[4].
    if (code == kGraphicControlExtension && block != nullptr && block[0] >= 4) transparent = (block[1] & 1) ? block[4] : -1;
    // The rest of the chain has to be read even though it is ignored, or the next record would be
    // looked for in the middle of the extension.
    while (block != nullptr)
        if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) return false;
    return true;
}

// Gives the picture row of each line in file order. Interlaced lines come in four passes: for a
// height of 10 they are rows 0, 8, then 4, then 2, 6, then 1, 3, 5, 7, 9.
std::vector<int> RowOrder(int height, bool interlaced)
{
    std::vector<int> rows;
    rows.reserve(static_cast<std::size_t>(height));
    if (!interlaced) {
        for (int y = 0; y < height; ++y) rows.push_back(y);
        return rows;
    }
    constexpr std::array<int, 4> kStart{0, 4, 2, 1};
    constexpr std::array<int, 4> kStep{8, 8, 4, 2};
    for (std::size_t pass = 0; pass < kStart.size(); ++pass)
        for (int y = kStart[pass]; y < height; y += kStep[pass]) rows.push_back(y);
    return rows;
}

void ReadFirstImage(GifFileType* gif, const TGifSource& source, int transparent, TPcImage& image)
{
    if (DGifGetImageDesc(gif) == GIF_ERROR) {
        if (!source.ranOut) ThrowGifError(gif->Error);
        image.truncated = true;
        return;
    }
    const GifImageDesc& desc = gif->Image;
    // The frame has its own size, apart from the screen's, so it is checked before line and the
    // row order are allocated from it.
    CheckPcPictureSize("GIF", desc.Width, desc.Height);
    const ColorMapObject* map = desc.ColorMap != nullptr ? desc.ColorMap : gif->SColorMap;
    if (map == nullptr) ThrowPcFormatError("GIF", "no colour table");
    std::array<TColour32, kMaxGifColours> palette;
    // Indices past the end of a short colour table come out black; with 256 entries a one-byte
    // index always has an entry.
    palette.fill(kOpaqueBlack);
    for (int i = 0; i < std::min(map->ColorCount, kMaxGifColours); ++i)
        palette[static_cast<std::size_t>(i)] = Colour32(map->Colors[i].Red, map->Colors[i].Green, map->Colors[i].Blue);
    std::vector<GifPixelType> line(static_cast<std::size_t>(desc.Width));
    for (const int row : RowOrder(desc.Height, desc.Interlace)) {
        if (DGifGetLine(gif, line.data(), desc.Width) == GIF_ERROR) {
            if (source.ranOut) {
                image.truncated = true;
                return;
            }
            ThrowGifError(gif->Error);
        }
        const int y = desc.Top + row;
        // Skipped rather than ended: in an interlaced frame a row below the screen can be followed
        // by one inside it, as row 6 is by row 1 in a frame of 8.
        if (y >= image.picture.Height()) continue;
        TColour32* out = image.picture.ScanLine(y);
        // transparent is -1 without a transparent index, which no pixel value equals.
        for (int x = 0; x < desc.Width && desc.Left + x < image.picture.Width(); ++x)
            if (line[static_cast<std::size_t>(x)] != transparent) out[desc.Left + x] = palette[line[static_cast<std::size_t>(x)]];
    }
}

struct TGifSink {
    std::vector<std::uint8_t>* out;
};

int WriteToVector(GifFileType* gif, const GifByteType* data, int length)
{
    auto* sink = static_cast<TGifSink*>(gif->UserData);
    sink->out->insert(sink->out->end(), data, data + length);
    return length;
}

struct TIndexedPicture {
    std::vector<TColour32> palette;
    std::vector<std::uint8_t> indices;
};

TIndexedPicture ToIndexed(const TBitmap32& picture)
{
    const std::size_t count = static_cast<std::size_t>(picture.Width()) * picture.Height();
    const std::span<const TColour32> pixels(picture.Bits(), count);
    TIndexedPicture indexed;
    indexed.palette = ExactPalette(pixels, kMaxGifColours);
    // An empty palette stands for too many colours, since EncodeGif has already turned empty
    // pictures away.
    if (indexed.palette.empty()) {
        indexed.palette = MedianCutPalette(pixels, kMaxGifColours);
        indexed.indices = DitherToPaletteIndices(picture, indexed.palette);
    } else {
        indexed.indices = MapToExactPalette(pixels, indexed.palette);
    }
    return indexed;
}

bool WriteGif(GifFileType* gif, const TBitmap32& picture, const TIndexedPicture& indexed)
{
    // A GIF colour table holds a power of two of entries: 5 colours take 3 bits and 8 entries, the
    // last three black. A single colour gives 0 bits, raised to 1.
    const int bits = std::max(1, GifBitSize(static_cast<int>(indexed.palette.size())));
    std::vector<GifColorType> colours(std::size_t{1} << bits, GifColorType{0, 0, 0});
    for (std::size_t i = 0; i < indexed.palette.size(); ++i)
        colours[i] = GifColorType{RedOf(indexed.palette[i]), GreenOf(indexed.palette[i]), BlueOf(indexed.palette[i])};
    ColorMapObject* map = GifMakeMapObject(static_cast<int>(colours.size()), colours.data());
    if (map == nullptr) return false;
    const bool screen = EGifPutScreenDesc(gif, picture.Width(), picture.Height(), bits, 0, map) != GIF_ERROR;
    // giflib keeps its own copy of the map, so this one is freed whether or not the call
    // succeeded.
    GifFreeMapObject(map);
    if (!screen || EGifPutImageDesc(gif, 0, 0, picture.Width(), picture.Height(), false, nullptr) == GIF_ERROR)
        return false;
    for (int y = 0; y < picture.Height(); ++y) {
        auto* row = const_cast<GifPixelType*>(indexed.indices.data() + static_cast<std::size_t>(y) * picture.Width());
        if (EGifPutLine(gif, row, picture.Width()) == GIF_ERROR) return false;
    }
    return true;
}

}  // namespace

bool LooksLikeGif(std::span<const std::uint8_t> bytes)
{
    return bytes.size() >= 6 && (std::memcmp(bytes.data(), "GIF87a", 6) == 0 || std::memcmp(bytes.data(), "GIF89a", 6) == 0);
}

TPcImage DecodeGif(std::span<const std::uint8_t> bytes)
{
    if (!LooksLikeGif(bytes)) ThrowPcFormatError("GIF", "no GIF signature");
    TGifSource source;
    source.bytes = bytes;
    int error = 0;
    std::unique_ptr<GifFileType, TGifCloser> gif(DGifOpen(&source, ReadFromSpan, &error));
    if (!gif) ThrowGifError(error);
    TPcImage image;
    AllocatePcPicture(image, "GIF", gif->SWidth, gif->SHeight, bytes.size(), TPcCoding::Lzw);
    int transparent = -1;
    for (;;) {
        GifRecordType record = UNDEFINED_RECORD_TYPE;
        const bool read = DGifGetRecordType(gif.get(), &record) != GIF_ERROR &&
                          (record != EXTENSION_RECORD_TYPE || ReadExtension(gif.get(), transparent));
        if (!read) {
            if (!source.ranOut) ThrowGifError(gif->Error);
            image.truncated = true;
            return image;
        }
        if (record == IMAGE_DESC_RECORD_TYPE) {
            ReadFirstImage(gif.get(), source, transparent, image);
            return image;
        }
        if (record == TERMINATE_RECORD_TYPE) ThrowPcFormatError("GIF", "no picture in the file");
    }
}

std::vector<std::uint8_t> EncodeGif(const TBitmap32& picture)
{
    if (picture.Empty()) throw EVelkarError("GIF: empty picture");
    const TIndexedPicture indexed = ToIndexed(picture);
    std::vector<std::uint8_t> out;
    TGifSink sink{&out};
    int error = 0;
    GifFileType* gif = EGifOpen(&sink, WriteToVector, &error);
    if (gif == nullptr) ThrowGifError(error);
    const bool written = WriteGif(gif, picture, indexed);
    // Taken before EGifCloseFile, which frees gif. The close stands first in the condition below
    // so that it runs even after a failed write, whose error is then the one reported.
    const int writeError = gif->Error;
    int closeError = 0;
    if (EGifCloseFile(gif, &closeError) == GIF_ERROR || !written) ThrowGifError(written ? closeError : writeError);
    return out;
}

}  // namespace velkar
