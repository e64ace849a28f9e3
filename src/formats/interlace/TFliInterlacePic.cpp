/*
 * Decodes two multicolour FLI formats that differ in where their parts lie, so each is a table of
 * file offsets and the decoding path is shared. DecodeStream picks the layout by extension, gets
 * an image of that layout's exact size, and has FrameAt cut two frames from it, which are mixed
 * into the index map and drawn. An incomplete file is flagged truncated but still shown.
 */
#include "formats/interlace/TFliInterlacePic.h"

#include "core/NumberText.h"
#include "formats/packing/UnpackCRle.h"

#include <algorithm>
#include <string>

namespace velkar {
namespace {

constexpr std::size_t kFlashFliSize = 26115;
constexpr std::size_t kFlashFliSignatureOffset = 2;
constexpr std::uint8_t kFlashFliSignature = 'f';

constexpr std::size_t kPixelPerfectSize = 33602;
constexpr std::size_t kPackedMarkOffset = 2;
constexpr std::uint8_t kPackedMark = 0x10;
constexpr std::size_t kPackedEscapeOffset = 5;
constexpr std::size_t kPackedDataStart = 6;
constexpr std::size_t kLoadAddressSize = 2;

struct TFrameOffsets {
    std::size_t banks, bitmap, backgrounds;
    bool backgroundPerLine;
};

struct TFliInterlaceLayout {
    std::size_t colourRam;
    TFrameOffsets first, second;
};

constexpr TFliInterlaceLayout kFlashFli{259, {1283, 9475, 3, true}, {17667, 9475, 25859, true}};
// The last bitmap ends exactly at the image's end, 25602 + 8000 = 33602, so FixedSlice would throw
// on an image one byte smaller.
constexpr TFliInterlaceLayout kPixelPerfect{2, {1026, 9218, 17281, false}, {17410, 25602, 17281, false}};

bool IsPixelPerfectPacked(std::span<const std::uint8_t> bytes)
{
    // The size test comes first, as the marks and later the escape byte at 5 are read without a
    // bounds check; more than 6 bytes also means at least one packed byte.
    return bytes.size() > kPackedDataStart && bytes[kPackedMarkOffset] == kPackedMark &&
           bytes[kPackedMarkOffset + 1] == kPackedMark && bytes[kPackedMarkOffset + 2] == kPackedMark;
}

// The Pixel Perfect file at its file offsets, and whether all of it was there.
std::pair<std::vector<std::uint8_t>, bool> PixelPerfectImage(std::span<const std::uint8_t> bytes)
{
    if (!IsPixelPerfectPacked(bytes))
        return {CopiedMemoryImage(bytes, kPixelPerfectSize), bytes.size() >= kPixelPerfectSize};
    // The limit is 33602 - 2 = 33600 bytes, since the unpacked data begins behind the load
    // address; those two bytes stay zero in the image, and the copy skips them to keep the
    // layout's offsets valid.
    const TCRleResult unpacked =
        UnpackCRle(bytes, kPackedDataStart, bytes[kPackedEscapeOffset], kPixelPerfectSize - kLoadAddressSize);
    std::vector<std::uint8_t> image(kPixelPerfectSize, 0);
    std::copy(unpacked.unpacked.bytes.begin(), unpacked.unpacked.bytes.end(), image.begin() + kLoadAddressSize);
    return {std::move(image), unpacked.exact};
}

TMulticolourFrame FrameAt(std::span<const std::uint8_t> image, std::size_t colourRam, const TFrameOffsets& offsets)
{
    TMulticolourFrame frame{.bitmap = FixedSlice<kBitmapSize>(image, offsets.bitmap),
                            .screens = FixedSlice<8 * kScreenBankSize>(image, offsets.banks),
                            .bankStride = kScreenBankSize,
                            .colourRam = FixedSlice<kCellCount>(image, colourRam)};
    // copy_n takes 200 bytes with no check against the image, unlike FixedSlice: for frame 2 of
    // Flash FLI it reads 25859 to 26058 of 26115.
    if (offsets.backgroundPerLine)
        std::copy_n(image.begin() + static_cast<std::ptrdiff_t>(offsets.backgrounds), frame.backgrounds.size(),
                    frame.backgrounds.begin());
    else
        frame.backgrounds.fill(image[offsets.backgrounds]);
    return frame;
}

}  // namespace

void TFliInterlacePic::DecodeStream(std::span<const std::uint8_t> bytes)
{
    const std::string extension = ToLowerAscii(FileExtension());
    const bool flashFli = extension == ".ffl" || extension == ".ffli";
    const bool pixelPerfect = extension == ".pp" || extension == ".ppp";
    if (!(flashFli && ByteAt(bytes, kFlashFliSignatureOffset) == kFlashFliSignature) && !pixelPerfect) {
        ShowUnrecognised();
        return;
    }
    // The frames below are views into image, so it has to stay alive until the mixing is done.
    const auto [image, complete] = flashFli ? std::pair{CopiedMemoryImage(bytes, kFlashFliSize), bytes.size() >= kFlashFliSize}
                                            : PixelPerfectImage(bytes);
    if (!complete) MarkTruncated();
    const TFliInterlaceLayout& layout = flashFli ? kFlashFli : kPixelPerfect;
    TMulticolourFrame first = FrameAt(image, layout.colourRam, layout.first);
    TMulticolourFrame second = FrameAt(image, layout.colourRam, layout.second);
    first.brownFliBugColumns = second.brownFliBugColumns = Options().fliBug == 1;
    const TFrameMixing mixing{.shiftSecondFrame = pixelPerfect && Options().move1,
                              .blankFliBugColumns = Options().fliBug == 2};
    MixMulticolourFrames(first, second, mixing, m_indexMap);
    ShowIndexMap();
}

void RegisterFliInterlacePic(TPictureRegistry& registry)
{
    registry.Register<TFliInterlacePic>("ffl", "Flash FLI");
    registry.Register<TFliInterlacePic>("ffli", "Flash FLI");
    registry.Register<TFliInterlacePic>("pp", "Pixel Perfect");
    registry.Register<TFliInterlacePic>("ppp", "Pixel Perfect (packed)");
}

}  // namespace velkar
