/*
 * Expands escape-coded runs, with the order of count and value and the meaning of a zero count set
 * by the caller's rule. The forward routine does the decoding; the backward one reverses its
 * input, calls the forward one and reverses the result. Both return the number of bytes written,
 * which is below out.size() when the data ended early.
 */
#include "formats/UnpackEscapeRuns.h"

#include <algorithm>
#include <vector>

namespace velkar {

std::size_t UnpackEscapeRuns(TByteReader& reader, const TEscapeRuns& rule, std::span<std::uint8_t> out)
{
    std::size_t written = 0;
    while (!reader.AtEnd() && written < out.size()) {
        const std::uint8_t token = reader.U8();
        if (token != rule.escape) {
            out[written++] = token;
            continue;
        }
        const std::uint8_t first = reader.U8();
        const std::uint8_t second = reader.U8();
        if (reader.Overrun()) break;  // a run cut by the end of the data
        const bool countFirst = rule.order == TRunOrder::CountThenValue;
        std::size_t count = countFirst ? first : second;
        // After the escape, the bytes 5 and 7 give five 7s when the count comes first and seven 5s
        // when the value does.
        const std::uint8_t value = countFirst ? second : first;
        // Without Means256 a zero count writes nothing, yet its three bytes are consumed.
        if (count == 0 && rule.zeroCount == TZeroCount::Means256) count = 256;
        count = std::min(count, out.size() - written);
        std::fill_n(out.begin() + static_cast<std::ptrdiff_t>(written), count, value);
        written += count;
    }
    return written;
}

std::size_t UnpackEscapeRunsBackward(std::span<const std::uint8_t> source, std::size_t stop, const TEscapeRuns& rule,
                                     std::span<std::uint8_t> out)
{
    // Read backwards, value, count, escape is escape, count, value; written backwards, the output is
    // the forward output reversed.
    const std::vector<std::uint8_t> reversed(source.rbegin(),
                                             source.rend() - static_cast<std::ptrdiff_t>(std::min(stop, source.size())));
    // A separate buffer is needed because decoding fills upwards. Only the last written bytes of
    // out are then changed; those before them keep what the caller had there.
    std::vector<std::uint8_t> forward(out.size(), 0);
    TByteReader reader(reversed);
    const std::size_t written = UnpackEscapeRuns(reader, rule, forward);
    std::copy_n(forward.begin(), written, out.rbegin());
    return written;
}

}  // namespace velkar
