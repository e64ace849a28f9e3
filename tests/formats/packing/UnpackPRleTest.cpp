/*
 * Checks UnpackPRle on streams in which a command byte starts a literal block or a run, including
 * output that fills up early and data that ends too soon.
 */
#include "formats/packing/UnpackPRle.h"

#include <gtest/gtest.h>

#include <vector>

namespace velkar {
namespace {

using TBytes = std::vector<std::uint8_t>;

struct TCase {
    const char* what;
    TBytes source;  // unpacked from index 1
    std::size_t size;
    TBytes expected;
    // False when the data ends first; the rest of the output then stays zero.
    bool complete;
};

TEST(UnpackPRleTest, LiteralBlocksAndRuns)
{
    // A command below 128 copies that many bytes, one above 128 repeats the next byte: 131, 9
    // gives 131 - 128 = 3 nines.
    const std::vector<TCase> cases{
        {"a literal block then a run", {0xAA, 2, 5, 6, 131, 9}, 5, {5, 6, 9, 9, 9}, true},
        {"commands 0 and 128 write nothing", {0xAA, 0, 128, 7, 1, 4}, 1, {4}, true},
        {"the longest run", {0xAA, 255, 3}, 127, TBytes(127, 3), true},
        {"a run is cut at the end of the output", {0xAA, 200, 1}, 3, {1, 1, 1}, true},
        {"a literal block is cut at the end of the output", {0xAA, 4, 1, 2, 3, 4}, 2, {1, 2}, true},
        {"a short literal block keeps what is there", {0xAA, 4, 7, 8}, 4, {7, 8, 0, 0}, false},
        {"a run without its value writes nothing", {0xAA, 1, 5, 130}, 3, {5, 0, 0}, false},
        {"a start past the end", {0xAA}, 2, {0, 0}, false},
    };
    for (const TCase& c : cases) {
        const TUnpacked unpacked = UnpackPRle(c.source, 1, c.size);
        EXPECT_EQ(unpacked.bytes, c.expected) << c.what;
        EXPECT_EQ(unpacked.complete, c.complete) << c.what;
    }
}

}  // namespace
}  // namespace velkar
