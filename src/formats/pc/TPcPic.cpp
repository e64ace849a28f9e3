/*
 * Matches a file's bytes and extension to one decode function and keeps the RGB picture it
 * returns. DecodeStream searches the reader table in up to three passes and stops at the first
 * hit; Dr. Halo stands outside that table, since its decoder also takes a palette. Saving ignores
 * how the picture was read and goes by the extension alone. The registered extensions are a
 * separate list from those the readers are found by, so a new table-driven format needs an entry
 * in both.
 */
#include "formats/pc/TPcPic.h"

#include "core/EVelkarError.h"
#include "core/FileIo.h"
#include "core/NumberText.h"
#include "formats/pc/BmpReader.h"
#include "formats/CompanionFile.h"
#include "formats/pc/CutReader.h"
#include "formats/pc/GifFile.h"
#include "formats/pc/JpegFile.h"
#include "formats/pc/PcPictureWriters.h"
#include "formats/pc/PcdReader.h"
#include "formats/pc/PcxReader.h"
#include "formats/pc/PngFile.h"
#include "formats/pc/PnmReader.h"
#include "formats/pc/PsdReader.h"
#include "formats/pc/PspReader.h"
#include "formats/pc/TgaReader.h"
#include "formats/pc/TiffReader.h"

#include <array>
#include <filesystem>
#include <string_view>

namespace velkar {
namespace {

using TLooksLike = bool (*)(std::span<const std::uint8_t>);
using TDecode = TPcImage (*)(std::span<const std::uint8_t>);

enum class TSignature { Strong, Weak };

struct TPcReader {
    std::array<std::string_view, 3> extensions;  // lower case, without the dot; unused ones empty
    TSignature signature;
    TLooksLike looksLike;
    TDecode decode;
};

// A strong signature decides before the extension, a weak one (a few bytes that other formats'
// headers may hold by chance) only when the extension names no reader. In this order.
constexpr std::array kReaders{
    TPcReader{{"png"}, TSignature::Strong, LooksLikePng, DecodePng},
    TPcReader{{"jpg", "jpeg"}, TSignature::Strong, LooksLikeJpeg, DecodeJpeg},
    TPcReader{{"gif"}, TSignature::Strong, LooksLikeGif, DecodeGif},
    TPcReader{{"tif", "tiff"}, TSignature::Strong, LooksLikeTiff, DecodeTiff},
    TPcReader{{"bmp"}, TSignature::Strong, LooksLikeBmp, DecodeBmp},
    TPcReader{{"psd", "pdd"}, TSignature::Strong, LooksLikePsd, DecodePsd},
    TPcReader{{"pcd"}, TSignature::Strong, LooksLikePcd, DecodePcd},
    TPcReader{{"psp"}, TSignature::Strong, LooksLikePsp, DecodePsp},
    TPcReader{{"ppm", "pgm", "pbm"}, TSignature::Weak, LooksLikePnm, DecodePnm},
    TPcReader{{"pcx"}, TSignature::Weak, LooksLikePcx, DecodePcx},
    TPcReader{{"tga"}, TSignature::Weak, LooksLikeTga, DecodeTga},
};

struct TPcRegistration {
    std::string_view extension;
    const char* description;
};

constexpr std::array kRegistrations{
    TPcRegistration{"bmp", "Bitmaps"},
    TPcRegistration{"jpg", "JPEG Image File"},
    TPcRegistration{"jpeg", "JPEG Image File"},
    TPcRegistration{"png", "Portable Network Graphics"},
    TPcRegistration{"tif", "Tagged Image File Format"},
    TPcRegistration{"tiff", "Tagged Image File Format"},
    TPcRegistration{"tga", "Truevision Targa"},
    TPcRegistration{"pcx", "ZSoft Paintbrush"},
    TPcRegistration{"ppm", "Portable Pixelmap"},
    TPcRegistration{"pgm", "Portable Graymap"},
    TPcRegistration{"pbm", "Portable Bitmap"},
    TPcRegistration{"psd", "Photoshop"},
    TPcRegistration{"pdd", "PhotoDeluxe"},
    TPcRegistration{"cut", "Dr. Halo"},
    TPcRegistration{"pcd", "Kodak Photo-CD"},
    TPcRegistration{"psp", "Paint Shop Pro"},
};

// A Dr. Halo picture takes its colours from the .pal file beside it; none (or an unreadable one)
// leaves the picture grey.
std::vector<std::uint8_t> ReadHaloPaletteFile(const std::filesystem::path& pictureFile)
{
    constexpr std::uintmax_t kMaxPaletteFileSize = 64 * 1024;
    return ReadCompanionFile(pictureFile, ".pal", kMaxPaletteFileSize);
}

// Compares with the dot included, unlike ReaderByExtension, which strips it first.
bool IsCutExtension(std::string_view extension) { return ToLowerAscii(extension) == ".cut"; }

const TPcReader* ReaderBySignature(std::span<const std::uint8_t> bytes, TSignature strength)
{
    // The first matching row wins, so the order of kReaders decides between two readers of equal
    // strength that both accept the bytes.
    for (const TPcReader& reader : kReaders)
        if (reader.signature == strength && reader.looksLike(bytes)) return &reader;
    return nullptr;
}

const TPcReader* ReaderByExtension(std::string_view extension)
{
    // The table holds bare lower-case names, so ".JPG" has to become "jpg" before it can match the
    // JPEG row.
    if (!extension.empty() && extension.front() == '.') extension.remove_prefix(1);
    const std::string lower = ToLowerAscii(extension);
    // Unused slots are empty views. Without the empty test a picture with no extension would match
    // the spare slot of the first row and be taken for a PNG.
    for (const TPcReader& reader : kReaders)
        for (const std::string_view known : reader.extensions)
            if (!known.empty() && known == lower) return &reader;
    return nullptr;
}

}  // namespace

void TPcPic::DecodeStream(std::span<const std::uint8_t> bytes)
{
    // Cleared before anything can fail, so neither an unrecognised file nor a decoder that throws
    // leaves the pixels of an earlier picture behind.
    m_picture = TBitmap32();
    m_indexMap = TByteMap();
    const TPcReader* reader = ReaderBySignature(bytes, TSignature::Strong);
    if (reader == nullptr) reader = ReaderByExtension(FileExtension());
    // Dr. Halo pictures have no signature at all, and the only reader that needs a second file.
    const bool haloPicture = reader == nullptr && IsCutExtension(FileExtension());
    // The weak pass is closed to .cut files, whose bytes might resemble a PCX or PNM header by
    // chance. A strong signature still beats the extension: a PNG named .cut is decoded as PNG.
    if (reader == nullptr && !haloPicture) reader = ReaderBySignature(bytes, TSignature::Weak);
    if (reader == nullptr && !haloPicture) {
        MarkUnrecognised();
        return;
    }
    // Here reader is null only for a Dr. Halo picture. A reader found by extension is called
    // without asking its looksLike, which lets a .tga file without a footer through to DecodeTga.
    TPcImage image = haloPicture ? DecodeCut(bytes, ReadHaloPaletteFile(FileName())) : reader->decode(bytes);
    m_picture = std::move(image.picture);
    // A truncated picture is kept and only flagged.
    if (image.truncated) MarkTruncated();
}

void TPcPic::SaveToStream(std::vector<std::uint8_t>& stream) const
{
    // An empty result means that the extension has no writer. The stream is assigned only after
    // that test, so a refused save leaves the caller's bytes alone and a successful one replaces
    // them.
    auto bytes = EncodePcPicture(m_picture, FileExtension());
    if (!bytes) throw EVelkarError("TPcPic cannot write " + (FileExtension().empty() ? "without an extension" : FileExtension() + " files"));
    stream = std::move(*bytes);
}

void RegisterPcPictures(TPictureRegistry& registry)
{
    // All entries lead to the same class; the extension registered here does not fix the decoder,
    // which DecodeStream picks for each file.
    for (const TPcRegistration& entry : kRegistrations) registry.Register<TPcPic>(entry.extension, entry.description);
}

void RegisterGifPictures(TPictureRegistry& registry)
{
    registry.Register<TPcPic>("gif", "CompuServe GIF Image");
}

}  // namespace velkar
