/*
 * Decodes and encodes JPEG through libjpeg in memory, turning the library's errors into
 * EVelkarError. The public functions own the library object, the buffers and TJpegErrors, and
 * leave the actual coding to DecompressInto and CompressFrom, which set the jump point and report
 * a library error as false. The library object is destroyed first and the exception thrown
 * afterwards. DecodeJpeg is DecodeJpegAtLeast with the thread's current request for a reduced
 * size.
 */
#include "formats/pc/JpegFile.h"

#include "core/EVelkarError.h"

#include <algorithm>
#include <bit>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>
#include <jerror.h>
#include <string>

namespace velkar {
namespace {

constexpr int kDefaultQuality = 75;

// libjpeg reports errors through error_exit, which must not return: we jump back to the caller's
// frame, where nothing with a destructor lives between setjmp and the library calls.
struct TJpegErrors {
    // Must stay the first member: the callbacks get a pointer to it and cast that to TJpegErrors.
    jpeg_error_mgr manager{};
    std::jmp_buf jump{};
    std::string message;
    bool ranOut = false;
};

void JumpOnError(j_common_ptr info)
{
    auto* errors = reinterpret_cast<TJpegErrors*>(info->err);
    char text[JMSG_LENGTH_MAX];
    (*info->err->format_message)(info, text);
    // Copied before the jump, because text goes with this stack frame.
    errors->message = text;
    std::longjmp(errors->jump, 1);
}

// Takes the place of libjpeg's own message output, so nothing is printed. Negative levels are
// warnings; the one for a premature end of the data is kept as ranOut, the others are dropped.
void NoteWarning(j_common_ptr info, int level)
{
    auto* errors = reinterpret_cast<TJpegErrors*>(info->err);
    if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF) errors->ranOut = true;
}

TJpegErrors* InstallErrors(TJpegErrors& errors)
{
    jpeg_std_error(&errors.manager);
    errors.manager.error_exit = JumpOnError;
    errors.manager.emit_message = NoteWarning;
    return &errors;
}

TColour32 FromInvertedCmyk(const JSAMPLE* pixel)
{
    // Adobe writes CMYK inverted: 255 means no ink.
    const int k = pixel[3];
    // Black scales the other three: with k = 128 a value of 200 gives 200 * 128 / 255 = 100, and k
    // = 0 gives black.
    return Colour32(static_cast<std::uint8_t>(pixel[0] * k / 255), static_cast<std::uint8_t>(pixel[1] * k / 255),
                    static_cast<std::uint8_t>(pixel[2] * k / 255));
}

// The DCT scales the library decodes at: n / 8.
constexpr unsigned kScaleDenominator = 8;

// Sets the smallest scale whose output is at least minimum in both directions (the whole picture
// when none is smaller). Library errors jump out of it as out of the decoding.
void ChooseScale(jpeg_decompress_struct& info, const std::optional<TPcMinimumSize>& minimum)
{
    info.scale_denom = kScaleDenominator;
    info.scale_num = kScaleDenominator;
    if (!minimum) return;
    // A 2000 x 1000 picture wanted at 320 x 200 gives 250 x 125 at 1/8, too small, then 500 x 250
    // at 2/8, which is taken.
    for (unsigned num = 1; num < kScaleDenominator; ++num) {
        info.scale_num = num;
        jpeg_calc_output_dimensions(&info);
        // Minimums below 1 are raised, as a negative one would turn into a huge unsigned number
        // that no scale could reach.
        if (info.output_width >= static_cast<JDIMENSION>(std::max(minimum->width, 1)) &&
            info.output_height >= static_cast<JDIMENSION>(std::max(minimum->height, 1)))
            return;
    }
    info.scale_num = kScaleDenominator;
}

// Everything between jpeg_read_header and jpeg_finish_decompress; false after a library error.
bool DecompressInto(jpeg_decompress_struct& info, std::size_t fileBytes, const std::optional<TPcMinimumSize>& minimum,
                    TJpegErrors& errors, TPcImage& image, std::vector<JSAMPLE>& cmykRow, std::string& limitError)
{
    // A library error comes back here with a nonzero value. image, cmykRow and limitError belong
    // to the caller, so the jump skips no destructor of theirs and the rows decoded so far are
    // kept.
    if (setjmp(errors.jump)) return false;
    jpeg_read_header(&info, TRUE);
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    // libjpeg does not convert CMYK to RGB, so those files go through cmykRow; the others are
    // written straight into the bitmap rows. Set after jpeg_read_header, which fills in its own
    // defaults.
    info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRA;
    ChooseScale(info, minimum);
    // Needed again: when no smaller scale fits, ChooseScale leaves the sizes of its last trial,
    // 7/8, and without a minimum it computes none.
    jpeg_calc_output_dimensions(&info);
    try {
        // The limits hold for the file's picture, whatever size it is decoded at.
        CheckPcPictureSize("JPEG", info.image_width, info.image_height);
        AllocatePcPicture(image, "JPEG", info.output_width, info.output_height, fileBytes, TPcCoding::Unbounded);
    } catch (const EVelkarError& error) {
        // Carried out as text, so that the caller can destroy info before it throws; true is no
        // success here, as the caller looks at limitError first.
        limitError = error.what();
        return true;
    }
    jpeg_start_decompress(&info);
    if (cmyk) cmykRow.resize(static_cast<std::size_t>(info.output_width) * 4);
    while (info.output_scanline < info.output_height) {
        const int y = static_cast<int>(info.output_scanline);
        TColour32* row = image.picture.ScanLine(y);
        JSAMPROW target = cmyk ? cmykRow.data() : reinterpret_cast<JSAMPROW>(row);
        jpeg_read_scanlines(&info, &target, 1);
        if (cmyk)
            for (int x = 0; x < image.picture.Width(); ++x) row[x] = FromInvertedCmyk(&cmykRow[4 * static_cast<std::size_t>(x)]);
    }
    jpeg_finish_decompress(&info);
    return true;
}

bool CompressFrom(jpeg_compress_struct& info, TJpegErrors& errors, const TBitmap32& picture)
{
    if (setjmp(errors.jump)) return false;
    info.image_width = static_cast<JDIMENSION>(picture.Width());
    info.image_height = static_cast<JDIMENSION>(picture.Height());
    info.input_components = 4;
    // The fourth byte is ignored, so alpha is not stored. The colour space has to be set before
    // jpeg_set_defaults, which derives the file's from it.
    info.in_color_space = JCS_EXT_BGRX;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, kDefaultQuality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = reinterpret_cast<JSAMPROW>(const_cast<TColour32*>(picture.ScanLine(static_cast<int>(info.next_scanline))));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    return true;
}

}  // namespace

bool LooksLikeJpeg(std::span<const std::uint8_t> bytes)
{
    return bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

TPcImage DecodeJpeg(std::span<const std::uint8_t> bytes)
{
    return DecodeJpegAtLeast(bytes, ReducedPcDecoding());
}

TPcImage DecodeJpegAtLeast(std::span<const std::uint8_t> bytes, std::optional<TPcMinimumSize> minimum)
{
    static_assert(std::endian::native == std::endian::little, "JPEG rows are read as BGRA bytes");
    if (!LooksLikeJpeg(bytes)) throw EVelkarError("JPEG: no JPEG signature");
    jpeg_decompress_struct info{};
    TJpegErrors errors;
    info.err = &InstallErrors(errors)->manager;
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    TPcImage image;
    std::vector<JSAMPLE> cmykRow;
    std::string limitError;
    const bool decoded = DecompressInto(info, bytes.size(), minimum, errors, image, cmykRow, limitError);
    jpeg_destroy_decompress(&info);
    if (!limitError.empty()) throw EVelkarError(limitError);
    // libjpeg ends a file that breaks off with a made-up end marker and warns: keep what decoded.
    if (!decoded && !(errors.ranOut && !image.picture.Empty())) throw EVelkarError("JPEG: " + errors.message);
    if (errors.ranOut) image.truncated = true;
    return image;
}

std::vector<std::uint8_t> EncodeJpeg(const TBitmap32& picture)
{
    if (picture.Empty()) throw EVelkarError("JPEG: empty picture");
    jpeg_compress_struct info{};
    TJpegErrors errors;
    info.err = &InstallErrors(errors)->manager;
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // With a null buffer the library allocates the output itself and leaves freeing it to the
    // caller.
    jpeg_mem_dest(&info, &buffer, &size);
    const bool written = CompressFrom(info, errors, picture);
    jpeg_destroy_compress(&info);
    std::vector<std::uint8_t> out;
    if (written) out.assign(buffer, buffer + size);
    std::free(buffer);
    if (!written) throw EVelkarError("JPEG: " + errors.message);
    return out;
}

}  // namespace velkar
