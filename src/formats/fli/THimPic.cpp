/*
 * Turns a raw or packed file into one memory image of fixed layout, so a single rendering path
 * serves both. DecodeStream accepts or rejects the file first, then copies or unpacks it, renders
 * the whole screen and crops that to the picture. Packed data that end early still give a picture,
 * flagged truncated.
 */
#include "formats/fli/THimPic.h"

#include "core/TByteReader.h"
#include "core/TPictureRegistry.h"
#include "formats/C64Bitmap.h"
#include "formats/fli/FliLayout.h"

#include <optional>
#include <vector>

namespace velkar {
namespace {

constexpr std::uint16_t kLoadAddress = 0x4000;
constexpr std::size_t kRawSize = 16385;
constexpr std::size_t kImageSize = 2 + 8192 + kFliBanksSize;
constexpr std::size_t kBitmap = 2;
constexpr std::size_t kBanks = 8194;
constexpr std::size_t kPackedEndBase = 16381;
constexpr std::size_t kPackedDataStart = 18;
// 2 + 320: the bitmap's first character row is not packed and stays zero, which the crop hides.
constexpr std::size_t kUnpackedFirst = 322;
constexpr std::size_t kUnpackedLast = 16371;
constexpr int kFirstRow = 8;
constexpr int kFirstColumn = 24;
constexpr int kWidth = kC64Width - kFirstColumn;
constexpr int kHeight = kC64Height - kFirstRow;

bool IsPacked(std::span<const std::uint8_t> file)
{
    // The address of the file's last byte: offset 2 loads at 16384, so offset size - 1 lies at
    // 16381 + size. A 1000-byte file must hold 17381 here.
    const std::size_t endAddress = ByteAt(file, 2) | (ByteAt(file, 3) << 8);
    return file.size() > kPackedDataStart && endAddress == kPackedEndBase + file.size() && file[4] == 0xF2 &&
           file[5] == 0x7F;
}

// Unpacks backwards into image; false when the data end before the image is filled.
bool UnpackBackwards(std::span<const std::uint8_t> file, std::vector<std::uint8_t>& image)
{
    std::size_t read = file.size();  // one past the next byte to read
    std::size_t write = kUnpackedLast + 1;
    const auto next = [&]() -> std::optional<std::uint8_t> {
        if (read <= kPackedDataStart) return std::nullopt;
        return file[--read];
    };
    const auto put = [&](std::uint8_t value) {
        // A run reaching below offset 322 is cut off here, not treated as an error.
        if (write > kUnpackedFirst) image[--write] = value;
    };
    while (write > kUnpackedFirst) {
        const auto command = next();
        if (!command) return false;
        if (*command == 0) {
            const auto count = next();
            const auto value = next();
            // Testing value covers count too: once next() has run out, it stays empty.
            if (!value) return false;
            for (int i = 0; i < *count; ++i) put(*value);
            continue;
        }
        // The command counts itself: 4 brings three literals, 1 none.
        for (int i = 1; i < *command; ++i) {
            const auto literal = next();
            if (!literal) return false;
            put(*literal);
        }
    }
    return true;
}

}  // namespace

void THimPic::DecodeStream(std::span<const std::uint8_t> bytes)
{
    const bool raw = bytes.size() == kRawSize && ByteAt(bytes, 3) == 0xFF;
    if (LoadAddressOf(bytes) != kLoadAddress || (!raw && !IsPacked(bytes))) {
        MarkUnrecognised();
        ShowNothing();
        return;
    }
    // Zeros remain wherever unpacking writes nothing; after an early end that is the low offsets,
    // the upper part of the bitmap.
    std::vector<std::uint8_t> image(kImageSize, 0);
    if (raw) {
        std::copy(bytes.begin(), bytes.end(), image.begin());
    } else if (!UnpackBackwards(bytes, image)) {
        MarkTruncated();
    }
    TByteMap full(kC64Width, kC64Height);
    const std::span<const std::uint8_t> memory(image);
    RenderHiresFli({{}, memory.subspan(kBanks, kFliBanksSize), memory.subspan(kBitmap, kBitmapSize)}, full);
    m_indexMap.SetSize(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y)
        std::copy_n(full.ScanLine(y + kFirstRow) + kFirstColumn, kWidth, m_indexMap.ScanLine(y));
    ShowIndexMap();
}

void RegisterHimPic(TPictureRegistry& registry)
{
    registry.Register<THimPic>("him", "Hires Manager");
}

}  // namespace velkar
