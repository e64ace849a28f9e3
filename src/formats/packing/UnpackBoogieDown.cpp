/*
 * Expands the two token schemes into the caller's buffer and reports how far it got. Both loops
 * stop at a full buffer or the end of the data and share the run writer; the older scheme also
 * stops, flagged invalid, at a byte that is no command.
 */
#include "formats/packing/UnpackBoogieDown.h"

#include <algorithm>

namespace velkar {
namespace {

constexpr std::uint8_t kRunCommand = 0xFF;
constexpr std::uint8_t kLiteralCommand = 0xFE;

std::size_t ByteCount(std::uint8_t count) { return count == 0 ? 256 : count; }

// count copies of value at out[written], cut at out's end; returns the new position.
std::size_t FillRun(std::span<std::uint8_t> out, std::size_t written, std::size_t count, std::uint8_t value)
{
    // written must not exceed out's size or the subtraction wraps; both callers ensure this
    // through their loop condition.
    count = std::min(count, out.size() - written);
    std::fill_n(out.begin() + static_cast<std::ptrdiff_t>(written), count, value);
    return written + count;
}

}  // namespace

TUnpackResult UnpackBoogieDown4(TByteReader& reader, std::span<std::uint8_t> out)
{
    TUnpackResult result;
    while (!reader.AtEnd() && result.written < out.size()) {
        const std::uint8_t command = reader.U8();
        if (command == kRunCommand) {
            const std::size_t count = ByteCount(reader.U8());
            const std::uint8_t value = reader.U8();
            // One check after both operands covers a missing count as well as a missing value,
            // before anything is written.
            if (reader.Overrun()) break;
            result.written = FillRun(out, result.written, count, value);
        } else if (command == kLiteralCommand) {
            const std::size_t count = reader.U16Le();
            const auto literal = reader.Take(std::min(count, out.size() - result.written));
            std::copy(literal.begin(), literal.end(), out.begin() + static_cast<std::ptrdiff_t>(result.written));
            result.written += literal.size();
        } else {
            // The bytes written so far stay counted, and reader already stands behind the
            // offending byte.
            result.invalid = true;
            break;
        }
    }
    return result;
}

TUnpackResult UnpackBoogieDown5(TByteReader& reader, std::uint8_t shortEscape, std::uint8_t longEscape,
                                std::span<std::uint8_t> out)
{
    TUnpackResult result;
    while (!reader.AtEnd() && result.written < out.size()) {
        const std::uint8_t token = reader.U8();
        if (token == shortEscape || token == longEscape) {
            // If both escapes are the same byte, the short form wins. A 16-bit count of 0 means no
            // copies, unlike the short form's 256.
            const std::size_t count = token == shortEscape ? ByteCount(reader.U8()) : reader.U16Le();
            const std::uint8_t value = reader.U8();
            if (reader.Overrun()) break;
            result.written = FillRun(out, result.written, count, value);
        } else {
            out[result.written++] = token;
        }
    }
    return result;
}

}  // namespace velkar
