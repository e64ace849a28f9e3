/*
 * Encodes a picture as a PNG in memory through libpng. EncodePng owns the output, the row buffer
 * and the libpng structures, while WriteRows drives the library, which passes its bytes to
 * AppendToVector.
 */
#include "formats/PngFile.h"

#include "core/EVelkarError.h"

#include <csetjmp>
#include <png.h>
#include <string>

namespace velkar {
namespace {

void AppendToVector(png_structp png, png_bytep data, png_size_t length)
{
    // The io pointer is the address of EncodePng's output vector, set by png_set_write_fn.
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// Given explicitly because libpng replaces a null flush callback with its default, which expects a
// FILE.
void FlushNothing(png_structp) {}

void IgnorePngWarning(png_structp, png_const_charp) {}

// libpng reports errors by longjmp; everything with a destructor lives outside the jumped-over frame.
bool WriteRows(png_structp png, png_infop info, const TBitmap32& picture, std::vector<std::uint8_t>& row)
{
    // setjmp returns 0 at first and non-zero when libpng jumps back, so it must come before the
    // calls that can fail.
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

std::vector<std::uint8_t> EncodePng(const TBitmap32& picture)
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
        written = WriteRows(png, info, picture, row);
    }
    // Runs after success and failure alike and before the throw, so the structures are freed
    // either way; info may be null here.
    png_destroy_write_struct(&png, &info);
    if (!written) throw EVelkarError("PNG: cannot encode the picture");
    return out;
}

}  // namespace velkar
