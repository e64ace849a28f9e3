/*
 * Checks the three GEOS unpackers, for geoPaint records, album entries and photo scraps, against
 * short hand-made inputs. They share one signature, so a table of cases can run each through a
 * TUnpack pointer. An unpacker reads codes between a start and an end offset and appends to a
 * TUnpackBuffer, whose position counts what was asked for, even past its capacity. The schemes
 * look alike but split the code range differently, which is what the table pins down.
 */
#include "formats/packing/GeosUnpack.h"

#include <gtest/gtest.h>

#include <vector>

namespace velkar {
namespace {

using Bytes = std::vector<std::uint8_t>;
using TUnpack = void (*)(std::span<const std::uint8_t>, std::size_t, std::size_t, TUnpackBuffer&);

struct TCase {
    const char* what;
    TUnpack unpack;
    Bytes source;
    Bytes expected;  // the output up to the final write position
};

Bytes Repeat(const Bytes& part, int times)
{
    Bytes all;
    for (int i = 0; i < times; ++i) all.insert(all.end(), part.begin(), part.end());
    return all;
}

Bytes Counting(int count, std::uint8_t first)
{
    Bytes bytes;
    // The value wraps after 255, as it is cut to a byte.
    for (int i = 0; i < count; ++i) bytes.push_back(static_cast<std::uint8_t>(first + i));
    return bytes;
}

Bytes WithCode(std::uint8_t code, const Bytes& operands)
{
    Bytes bytes{code};
    bytes.insert(bytes.end(), operands.begin(), operands.end());
    return bytes;
}

TEST(GeosUnpack, EachSchemeKeepsItsOwnCodes)
{
    const Bytes pattern8 = Counting(8, 1);
    // Worked codes: paint 66 is 66 - 64 = 2 repeats and 131 is 131 - 128 = 3. Pattern lengths
    // count from 220 in albums and from 219 in scraps, so 220 is still 92 literals in an album but
    // a one-byte pattern in a scrap. Album 222 writes 1 2 three times, then goes back two bytes,
    // which leaves four.
    const TCase cases[] = {
        {"paint: literals", UnpackGeoPaintRecord, {3, 7, 8, 9}, {7, 8, 9}},
        {"paint: 8-byte pattern twice", UnpackGeoPaintRecord, WithCode(66, pattern8), Repeat(pattern8, 2)},
        {"paint: run", UnpackGeoPaintRecord, {131, 5}, {5, 5, 5}},
        {"paint: 0, 64 and 128 skip one byte", UnpackGeoPaintRecord, {0, 64, 128, 1, 9}, {9}},
        {"album: run", UnpackAlbumEntry, {3, 5}, {5, 5, 5}},
        {"album: 220 copies 92 literal bytes", UnpackAlbumEntry, WithCode(220, Counting(92, 1)), Counting(92, 1)},
        {"album: pattern, then two bytes back", UnpackAlbumEntry, {222, 3, 1, 2, 1, 9}, {1, 2, 1, 2, 9}},
        {"album: 0 and 128 skip two bytes", UnpackAlbumEntry, {0, 77, 128, 78, 1, 9}, {9}},
        {"album: 128 is no literal", UnpackAlbumEntry, {128, 1, 2, 4}, {4, 4}},
        {"scrap: run", UnpackPhotoScrap, {3, 5}, {5, 5, 5}},
        {"scrap: 128 copies nothing", UnpackPhotoScrap, {128, 2, 4}, {4, 4}},
        {"scrap: 219 copies 91 literal bytes", UnpackPhotoScrap, WithCode(219, Counting(91, 1)), Counting(91, 1)},
        {"scrap: 220 is a one-byte pattern", UnpackPhotoScrap, {220, 3, 6}, {6, 6, 6}},
        {"scrap: pattern without a step back", UnpackPhotoScrap, {221, 2, 1, 2, 1, 9}, {1, 2, 1, 2, 9}},
        {"scrap: 0 skips one byte", UnpackPhotoScrap, {0, 1, 9}, {9}},
    };
    for (const TCase& c : cases) {
        TUnpackBuffer out(1000);
        c.unpack(c.source, 0, c.source.size(), out);
        // Must stop the test on a mismatch, because the next line takes this many bytes from the
        // buffer.
        ASSERT_EQ(out.Position(), c.expected.size()) << c.what;
        EXPECT_EQ(Bytes(out.Bytes().begin(), out.Bytes().begin() + static_cast<std::ptrdiff_t>(out.Position())), c.expected)
            << c.what;
    }
}

TEST(GeosUnpack, OperandsMayLieBeyondTheEnd)
{
    // The code is the last byte before end; its value comes from after it, then 0 past the source.
    const Bytes source{9, 9, 3, 4, 130};
    TUnpackBuffer out(10);
    // The end offset limits where a code may start, not where its operands lie: code 3 is at
    // offset 2 and its value 4 at offset 3.
    UnpackAlbumEntry(source, 2, 3, out);
    EXPECT_EQ(Bytes(out.Bytes().begin(), out.Bytes().begin() + 3), (Bytes{4, 4, 4}));
    TUnpackBuffer past(10);
    UnpackAlbumEntry(source, 4, 5, past);  // two literals, both past the source
    EXPECT_EQ(past.Position(), 2u);
    EXPECT_EQ(past.Bytes()[0], 0);
}

TEST(GeosUnpack, WritesStopAtTheCapacityButThePositionGoesOn)
{
    TUnpackBuffer out(4);
    out.PutRun(7, 10);
    out.PutPattern(Bytes{1, 2}, 100);
    // 10 bytes of run plus 2 x 100 of pattern, though only four bytes were stored.
    EXPECT_EQ(out.Position(), 210u);
    EXPECT_EQ(Bytes(out.Bytes().begin(), out.Bytes().end()), (Bytes{7, 7, 7, 7}));
    // Going back further than the position stops at 0 instead of wrapping round.
    out.StepBack(500);
    EXPECT_EQ(out.Position(), 0u);
}

}  // namespace
}  // namespace velkar
