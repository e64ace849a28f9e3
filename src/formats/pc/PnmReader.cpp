#include "formats/pc/PnmReader.h"

#include "core/TByteReader.h"

#include <algorithm>
#include <optional>

namespace velkar {
namespace {

constexpr const char* kFormat = "PNM";
constexpr std::uint32_t kMaxSampleValue = 65535;

bool IsSpace(std::uint8_t c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
bool IsDigit(std::uint8_t c) { return c >= '0' && c <= '9'; }

void SkipSpaceAndComments(TByteReader& reader)
{
    while (!reader.AtEnd()) {
        const std::uint8_t c = reader.PeekU8();
        if (c == '#') {
            while (!reader.AtEnd() && reader.PeekU8() != '\n' && reader.PeekU8() != '\r') reader.Skip(1);
        } else if (IsSpace(c)) {
            reader.Skip(1);
        } else {
            return;
        }
    }
}

// A decimal number after white space and comments; nullopt when there is none. A bitmap's text
// samples are single digits that need no separator.
std::optional<std::uint32_t> ReadNumber(TByteReader& reader, bool singleDigit = false)
{
    SkipSpaceAndComments(reader);
    if (reader.AtEnd() || !IsDigit(reader.PeekU8())) return std::nullopt;
    std::uint32_t value = 0;
    while (!reader.AtEnd() && IsDigit(reader.PeekU8())) {
        value = value * 10 + (reader.U8() - '0');
        if (value > 0xFFFFFF) return value;  // far beyond any valid size or sample; stop growing
        if (singleDigit) break;
    }
    return value;
}

std::uint32_t ReadHeaderNumber(TByteReader& reader, const char* what)
{
    const auto value = ReadNumber(reader);
    if (!value) ThrowPcFormatError(kFormat, std::string("no ") + what + " in the header");
    return *value;
}

// Reads samples in the file's encoding; false at the end of the data.
class TSampleReader {
public:
    TSampleReader(TByteReader& reader, bool text, std::uint32_t maxValue)
        : m_reader(reader), m_text(text), m_maxValue(maxValue)
    {
    }
    bool Next(std::uint8_t& sample)
    {
        std::uint32_t value = 0;
        if (m_text) {
            const auto number = ReadNumber(m_reader);
            if (!number) return false;
            value = *number;
        } else if (m_maxValue > 255) {
            if (m_reader.Remaining() < 2) return false;
            value = m_reader.U16Be();
        } else {
            if (m_reader.AtEnd()) return false;
            value = m_reader.U8();
        }
        sample = static_cast<std::uint8_t>(std::min(value, m_maxValue) * 255 / m_maxValue);
        return true;
    }

private:
    TByteReader& m_reader;
    bool m_text;
    std::uint32_t m_maxValue;
};

// Bitmap rows: text digits, or bytes holding eight pixels each, most significant first, padded per row.
bool ReadBitmap(TByteReader& reader, bool text, TPcImage& image)
{
    const int width = image.picture.Width();
    for (int y = 0; y < image.picture.Height(); ++y) {
        TColour32* out = image.picture.ScanLine(y);
        std::span<const std::uint8_t> row;
        if (!text) {
            row = reader.Take((static_cast<std::size_t>(width) + 7) / 8);
            if (reader.Overrun()) return false;
        }
        for (int x = 0; x < width; ++x) {
            bool black = false;
            if (text) {
                const auto bit = ReadNumber(reader, true);
                if (!bit) return false;
                black = *bit != 0;
            } else {
                black = ((row[static_cast<std::size_t>(x) / 8] >> (7 - x % 8)) & 1) != 0;
            }
            out[x] = black ? kOpaqueBlack : 0xFFFFFFFFu;
        }
    }
    return true;
}

bool ReadSamples(TByteReader& reader, bool text, std::uint32_t maxValue, int channels, TPcImage& image)
{
    TSampleReader samples(reader, text, maxValue);
    for (int y = 0; y < image.picture.Height(); ++y) {
        TColour32* out = image.picture.ScanLine(y);
        for (int x = 0; x < image.picture.Width(); ++x) {
            std::uint8_t v[3] = {0, 0, 0};
            for (int c = 0; c < channels; ++c)
                if (!samples.Next(v[c])) return false;
            out[x] = channels == 1 ? Colour32(v[0], v[0], v[0]) : Colour32(v[0], v[1], v[2]);
        }
    }
    return true;
}

}  // namespace

bool LooksLikePnm(std::span<const std::uint8_t> bytes)
{
    return bytes.size() >= 3 && bytes[0] == 'P' && bytes[1] >= '1' && bytes[1] <= '6' && (IsSpace(bytes[2]) || bytes[2] == '#');
}

TPcImage DecodePnm(std::span<const std::uint8_t> bytes)
{
    if (!LooksLikePnm(bytes)) ThrowPcFormatError(kFormat, "no P1 to P6 signature");
    const int kind = bytes[1] - '0';
    TByteReader reader(bytes, 2);
    const std::uint32_t width = ReadHeaderNumber(reader, "width");
    const std::uint32_t height = ReadHeaderNumber(reader, "height");
    const bool bitmap = kind == 1 || kind == 4;
    const std::uint32_t maxValue = bitmap ? 1 : ReadHeaderNumber(reader, "maximum value");
    if (maxValue == 0 || maxValue > kMaxSampleValue)
        ThrowPcFormatError(kFormat, "maximum value " + std::to_string(maxValue) + " outside 1 to 65535");
    TPcImage image;
    AllocatePcPicture(image, kFormat, width, height, bytes.size(), TPcCoding::Raw);
    const bool text = kind <= 3;
    // Binary data starts after exactly one white-space character.
    if (!text) reader.Skip(1);
    const bool complete = bitmap ? ReadBitmap(reader, text, image) : ReadSamples(reader, text, maxValue, kind % 3 == 0 ? 3 : 1, image);
    image.truncated = !complete;
    return image;
}

}  // namespace velkar
