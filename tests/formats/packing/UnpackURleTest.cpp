/*
 * Tests UnpackURle and its mirror image UnpackBackwardURle. Both take a start index, an escape
 * byte and an output size. The backward one also takes an end index, reads from there down to the
 * start and fills the output from its last byte to its first. The tables check the bytes and
 * whether the output was filled; what is not written stays zero.
 */
#include "formats/packing/UnpackURle.h"

#include <gtest/gtest.h>

#include <vector>

namespace velkar {
namespace {

using TBytes = std::vector<std::uint8_t>;

struct TForwardCase {
    const char* what;
    TBytes source;
    std::size_t size;
    TBytes expected;
    bool complete;
};

TEST(UnpackURleTest, ForwardCases)
{
    // In the first case a 1, three sevens and a 2 make five bytes, so the sixth stays zero and
    // complete is false.
    const std::vector<TForwardCase> cases{
        {"literals and a run", {0xAA, 1, 0xFE, 3, 7, 2}, 6, {1, 7, 7, 7, 2, 0}, false},
        {"count 0 means 256", {0xAA, 0xFE, 0, 9}, 256, TBytes(256, 9), true},
        {"a run is cut at the end of the output", {0xAA, 0xFE, 200, 5}, 3, {5, 5, 5}, true},
        {"a run cut by the end of the data writes nothing", {0xAA, 0xFE, 2}, 2, {0, 0}, false},
        {"nothing after the start", {0xAA}, 2, {0, 0}, false},
        {"a start past the end", {}, 1, {0}, false},
    };
    for (const TForwardCase& c : cases) {
        const TUnpacked unpacked = UnpackURle(c.source, 1, 0xFE, c.size);
        EXPECT_EQ(unpacked.bytes, c.expected) << c.what;
        EXPECT_EQ(unpacked.complete, c.complete) << c.what;
    }
}

struct TBackwardCase {
    const char* what;
    TBytes source;
    std::size_t size;
    TBytes expected;
    bool complete;
};

// The source is read from its end down to index 1 (index 0 stands for a header byte never read).
TEST(UnpackURleTest, BackwardCasesFillTheOutputFromItsEnd)
{
    // Read from its end, the first stream is 2, then 0xFE, 3, 7, then 1: escape, count and value
    // arrive in the same order as in forward reading.
    const std::vector<TBackwardCase> cases{
        {"a run appears as value, count, escape", {0xEE, 1, 7, 3, 0xFE, 2}, 5, {1, 7, 7, 7, 2}, true},
        {"count 0 means 256", {0xEE, 9, 0, 0xFE}, 256, TBytes(256, 9), true},
        {"a short stream leaves the start zero", {0xEE, 4, 5}, 4, {0, 0, 4, 5}, false},
        {"a run is cut at the start of the output", {0xEE, 6, 100, 0xFE}, 3, {6, 6, 6}, true},
        {"the header byte is never read", {0xFE, 8}, 2, {0, 8}, false},
        {"a run cut at the bottom writes nothing", {0xEE, 0xFE, 1}, 3, {0, 0, 1}, false},
    };
    for (const TBackwardCase& c : cases) {
        const TUnpacked unpacked = UnpackBackwardURle(c.source, 1, c.source.size(), 0xFE, c.size);
        EXPECT_EQ(unpacked.bytes, c.expected) << c.what;
        EXPECT_EQ(unpacked.complete, c.complete) << c.what;
    }
}

TEST(UnpackURleTest, BackwardReadingStopsAtTheGivenEnd)
{
    // The end index is exclusive: with 4, the bytes at 3, 2 and 1 are read and the 0xFE at index 4
    // is not met as an escape.
    const TBytes source{0, 1, 2, 3, 0xFE};
    const TUnpacked unpacked = UnpackBackwardURle(source, 1, 4, 0xFE, 3);
    EXPECT_EQ(unpacked.bytes, (TBytes{1, 2, 3}));
    EXPECT_TRUE(unpacked.complete);
    // An end beyond the source is the source's end.
    EXPECT_EQ(UnpackBackwardURle(source, 0, 100, 0xEE, 5).bytes, source);
}

}  // namespace
}  // namespace velkar
