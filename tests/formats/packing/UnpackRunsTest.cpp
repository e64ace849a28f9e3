// The run-length unpackers of the plain and packed bitmap programs.
#include "formats/packing/UnpackBoogieDown.h"
#include "formats/packing/UnpackEscapeRuns.h"
#include "formats/packing/UnpackMicroIllustrator.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace velkar {
namespace {

using TBytes = std::vector<std::uint8_t>;
// Unpacks input into out and returns the count written.
using TUnpack = std::function<std::size_t(const TBytes& input, std::span<std::uint8_t> out)>;

// The rule is captured by value because the returned function is called after this parameter is
// gone.
TUnpack Forward(TEscapeRuns rule)
{
    return [rule](const TBytes& input, std::span<std::uint8_t> out) {
        TByteReader reader(input);
        return UnpackEscapeRuns(reader, rule, out);
    };
}

TUnpack Backward(TEscapeRuns rule)
{
    // The data as a file would hold them: a load address before them.
    return [rule](const TBytes& input, std::span<std::uint8_t> out) {
        // The input starts at index 2, which the unpacker gets as its lower bound. A run that
        // lacks its count or value has to stop there instead of taking 0xBB for it.
        TBytes file{0xAA, 0xBB};
        file.insert(file.end(), input.begin(), input.end());
        return UnpackEscapeRunsBackward(file, 2, rule, out);
    };
}

// The unpacker returns a struct, so the adapter passes on its written member to fit TUnpack.
std::size_t BoogieDown4(const TBytes& input, std::span<std::uint8_t> out)
{
    TByteReader reader(input);
    return UnpackBoogieDown4(reader, out).written;
}

// 0xC1 starts a run with a one-byte count and 0xC3 one with a two-byte count: 0xC3, 1, 1, 6 gives
// 257 sixes.
std::size_t BoogieDown5(const TBytes& input, std::span<std::uint8_t> out)
{
    TByteReader reader(input);
    return UnpackBoogieDown5(reader, 0xC1, 0xC3, out).written;
}

std::size_t MicroIllustrator(const TBytes& input, std::span<std::uint8_t> out)
{
    TByteReader reader(input);
    return UnpackMicroIllustrator(reader, out);
}

// Round brackets pick the count-and-value constructor; braces would pick the one that takes a list
// of elements.
TBytes Repeat(std::size_t count, std::uint8_t value) { return TBytes(count, value); }
TBytes Join(std::initializer_list<TBytes> parts)
{
    TBytes joined;
    for (const TBytes& part : parts) joined.insert(joined.end(), part.begin(), part.end());
    return joined;
}

struct TCase {
    const char* name;
    TUnpack unpack;
    TBytes input;
    TBytes expected;  // everything written, with room to spare
};

TEST(UnpackRuns, Table)
{
    // The doodle rule has the value before the count and writes nothing for count 0, while the
    // count-first rule takes 0 as 256. In the mil streams the top bit marks a literal and the low
    // seven bits are the count; if they are zero, a 16-bit count follows, high byte first, so
    // 0x00, 0x01, 0x02 asks for 258 copies. The bdp4 literal count has its low byte first: 0xFE,
    // 2, 0 copies two bytes.
    const TCase cases[] = {
        {"doodle run", Forward(DoodleRuns()), {0x01, 0xFE, 0xAA, 0x03, 0x02}, {0x01, 0xAA, 0xAA, 0xAA, 0x02}},
        {"doodle count 0", Forward(DoodleRuns()), {0xFE, 0xAA, 0x00, 0x02}, {0x02}},
        {"count first", Forward(CountFirstRuns(0xC2)), {0xC2, 0x02, 0x55, 0x07}, {0x55, 0x55, 0x07}},
        {"count first 0 is 256", Forward(CountFirstRuns(0xC2)), {0xC2, 0x00, 0x55}, Repeat(256, 0x55)},
        {"run cut by the end", Forward(CountFirstRuns(0xC2)), {0x01, 0xC2, 0x05}, {0x01}},
        {"backward", Backward(CountFirstRuns(0xE0)), {0x11, 0x55, 0x03, 0xE0, 0x22}, {0x11, 0x55, 0x55, 0x55, 0x22}},
        {"backward 0 is 256", Backward(CountFirstRuns(0xE0)), {0x55, 0x00, 0xE0}, Repeat(256, 0x55)},
        // A run whose count and value would lie in the load address is cut, not read from it.
        {"backward run cut by the start", Backward(CountFirstRuns(0xE0)), {0x03, 0xE0, 0x22}, {0x22}},
        {"backward escape first", Backward(CountFirstRuns(0xE0)), {0xE0, 0x22}, {0x22}},
        {"bdp4 run and literal", BoogieDown4, {0xFF, 0x03, 0x09, 0xFE, 0x02, 0x00, 0x01, 0x02}, {9, 9, 9, 1, 2}},
        {"bdp4 0 is 256", BoogieDown4, {0xFF, 0x00, 0x07}, Repeat(256, 0x07)},
        {"bdp4 long literal", BoogieDown4, Join({{0xFE, 0x01, 0x01}, Repeat(257, 0x04)}), Repeat(257, 0x04)},
        {"bdp4 not a command", BoogieDown4, {0xFF, 0x02, 0x01, 0x12, 0x33}, {1, 1}},
        {"bdp5", BoogieDown5, {0xC1, 0x02, 0x05, 0xC3, 0x01, 0x01, 0x06, 0x09},
         Join({{5, 5}, Repeat(257, 6), {9}})},
        {"bdp5 0 is 256", BoogieDown5, {0xC1, 0x00, 0x05}, Repeat(256, 5)},
        {"mil run and literal", MicroIllustrator, {0x03, 0x07, 0x82, 0x01, 0x02}, {7, 7, 7, 1, 2}},
        {"mil 16-bit run", MicroIllustrator, {0x00, 0x01, 0x02, 0x04}, Repeat(258, 4)},
        {"mil 16-bit literal", MicroIllustrator, Join({{0x80, 0x01, 0x00}, Repeat(256, 3)}), Repeat(256, 3)},
        {"mil cut literal", MicroIllustrator, {0x85, 0x01, 0x02}, {1, 2}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The longest result here is 260 bytes, so the output never cuts a stream short in this
        // test.
        TBytes out(1000, 0xEE);
        const std::size_t written = c.unpack(c.input, out);
        // A wrong count has to end the test here, since written is used below to form iterators
        // that could otherwise leave out.
        ASSERT_EQ(written, c.expected.size());
        // Backward unpacking fills out from its end.
        const bool backward = std::string_view(c.name).starts_with("backward");
        // The direction comes from the case name, so a new backward case needs a name that starts
        // with "backward".
        const TBytes got = backward ? TBytes(out.end() - static_cast<std::ptrdiff_t>(written), out.end())
                                    : TBytes(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(written));
        EXPECT_EQ(got, c.expected);
    }
}

TEST(UnpackRuns, NeverWritesPastTheOutput)
{
    // Each stream asks for more than four ones, for example 0xC2, 0, 1 for 256 of them. The result
    // is the same for all cases, so expected stays empty.
    const TCase cases[] = {
        {"doodle", Forward(DoodleRuns()), {0xFE, 0x01, 0xFF}, {}},
        {"count first", Forward(CountFirstRuns(0xC2)), {0xC2, 0x00, 0x01}, {}},
        {"backward", Backward(CountFirstRuns(0xE0)), {0x01, 0x00, 0xE0}, {}},
        {"bdp4 run", BoogieDown4, {0xFF, 0x00, 0x01}, {}},
        {"bdp4 literal", BoogieDown4, Join({{0xFE, 0x10, 0x00}, Repeat(16, 1)}), {}},
        {"bdp5", BoogieDown5, {0xC3, 0xFF, 0xFF, 0x01}, {}},
        {"mil run", MicroIllustrator, {0x00, 0xFF, 0xFF, 0x01}, {}},
        {"mil literal", MicroIllustrator, Join({{0xFF}, Repeat(127, 1)}), {}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TBytes buffer(12, 0xEE);
        // The output is bytes 4 to 7, with four 0xEE guard bytes on either side, so an overrun
        // shows in both directions.
        const std::size_t written = c.unpack(c.input, std::span(buffer).subspan(4, 4));
        EXPECT_EQ(written, 4u);
        EXPECT_EQ(buffer, (TBytes{0xEE, 0xEE, 0xEE, 0xEE, 1, 1, 1, 1, 0xEE, 0xEE, 0xEE, 0xEE}));
    }
}

}  // namespace
}  // namespace velkar
