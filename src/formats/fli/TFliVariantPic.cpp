/*
 * Reads several editors' FLI files by bringing each into one zero-padded image addressed by file
 * offset, together with a table of where its parts lie. The extension picks the reader, and for
 * some formats the length decides between a plain copy and unpacking. From then on all formats
 * share one path: views and line backgrounds are taken from the image and drawn as hires or
 * multicolour. Cutting to the visible lines comes last, before the picture is made from the index
 * map.
 */
#include "formats/fli/TFliVariantPic.h"

#include "core/NumberText.h"
#include "formats/fli/FliLayout.h"
#include "core/TByteReader.h"
#include "formats/packing/UnpackURle.h"

#include <algorithm>
#include <optional>
#include <string>

namespace velkar {
namespace {

// Every layout lies inside this many bytes of file offsets.
constexpr std::size_t kImageSize = 17666;

// Where the line backgrounds come from: nowhere (all stay 0), a run of 200 bytes, or one byte
// repeated for every line.
enum class TBackground { Black, PerLine, Single };

// File offsets into the padded image. Each part must end within kImageSize, since the views are
// cut from the image without a further check. With a Black background the backgroundOffset is not
// read.
struct TVariantLayout {
    std::size_t colourRam, banks, bitmap;
    TBackground background;
    std::size_t backgroundOffset;
    bool hiresWithoutColourRam = false;
};

constexpr TVariantLayout kFlipLayout{2, 1026, 9218, TBackground::Black, 0};
constexpr TVariantLayout kFliGraphLayout{258, 1282, 9474, TBackground::PerLine, 2};
constexpr TVariantLayout kFliEditorLayout{258, 1282, 9474, TBackground::PerLine, 8};
constexpr TVariantLayout kFlimaticLayout{2, 1026, 9218, TBackground::Single, 17281};
constexpr TVariantLayout kFlimaticPackedLayout{2, 1026, 9218, TBackground::Single, 17281, true};
constexpr TVariantLayout kEmcLayout{16386, 2, 8194, TBackground::Single, 17411};

// The two sizes below reach exactly to the end of the bitmap: unpacked data starts at offset 2,
// and 2 + 17216 = 9218 + 8000, while 2 + 17472 = 9474 + 8000.
constexpr std::size_t kFlipUnpackedSize = 17216;
constexpr std::size_t kFliGraphUnpackedSize = 17472;
constexpr std::size_t kFlimaticSize = 17410;
// Unpacked to offsets 2..17281, so the last byte lands on the background offset of the packed
// layout.
constexpr std::size_t kFlimaticUnpackedSize = 17280;
constexpr std::size_t kFliEditorSize = 17665;
constexpr std::size_t kEmcSize = 17412;
constexpr std::size_t kEscapeOffset = 2;
constexpr std::size_t kBackwardDataStart = 3;
constexpr int kEmcFirstLine = 4;
constexpr int kEmcHeight = 192;

// The file's bytes as file offsets 0 .. kImageSize - 1, zero past the end, and whether all of the
// picture's data was there.
struct TVariantImage {
    std::vector<std::uint8_t> image;
    TVariantLayout layout;
    bool complete;
};

TVariantImage RawImage(std::span<const std::uint8_t> bytes, const TVariantLayout& layout, std::size_t size)
{
    // The padding lets a short file be drawn like a full one, with zeros for what is missing;
    // bytes beyond kImageSize are dropped. The size argument only decides whether the image counts
    // as complete.
    std::vector<std::uint8_t> image(kImageSize, 0);
    std::copy_n(bytes.begin(), std::min(bytes.size(), kImageSize), image.begin());
    return {std::move(image), layout, bytes.size() >= size};
}

// An unpacked picture placed at file offset 2, after the load address.
TVariantImage UnpackedImage(const TUnpacked& unpacked, const TVariantLayout& layout)
{
    std::vector<std::uint8_t> image(kImageSize, 0);
    // Two bytes fewer than the image holds, because the copy starts at offset 2.
    std::copy_n(unpacked.bytes.begin(), std::min(unpacked.bytes.size(), kImageSize - 2), image.begin() + 2);
    return {std::move(image), layout, unpacked.complete};
}

TVariantImage BackwardPacked(std::span<const std::uint8_t> bytes, const TVariantLayout& layout, std::size_t size)
{
    // The packed data runs from offset 3 to the file's end; the escape byte before it is passed
    // separately and is not part of the data.
    return UnpackedImage(UnpackBackwardURle(bytes, kBackwardDataStart, bytes.size(), ByteAt(bytes, kEscapeOffset), size),
                         layout);
}

std::optional<TVariantImage> ReadVariant(std::span<const std::uint8_t> bytes, const std::string& extension)
{
    // An empty result means an unknown extension or a file too short to unpack. Extensions are
    // compared in lower case with their dot, so the caller has to lower them first.
    const std::size_t size = bytes.size();
    if (extension == ".fbi") {
        if (size < 19) return std::nullopt;
        return BackwardPacked(bytes, kFlipLayout, kFlipUnpackedSize);
    }
    if (extension == ".flg") {
        // The plain lengths are tested before unpacking, so a file of one of these lengths is
        // always read as plain. Passing its own size makes it complete.
        if (size == 17474 || size == 17665 || size == 17666) return RawImage(bytes, kFliGraphLayout, size);
        if (size < 5) return std::nullopt;
        return BackwardPacked(bytes, kFliGraphLayout, kFliGraphUnpackedSize);
    }
    // Any length is accepted here, and for .emc below: a file shorter than the expected size is
    // still drawn, but reported as incomplete.
    if (extension == ".fed") return RawImage(bytes, kFliEditorLayout, kFliEditorSize);
    if (extension == ".flm") {
        if (size == kFlimaticSize) return RawImage(bytes, kFlimaticLayout, size);
        if (size < 6) return std::nullopt;
        // The escape byte is the last one, so the data ends at size - 1 and starts right after the
        // load address.
        return UnpackedImage(UnpackBackwardURle(bytes, 2, size - 1, bytes[size - 1], kFlimaticUnpackedSize),
                             kFlimaticPackedLayout);
    }
    if (extension == ".emc") return RawImage(bytes, kEmcLayout, kEmcSize);
    return std::nullopt;
}

TLineBackgrounds BackgroundsOf(const TVariantImage& variant)
{
    TLineBackgrounds backgrounds{};
    const TVariantLayout& layout = variant.layout;
    if (layout.background == TBackground::PerLine)
        std::copy_n(variant.image.begin() + static_cast<std::ptrdiff_t>(layout.backgroundOffset), backgrounds.size(),
                    backgrounds.begin());
    if (layout.background == TBackground::Single) backgrounds.fill(variant.image[layout.backgroundOffset]);
    return backgrounds;
}

TFliScreen ScreenOf(const TVariantImage& variant)
{
    // The result holds views into the variant's image, so the variant must outlive the drawing.
    const std::span<const std::uint8_t> image(variant.image);
    const TVariantLayout& layout = variant.layout;
    return {image.subspan(layout.colourRam, kCellCount), image.subspan(layout.banks, kFliBanksSize),
            image.subspan(layout.bitmap, kBitmapSize)};
}

// Packed Flimatic files of hires pictures leave the colour RAM empty.
bool IsHires(const TVariantImage& variant)
{
    // A plain Flimatic file stays multicolour even with an empty colour RAM, as its layout does
    // not set the flag.
    if (!variant.layout.hiresWithoutColourRam) return false;
    const auto colourRam = std::span(variant.image).subspan(variant.layout.colourRam, kCellCount);
    return std::all_of(colourRam.begin(), colourRam.end(), [](std::uint8_t value) { return value == 0; });
}

// EMC shows only lines 4 .. 195 of its FLI screen.
TByteMap EmcLines(const TByteMap& screen)
{
    TByteMap shown(kC64Width, kEmcHeight);
    for (int y = 0; y < kEmcHeight; ++y)
        std::copy_n(screen.ScanLine(kEmcFirstLine + y), kC64Width, shown.ScanLine(y));
    return shown;
}

}  // namespace

TFliVariantPic::TFliVariantPic() : m_palette(LoadDefaultPaletteTable())
{
    m_indexMap.SetSize(kC64Width, kC64Height);
    m_picture.SetSize(kC64Width, kC64Height);
}

void TFliVariantPic::DecodeStream(std::span<const std::uint8_t> bytes)
{
    const std::string extension = ToLowerAscii(FileExtension());
    m_indexMap.SetSize(kC64Width, kC64Height);
    const auto variant = ReadVariant(bytes, extension);
    if (!variant) {
        MarkUnrecognised();
        if (extension == ".emc") m_indexMap.SetSize(kC64Width, kEmcHeight);
        m_indexMap.WriteTo(m_picture, C64ColourList(m_palette));
        return;
    }
    if (!variant->complete) MarkTruncated();
    if (IsHires(*variant))
        RenderHiresFli(ScreenOf(*variant), m_indexMap);
    else
        RenderMulticolourFli(ScreenOf(*variant), BackgroundsOf(*variant), m_indexMap, 0);
    if (extension == ".emc") m_indexMap = EmcLines(m_indexMap);
    m_indexMap.WriteTo(m_picture, C64ColourList(m_palette));
}

void RegisterFliVariantPic(TPictureRegistry& registry)
{
    registry.Register<TFliVariantPic>("fbi", "Flip");
    registry.Register<TFliVariantPic>("flg", "FLI Graph");
    registry.Register<TFliVariantPic>("fed", "FLI Editor");
    registry.Register<TFliVariantPic>("flm", "Flimatic");
    registry.Register<TFliVariantPic>("emc", "EMC-editor");
}

}  // namespace velkar
