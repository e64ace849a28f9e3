/*
 * Checks the signature and the size the header asks for, fetches that many row bytes, plain or
 * unpacked, and draws them as a one-bit picture. The rounded width and height give the byte count
 * that limits both ways of reading. Fewer bytes than that mark the picture truncated, but it is
 * still drawn.
 */
#include "formats/other/TVbmPic.h"

#include "core/TByteReader.h"
#include "core/TPictureRegistry.h"
#include "formats/MonochromePlane.h"

#include <array>
#include <vector>

namespace velkar {
namespace {

constexpr std::size_t kPlainDataStart = 8;
constexpr std::size_t kVersion3DataBase = 18;
constexpr std::uint8_t kPackedVersion = 3;
constexpr std::uint8_t kInkOnPaperVersion = 2;  // set bits black

// The packing codes of bytes 9..13, in the order they are tested.
struct TVdcCodes {
    std::uint8_t valueRun, zeroRun, fullRun, twoZeros, twoFulls;
};

int RoundUpToEight(int value)
{
    // 321 becomes 328 / 8 * 8 = 328, while 320 gives 327 / 8 * 8 = 320 and 0 stays 0.
    return (value + 7) / 8 * 8;
}

// Unpacks from reader until size bytes are produced or the file ends.
std::vector<std::uint8_t> UnpackVdc(TByteReader& reader, const TVdcCodes& codes, std::size_t size)
{
    std::vector<std::uint8_t> unpacked;
    unpacked.reserve(size);
    const auto put = [&](std::size_t count, std::uint8_t value) {
        // The cut at size keeps the output from growing past it, so the unsigned subtraction
        // cannot wrap and the reserved room suffices.
        unpacked.insert(unpacked.end(), std::min(count, size - unpacked.size()), value);
    };
    while (!reader.AtEnd() && unpacked.size() < size) {
        const std::uint8_t code = reader.U8();
        // If two codes are equal, the earlier test wins. A data byte that equals a code has to be
        // stored as a run: with valueRun 5, the bytes 5 5 1 give a single 5.
        if (code == codes.valueRun) {
            // The value comes before the count in the file. Reading it in its own statement fixes
            // that order, which two reads among one call's arguments would not.
            const std::uint8_t value = reader.U8();
            put(reader.U8(), value);
        } else if (code == codes.zeroRun) {
            put(reader.U8(), 0x00);
        } else if (code == codes.fullRun) {
            put(reader.U8(), 0xFF);
        } else if (code == codes.twoZeros) {
            put(2, 0x00);
        } else if (code == codes.twoFulls) {
            put(2, 0xFF);
        } else {
            put(1, code);
        }
    }
    return unpacked;
}

// The picture's rows: from offset 8, or for version 3 from the offset in bytes 16-17, unpacked when
// byte 8 says so; at most size bytes.
std::vector<std::uint8_t> VdcRows(std::span<const std::uint8_t> file, std::uint8_t version, std::size_t size)
{
    if (version != kPackedVersion) {
        const auto plain = TByteReader(file, kPlainDataStart).Take(size);
        return {plain.begin(), plain.end()};
    }
    // Bytes 16 and 17 holding 1 and 2 place the data at 18 + 256 + 2 = 276.
    TByteReader reader(file, kVersion3DataBase + (std::size_t{ByteAt(file, 16)} << 8) + ByteAt(file, 17));
    if (ByteAt(file, 8) != 1) {
        const auto plain = reader.Take(size);
        return {plain.begin(), plain.end()};
    }
    const TVdcCodes codes{ByteAt(file, 9), ByteAt(file, 10), ByteAt(file, 11), ByteAt(file, 12), ByteAt(file, 13)};
    return UnpackVdc(reader, codes, size);
}

}  // namespace

void TVbmPic::DecodeStream(std::span<const std::uint8_t> bytes)
{
    const auto file = TakeRawBytes(bytes);
    const bool signature = ByteAt(file, 0) == 'B' && ByteAt(file, 1) == 'M' && ByteAt(file, 2) == 0xCB;
    const std::uint8_t version = ByteAt(file, 3);
    const int width = RoundUpToEight((ByteAt(file, 4) << 8) | ByteAt(file, 5));
    const int height = RoundUpToEight((ByteAt(file, 6) << 8) | ByteAt(file, 7));
    const std::size_t rowBytes = std::size_t(width / 8);
    const std::size_t size = rowBytes * std::size_t(height);
    // This test has to come before VdcRows, which reserves size bytes when unpacking: a header can
    // ask for up to 8192 * 65536 = 536870912.
    if (!signature || size > kVdcUnpackedSize) {
        MarkUnrecognised();
        ShowNothing();
        return;
    }
    const std::vector<std::uint8_t> rows = VdcRows(file, version, size);
    if (rows.size() < size) MarkTruncated();
    m_indexMap.SetSize(width, height);
    DrawRows(m_indexMap, rows, rowBytes, version == kInkOnPaperVersion ? TSetBitColour::Black : TSetBitColour::White);
    ShowIndexMap();
}

void RegisterVbmPic(TPictureRegistry& registry)
{
    registry.Register<TVbmPic>("vbm", "Vdc-BitMap (C128)");
}

}  // namespace velkar
