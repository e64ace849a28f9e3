#include "formats/pc/PngFile.h"

#include "core/EVelkarError.h"

#include <bit>
#include <csetjmp>
#include <cstring>
#include <png.h>
#include <string>

namespace velkar {
namespace {

void AppendToVector(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void FlushNothing(png_structp) {}

void IgnorePngWarning(png_structp, png_const_charp) {}

constexpr std::size_t kSignatureSize = 8;

// Where libpng reads from, and why it stopped.
struct TPngSource {
    std::span<const std::uint8_t> bytes;
    std::size_t position = 0;
    bool ranOut = false;
    std::string error;
};

void ReadFromSpan(png_structp png, png_bytep data, png_size_t length)
{
    auto* source = static_cast<TPngSource*>(png_get_io_ptr(png));
    if (source->bytes.size() - source->position < length) {
        source->ranOut = true;
        png_error(png, "file ends early");
    }
    std::memcpy(data, source->bytes.data() + source->position, length);
    source->position += length;
}

void RecordPngError(png_structp png, png_const_charp message)
{
    auto* source = static_cast<TPngSource*>(png_get_io_ptr(png));
    if (source != nullptr && source->error.empty()) source->error = message;
    png_longjmp(png, 1);
}

// Reads the header, sets the transformations to 8-bit BGRA (our 0xAARRGGBB in memory) and checks
// the size; false when libpng failed.
bool ReadPngHeader(png_structp png, png_infop info, TPcImage& image, int& passes)
{
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_info(png, info);
    AllocatePcPicture(image, "PNG", png_get_image_width(png, info), png_get_image_height(png, info),
                      static_cast<const TPngSource*>(png_get_io_ptr(png))->bytes.size(), TPcCoding::Deflate);
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_strip_alpha(png);
    png_set_bgr(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    return true;
}

// The size in IHDR, checked before libpng sees it (libpng has limits of its own with other texts).
void CheckIhdrSize(std::span<const std::uint8_t> bytes)
{
    constexpr std::size_t kIhdrName = 12;
    if (bytes.size() < kIhdrName + 12 || std::memcmp(bytes.data() + kIhdrName, "IHDR", 4) != 0) return;
    auto be32 = [&](std::size_t at) {
        return (std::uint32_t{bytes[at]} << 24) | (std::uint32_t{bytes[at + 1]} << 16) |
               (std::uint32_t{bytes[at + 2]} << 8) | bytes[at + 3];
    };
    CheckPcPictureSize("PNG", be32(kIhdrName + 4), be32(kIhdrName + 8));
}

bool ReadPngRows(png_structp png, TPcImage& image, int passes)
{
    if (setjmp(png_jmpbuf(png))) return false;
    for (int pass = 0; pass < passes; ++pass)
        for (int y = 0; y < image.picture.Height(); ++y)
            png_read_row(png, reinterpret_cast<png_bytep>(image.picture.ScanLine(y)), nullptr);
    return true;
}

// libpng reports errors by longjmp; everything with a destructor lives outside the jumped-over frame.
bool WriteRows(png_structp png, png_infop info, const TBitmap32& picture, std::vector<std::uint8_t>& row)
{
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_IHDR(png, info, static_cast<png_uint_32>(picture.Width()), static_cast<png_uint_32>(picture.Height()), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < picture.Height(); ++y) {
        const TColour32* in = picture.ScanLine(y);
        for (int x = 0; x < picture.Width(); ++x) {
            row[3 * x] = RedOf(in[x]);
            row[3 * x + 1] = GreenOf(in[x]);
            row[3 * x + 2] = BlueOf(in[x]);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, info);
    return true;
}

}  // namespace

bool LooksLikePng(std::span<const std::uint8_t> bytes)
{
    return bytes.size() >= kSignatureSize && png_sig_cmp(bytes.data(), 0, kSignatureSize) == 0;
}

TPcImage DecodePng(std::span<const std::uint8_t> bytes)
{
    static_assert(std::endian::native == std::endian::little, "PNG rows are read as BGRA bytes");
    if (!LooksLikePng(bytes)) throw EVelkarError("PNG: no PNG signature");
    CheckIhdrSize(bytes);
    TPngSource source;
    source.bytes = bytes;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, RecordPngError, IgnorePngWarning);
    if (png == nullptr) throw EVelkarError("PNG: out of memory");
    png_infop info = png_create_info_struct(png);
    TPcImage image;
    int passes = 1;
    bool headerRead = false;
    bool rowsRead = false;
    std::string limitError;
    if (info != nullptr) {
        png_set_read_fn(png, &source, ReadFromSpan);
        try {
            headerRead = ReadPngHeader(png, info, image, passes);
        } catch (const EVelkarError& error) {
            limitError = error.what();
        }
        if (headerRead) rowsRead = ReadPngRows(png, image, passes);
    }
    png_destroy_read_struct(&png, &info, nullptr);
    if (!limitError.empty()) throw EVelkarError(limitError);
    if (!headerRead) throw EVelkarError("PNG: " + (source.error.empty() ? std::string("out of memory") : source.error));
    if (!rowsRead) {
        if (!source.ranOut) throw EVelkarError("PNG: " + source.error);
        image.truncated = true;
    }
    return image;
}

std::vector<std::uint8_t> EncodePng(const TBitmap32& picture, TPngPacking packing)
{
    if (picture.Empty()) throw EVelkarError("PNG: empty picture");
    std::vector<std::uint8_t> out;
    std::vector<std::uint8_t> row(static_cast<std::size_t>(picture.Width()) * 3);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, IgnorePngWarning);
    if (png == nullptr) throw EVelkarError("PNG: out of memory");
    png_infop info = png_create_info_struct(png);
    bool written = false;
    if (info != nullptr) {
        png_set_write_fn(png, &out, AppendToVector, FlushNothing);
        if (packing == TPngPacking::Fastest) {
            // C64 pictures are runs of few colours: the quickest deflate level without row
            // filters still packs them well.
            png_set_compression_level(png, 1);
            png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
        }
        written = WriteRows(png, info, picture, row);
    }
    png_destroy_write_struct(&png, &info);
    if (!written) throw EVelkarError("PNG: cannot encode the picture");
    return out;
}

}  // namespace velkar
