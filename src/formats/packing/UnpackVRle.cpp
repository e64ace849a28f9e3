/*
 * Reads a command and a count in turn and passes literals or runs to TForwardOutput, until the
 * output is full, the data ends or a command is unknown.
 */
#include "formats/packing/UnpackVRle.h"

#include "core/TByteReader.h"

#include <algorithm>

namespace velkar {
namespace {

constexpr std::uint8_t kLiteralCommand = 0;
constexpr std::uint8_t kRunCommand = 1;

constexpr std::size_t RunLength(std::uint8_t count) { return count == 0 ? 256 : count; }

}  // namespace

TUnpacked UnpackVRle(std::span<const std::uint8_t> source, std::size_t start, std::size_t size)
{
    TForwardOutput out(size);
    TByteReader reader(source, start);
    while (!out.Full() && !reader.AtEnd()) {
        const std::uint8_t command = reader.U8();
        // Leaving early keeps the output short of full, which is how Finish comes to report it as
        // incomplete.
        if (command != kLiteralCommand && command != kRunCommand) break;
        const std::size_t count = std::min(RunLength(reader.U8()), out.Room());
        if (command == kRunCommand) {
            out.Fill(count, reader.U8());
            continue;
        }
        out.Copy(reader.Take(count));
    }
    return out.Finish();
}

}  // namespace velkar
