/*
 * Lets libtiff read a TIFF straight from memory and turns its RGBA raster into the picture. The
 * callbacks share one TTiffSource, which holds the read position, the first error text and whether
 * a read ever went past the end. DecodeTiff uses that last flag to tell a file cut short, whose
 * decoded part is kept, from one that cannot be decoded, which throws.
 */
#include "formats/pc/TiffReader.h"

#include "core/EVelkarError.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <tiffio.h>
#include <vector>

namespace velkar {
namespace {

constexpr const char* kFormat = "TIFF";

// The file in memory as libtiff's client, and the first error it reported.
struct TTiffSource {
    std::span<const std::uint8_t> bytes;
    toff_t position = 0;
    // Set by the first read that gets less than it asked for, and not reset afterwards.
    bool ranOut = false;
    std::string error;
};

tmsize_t ReadFromSpan(thandle_t handle, void* data, tmsize_t length)
{
    auto* source = static_cast<TTiffSource*>(handle);
    // A seek may have left the position past the end; the unsigned subtraction would then wrap to
    // a huge count, so the rest is taken as 0.
    const toff_t left = source->position < source->bytes.size() ? source->bytes.size() - source->position : 0;
    const auto count = static_cast<tmsize_t>(std::min<toff_t>(left, static_cast<toff_t>(length)));
    // With 100 bytes and position 90, a request for 20 copies 10, returns 10 and sets the flag.
    if (count < length) source->ranOut = true;
    if (count > 0) std::memcpy(data, source->bytes.data() + source->position, static_cast<std::size_t>(count));
    source->position += static_cast<toff_t>(count);
    return count;
}

tmsize_t RefuseWrite(thandle_t, void*, tmsize_t) { return 0; }

toff_t SeekInSpan(thandle_t handle, toff_t offset, int whence)
{
    auto* source = static_cast<TTiffSource*>(handle);
    toff_t base = 0;
    if (whence == SEEK_CUR) base = source->position;
    if (whence == SEEK_END) base = source->bytes.size();
    // The offset is unsigned, so a step backwards arrives as a wrapped value and the addition
    // wraps it back.
    source->position = base + offset;
    return source->position;
}

int CloseNothing(thandle_t) { return 0; }
toff_t SizeOfSpan(thandle_t handle) { return static_cast<TTiffSource*>(handle)->bytes.size(); }
// Returning 0 tells libtiff that there is no mapping, so the data come through ReadFromSpan, where
// running out is noticed.
int MapNothing(thandle_t, void**, toff_t*) { return 0; }
void UnmapNothing(thandle_t, void*, toff_t) {}

int RecordError(TIFF*, void* userData, const char*, const char* format, va_list arguments)
{
    auto* source = static_cast<TTiffSource*>(userData);
    // Later errors are often consequences of the first, so only that one is kept, cut to 511
    // characters. Returning 1 keeps libtiff from passing the message on to its global handler.
    if (source->error.empty()) {
        char text[512];
        std::vsnprintf(text, sizeof text, format, arguments);
        source->error = text;
    }
    return 1;
}

int IgnoreWarning(TIFF*, void*, const char*, const char*, va_list) { return 1; }

struct TTiffCloser {
    void operator()(TIFF* tiff) const { TIFFClose(tiff); }
};

// libtiff's RGBA pixels are 0xAABBGGRR.
TColour32 FromAbgr(std::uint32_t pixel)
{
    return Colour32(static_cast<std::uint8_t>(TIFFGetR(pixel)), static_cast<std::uint8_t>(TIFFGetG(pixel)),
                    static_cast<std::uint8_t>(TIFFGetB(pixel)));
}

}  // namespace

bool LooksLikeTiff(std::span<const std::uint8_t> bytes)
{
    // The number 42 is stored in the file's own byte order, so each order mark goes with one
    // arrangement only.
    return bytes.size() >= 4 && ((bytes[0] == 'I' && bytes[1] == 'I' && bytes[2] == 42 && bytes[3] == 0) ||
                                 (bytes[0] == 'M' && bytes[1] == 'M' && bytes[2] == 0 && bytes[3] == 42));
}

TPcImage DecodeTiff(std::span<const std::uint8_t> bytes)
{
    if (!LooksLikeTiff(bytes)) ThrowPcFormatError(kFormat, "no TIFF signature");
    TTiffSource source;
    source.bytes = bytes;
    // The handlers are set before opening, so that errors met while opening reach source.error
    // too. source is declared ahead of the TIFF handle and so outlives it, as the callbacks need.
    std::unique_ptr<TIFFOpenOptions, decltype(&TIFFOpenOptionsFree)> options(TIFFOpenOptionsAlloc(), TIFFOpenOptionsFree);
    TIFFOpenOptionsSetErrorHandlerExtR(options.get(), RecordError, &source);
    TIFFOpenOptionsSetWarningHandlerExtR(options.get(), IgnoreWarning, &source);
    std::unique_ptr<TIFF, TTiffCloser> tiff(TIFFClientOpenExt("memory", "rm", &source, ReadFromSpan, RefuseWrite, SeekInSpan,
                                                              CloseNothing, SizeOfSpan, MapNothing, UnmapNothing, options.get()));
    if (!tiff) ThrowPcFormatError(kFormat, source.error.empty() ? "cannot open" : source.error);
    // A missing tag leaves its 0 in place.
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    TIFFGetField(tiff.get(), TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tiff.get(), TIFFTAG_IMAGELENGTH, &height);
    TPcImage image;
    AllocatePcPicture(image, kFormat, width, height, bytes.size(), TPcCoding::Unbounded);
    // Prefilled with opaque black for the pixels libtiff does not reach.
    std::vector<std::uint32_t> raster(static_cast<std::size_t>(width) * height, 0xFF000000u);
    // stop = 0: read on past damaged strips, so a truncated file keeps the part that decoded.
    const int read = TIFFReadRGBAImageOriented(tiff.get(), width, height, raster.data(), ORIENTATION_TOPLEFT, 0);
    if (read == 0 && !source.ranOut) ThrowPcFormatError(kFormat, source.error.empty() ? "cannot decode" : source.error);
    image.truncated = read == 0 || source.ranOut;
    TColour32* out = image.picture.Bits();
    // One index serves both sides, which relies on the picture's rows lying top first and without
    // gaps, as in the raster.
    for (std::size_t i = 0; i < raster.size(); ++i) out[i] = FromAbgr(raster[i]);
    return image;
}

}  // namespace velkar
