/*
 * Alternates literal blocks and runs, chosen by the command's top bit, and lets TForwardOutput
 * track the fill position and completeness.
 */
#include "formats/packing/UnpackPRle.h"

#include "core/TByteReader.h"

#include <algorithm>

namespace velkar {
namespace {

constexpr std::uint8_t kRunFlag = 128;

}  // namespace

TUnpacked UnpackPRle(std::span<const std::uint8_t> source, std::size_t start, std::size_t size)
{
    TForwardOutput out(size);
    TByteReader reader(source, start);
    while (!out.Full() && !reader.AtEnd()) {
        const std::uint8_t command = reader.U8();
        if (command >= kRunFlag) {
            const std::uint8_t value = reader.U8();
            // A value past the end reads as 0; without this test, zeros could fill the output and
            // make it count as complete.
            if (reader.Overrun()) break;
            out.Fill(command - kRunFlag, value);
            continue;
        }
        out.Copy(reader.Take(std::min<std::size_t>(command, out.Room())));
    }
    return out.Finish();
}

}  // namespace velkar
