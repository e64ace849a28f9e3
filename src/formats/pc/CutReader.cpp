/*
 * Decodes a run-length packed picture of 8-bit indices, with its colours taken from a separate
 * palette file. DecodeCut takes each line by its stored byte count, UnpackLine expands it into a
 * row of indices, and the palette from ReadHaloPalette turns these into pixels. Without a usable
 * palette file the indices show as grey levels.
 */
#include "formats/pc/CutReader.h"

#include "core/TByteReader.h"

#include <algorithm>
#include <vector>

namespace velkar {
namespace {

constexpr const char* kFormat = "CUT";
constexpr std::size_t kHeaderSize = 6;
constexpr std::size_t kPaletteHeaderSize = 40;
constexpr std::size_t kPaletteBlockSize = 512;
constexpr std::size_t kPaletteEntrySize = 6;
constexpr std::uint8_t kRunFlag = 0x80;

std::array<TColour32, 256> GreyLevels()
{
    std::array<TColour32, 256> grey;
    for (std::size_t i = 0; i < grey.size(); ++i) {
        const auto v = static_cast<std::uint8_t>(i);
        grey[i] = Colour32(v, v, v);
    }
    return grey;
}

std::uint8_t Scale(std::uint16_t value, std::uint16_t maximum)
{
    // A maximum of 0 would divide by zero, so it is taken as 255. Values above the maximum are
    // clipped: with maximum 63, 32 gives 32 * 255 / 63 = 129 and 70 gives 255.
    if (maximum == 0) maximum = 255;
    return static_cast<std::uint8_t>(std::min<std::uint32_t>(value, maximum) * 255u / maximum);
}

// Unpacks one line's packets into row (pixels past its end are dropped); false when the data ended.
bool UnpackLine(TByteReader& line, std::span<std::uint8_t> row)
{
    // Counts on past the end of row, where the bounds tests drop the pixels.
    std::size_t x = 0;
    while (!line.AtEnd()) {
        const std::uint8_t control = line.U8();
        // A 0 ends the line even if bytes are left in it; DecodeCut has already taken the whole
        // line, so the next one still starts at the right place.
        if (control == 0) return true;
        const std::size_t count = control & 0x7F;
        if ((control & kRunFlag) != 0) {
            if (line.AtEnd()) return false;
            const std::uint8_t value = line.U8();
            for (std::size_t i = 0; i < count; ++i, ++x)
                if (x < row.size()) row[x] = value;
        } else {
            const auto literal = line.Take(count);
            for (std::size_t i = 0; i < literal.size(); ++i, ++x)
                if (x < row.size()) row[x] = literal[i];
            if (literal.size() < count) return false;
        }
    }
    return true;  // the line's byte count ended it
}

}  // namespace

std::array<TColour32, 256> ReadHaloPalette(std::span<const std::uint8_t> paletteFile)
{
    // Entries that the file does not supply keep their grey level.
    std::array<TColour32, 256> palette = GreyLevels();
    if (paletteFile.size() < kPaletteHeaderSize || paletteFile[0] != 'A' || paletteFile[1] != 'H') return palette;
    TByteReader header(paletteFile, 12);
    const std::size_t maxIndex = header.U16Le();
    const std::uint16_t maxRed = header.U16Le();
    const std::uint16_t maxGreen = header.U16Le();
    const std::uint16_t maxBlue = header.U16Le();
    std::size_t position = kPaletteHeaderSize;
    // maxIndex is the last index, not a count, hence <=; it is capped at 255. The first 78 entries
    // end at 40 + 78 * 6 = 508, and the next would reach 514, so it starts at 512.
    for (std::size_t i = 0; i <= std::min<std::size_t>(maxIndex, palette.size() - 1); ++i) {
        // An entry never crosses a block: move to the next block when it would.
        if (position % kPaletteBlockSize + kPaletteEntrySize > kPaletteBlockSize)
            position = (position / kPaletteBlockSize + 1) * kPaletteBlockSize;
        if (position + kPaletteEntrySize > paletteFile.size()) break;
        TByteReader entry(paletteFile, position);
        const std::uint16_t red = entry.U16Le();
        const std::uint16_t green = entry.U16Le();
        const std::uint16_t blue = entry.U16Le();
        palette[i] = Colour32(Scale(red, maxRed), Scale(green, maxGreen), Scale(blue, maxBlue));
        position += kPaletteEntrySize;
    }
    return palette;
}

TPcImage DecodeCut(std::span<const std::uint8_t> bytes, std::span<const std::uint8_t> paletteFile)
{
    if (bytes.size() < kHeaderSize) ThrowPcFormatError(kFormat, "header cut short");
    TByteReader reader(bytes);
    const int width = reader.U16Le();
    const int height = reader.U16Le();
    reader.Skip(2);
    TPcImage image;
    AllocatePcPicture(image, kFormat, width, height, bytes.size(), TPcCoding::RunLength);
    const auto palette = ReadHaloPalette(paletteFile);
    std::vector<std::uint8_t> row(static_cast<std::size_t>(width));
    for (int y = 0; y < height; ++y) {
        const std::size_t length = reader.U16Le();
        // A reader of its own keeps a damaged packet from running into the next line.
        TByteReader line(reader.Take(length));
        // The row buffer is reused, so a line that unpacks short shows index 0 in the rest, not
        // the pixels of the line before.
        std::fill(row.begin(), row.end(), std::uint8_t{0});
        // An empty or cut line can still unpack without complaint, so the outer reader is asked as
        // well whether the data ran out.
        const bool complete = UnpackLine(line, row) && !reader.Overrun();
        TColour32* out = image.picture.ScanLine(y);
        for (int x = 0; x < width; ++x) out[x] = palette[row[static_cast<std::size_t>(x)]];
        // The damaged line has been drawn by now; decoding stops here because the position of
        // later lines depends on the lengths before them.
        if (!complete) {
            image.truncated = true;
            break;
        }
    }
    return image;
}

}  // namespace velkar
