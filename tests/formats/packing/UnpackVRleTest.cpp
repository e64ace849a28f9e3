/*
 * Checks UnpackVRle on streams of command, count and data, including a bad command and data that
 * ends early, both of which leave the rest of the output zero.
 */
#include "formats/packing/UnpackVRle.h"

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
    bool complete;
};

TEST(UnpackVRleTest, LiteralAndRunCommands)
{
    // Command 0 with count 0, then 256 different values, so that a lost or moved byte changes the
    // result.
    TBytes literal256{0xAA, 0, 0};
    for (int i = 0; i < 256; ++i) literal256.push_back(static_cast<std::uint8_t>(i));
    TBytes counting(256);
    for (int i = 0; i < 256; ++i) counting[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
    // Command 0 copies and command 1 repeats: 1, 3, 9 gives three nines. In the bad-command case
    // the 2 ends the work, so the well-formed run 1, 1, 1 behind it is not unpacked.
    const std::vector<TCase> cases{
        {"literals then a run", {0xAA, 0, 2, 5, 6, 1, 3, 9}, 5, {5, 6, 9, 9, 9}, true},
        {"run count 0 means 256", {0xAA, 1, 0, 4}, 256, TBytes(256, 4), true},
        {"literal count 0 means 256", literal256, 256, counting, true},
        {"a bad command stops", {0xAA, 1, 2, 4, 2, 1, 1, 1}, 4, {4, 4, 0, 0}, false},
        {"a short literal keeps what is there", {0xAA, 0, 4, 7, 8}, 4, {7, 8, 0, 0}, false},
        {"a run is cut at the end of the output", {0xAA, 1, 9, 3}, 2, {3, 3}, true},
    };
    for (const TCase& c : cases) {
        const TUnpacked unpacked = UnpackVRle(c.source, 1, c.size);
        EXPECT_EQ(unpacked.bytes, c.expected) << c.what;
        EXPECT_EQ(unpacked.complete, c.complete) << c.what;
    }
}

}  // namespace
}  // namespace velkar
