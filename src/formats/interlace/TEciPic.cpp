/*
 * Decodes an interlaced hires FLI file by laying its data out as C64 memory from $4000 on and
 * reading both frames from there. DecodeStream checks the load address, MemoryImage copies or
 * unpacks the data, and FrameAt cuts a bitmap and its eight screen banks out for each frame. The
 * mixing has to fill the index map before ShowIndexMap draws it.
 */
#include "formats/interlace/TEciPic.h"

#include "formats/C64Bitmap.h"
#include "formats/interlace/InterlaceHelpers.h"

#include <algorithm>

namespace velkar {
namespace {

// Larger files are read only this far.
constexpr std::size_t kRawBufferSize = 33000;
// Byte k stands for C64 address $4000 + k.
constexpr std::size_t kMemoryImageSize = 33000;
constexpr std::uint16_t kLoadAddress = 0x4000;
constexpr std::size_t kUnpackedSize = 32770;
constexpr std::size_t kDataOffset = 2;
constexpr std::size_t kEscapeByteOffset = 2;
constexpr std::size_t kPackedDataOffset = 3;

// Offsets into the memory image.
constexpr std::size_t kFirstBitmap = 0x0000;
constexpr std::size_t kFirstBanks = 0x2000;
constexpr std::size_t kSecondBitmap = 0x4000;
constexpr std::size_t kSecondBanks = 0x6000;

std::vector<std::uint8_t> MemoryImage(std::span<const std::uint8_t> raw, std::size_t fileSize)
{
    // The file size alone picks the plain path: 32770 bytes less the load address fill $0000 to
    // $7FFF of the image, and the rest stays zero.
    if (fileSize == kUnpackedSize) return CopiedMemoryImage(BytesFrom(raw, kDataOffset), kMemoryImageSize);
    return UnpackedMemoryImage(raw, kPackedDataOffset, ByteAt(raw, kEscapeByteOffset), kUnpackedSize, kMemoryImageSize);
}

THiresFliFrame FrameAt(std::span<const std::uint8_t> image, std::size_t bitmap, std::size_t banks)
{
    // Both members are views, so image has to outlive the frame; the furthest slice ends at $6000
    // + 8192 = 32768, inside the 33000 bytes.
    return {FixedSlice<kBitmapSize>(image, bitmap), FixedSlice<8 * kScreenBankSize>(image, banks)};
}

}  // namespace

void TEciPic::DecodeStream(std::span<const std::uint8_t> bytes)
{
    if (LoadAddressOf(bytes) != kLoadAddress) {
        ShowUnrecognised();
        return;
    }
    const auto raw = bytes.first(std::min(bytes.size(), kRawBufferSize));
    const std::vector<std::uint8_t> image = MemoryImage(raw, bytes.size());
    MixHiresFliFrames(FrameAt(image, kFirstBitmap, kFirstBanks), FrameAt(image, kSecondBitmap, kSecondBanks),
                      {.shiftSecondFrame = false, .blankFliBugColumns = Options().fliBug == 2}, m_indexMap);
    ShowIndexMap();
}

void RegisterEciPic(TPictureRegistry& registry)
{
    registry.Register<TEciPic>("eci", "ECI (Afli-Interlaced)");
    registry.Register<TEciPic>("ecp", "ECI packed");
}

}  // namespace velkar
