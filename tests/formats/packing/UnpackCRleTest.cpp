/*
 * Runs a table of small streams through UnpackCRle, with escape 0xFE and start index 1, and checks
 * the bytes, whether the output was filled and whether the source ended together with it.
 */
#include "formats/packing/UnpackCRle.h"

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
    // True once size bytes are written, even if source data is left over or a run lacks its value.
    bool complete;
    bool exact;
};

TEST(UnpackCRleTest, RunsWriteCountPlusOneCopies)
{
    // Count and value follow the escape: 0xFE, 2, 7 gives 2 + 1 = 3 sevens.
    const std::vector<TCase> cases{
        {"literal, run, literal, ending exactly", {0xAA, 1, 0xFE, 2, 7, 3}, 5, {1, 7, 7, 7, 3}, true, true},
        {"count 0 writes one copy", {0xAA, 0xFE, 0, 4}, 1, {4}, true, true},
        {"count 255 writes 256", {0xAA, 0xFE, 255, 4}, 256, TBytes(256, 4), true, true},
        {"data after the end is not exact", {0xAA, 1, 2, 3}, 2, {1, 2}, true, false},
        {"a run past the end is cut and not exact", {0xAA, 0xFE, 9, 4}, 3, {4, 4, 4}, true, false},
        {"a short stream", {0xAA, 1}, 3, {1, 0, 0}, false, false},
        {"a run without its value", {0xAA, 0xFE, 1}, 2, {0, 0}, true, false},
    };
    for (const TCase& c : cases) {
        const TCRleResult result = UnpackCRle(c.source, 1, 0xFE, c.size);
        EXPECT_EQ(result.unpacked.bytes, c.expected) << c.what;
        EXPECT_EQ(result.unpacked.complete, c.complete) << c.what;
        EXPECT_EQ(result.exact, c.exact) << c.what;
    }
}

}  // namespace
}  // namespace velkar
