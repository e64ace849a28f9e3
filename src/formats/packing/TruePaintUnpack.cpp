/*
 * Unpacks a program's picture from back to front: the escape table is copied from fixed offsets,
 * then each input byte is looked up in it and written as itself or as a run. Input and output each
 * keep a position that moves down to offset 2. The loop ends when the output is full; input that
 * runs out earlier discards the whole result. The two load address bytes are filled in last.
 */
#include "formats/packing/TruePaintUnpack.h"

#include <array>

namespace velkar {
namespace {

constexpr std::size_t kFirstData = 2;  // below: the load address, neither read nor written
constexpr std::size_t kFillOffset = 79;
constexpr std::size_t kKindOffset = 120;
constexpr std::size_t kEscapeOffset = 129;
// With nine entries the last value lies at 141, the highest table offset read, which the 142-byte
// minimum just covers.
constexpr std::size_t kValueOffset = 133;
constexpr std::size_t kEscapeCount = 9;
constexpr std::uint16_t kMciLoadAddress = 0x9C00;

enum TEscapeKind : std::uint8_t {
    kValuePair = 0,
    kFillRun = 7,
    kFillTriple = 11,
    kRun = 17,
    kTriple = 23,
    kLiteral = 25,
};

// Reads the packed data from the file's end downwards; a read below offset 2 fails.
class TBackwardInput {
public:
    explicit TBackwardInput(std::span<const std::uint8_t> file) : m_file(file), m_next(file.size()) {}

    std::optional<std::uint8_t> Next()
    {
        if (m_next <= kFirstData) return std::nullopt;
        // m_next is one past the byte to read, so the first call returns the file's last byte.
        return m_file[--m_next];
    }

private:
    std::span<const std::uint8_t> m_file;
    std::size_t m_next;
};

// Fills the unpacked file from its end down to offset 2 and never below.
class TBackwardOutput {
public:
    TBackwardOutput() : m_bytes(kTruePaintUnpackedSize, 0), m_next(kTruePaintUnpackedSize) {}

    bool Full() const { return m_next <= kFirstData; }
    void Put(std::size_t count, std::uint8_t value)
    {
        // A run may ask for more than is left: with m_next at 4, a count of 5 writes offsets 3 and
        // 2 and drops the rest.
        for (; count > 0 && !Full(); --count) m_bytes[--m_next] = value;
    }
    // Moves the buffer out, so this must be the last use of the object.
    std::vector<std::uint8_t> Take() { return std::move(m_bytes); }

private:
    std::vector<std::uint8_t> m_bytes;
    std::size_t m_next;
};

struct TEscapeTable {
    std::array<std::uint8_t, kEscapeCount> escapes{};
    std::array<std::uint8_t, kEscapeCount> kinds{};
    std::array<std::uint8_t, kEscapeCount> values{};
    std::uint8_t fill = 0;
};

TEscapeTable EscapeTableOf(std::span<const std::uint8_t> file)
{
    TEscapeTable table;
    for (std::size_t e = 0; e < kEscapeCount; ++e) {
        table.escapes[e] = file[kEscapeOffset + e];
        table.kinds[e] = file[kKindOffset + e];
        table.values[e] = file[kValueOffset + e];
    }
    table.fill = file[kFillOffset];
    return table;
}

// The escape a byte is, searched from the last entry down.
std::optional<std::size_t> EscapeOf(const TEscapeTable& table, std::uint8_t byte)
{
    // The test comes before the decrement takes effect, so the unsigned index runs 8 to 0 without
    // wrapping. When an escape occurs twice, the higher entry wins.
    for (std::size_t e = kEscapeCount; e-- > 0;)
        if (table.escapes[e] == byte) return e;
    return std::nullopt;
}

// One step: the byte just read and what its escape kind takes; false when the input ends inside it.
bool UnpackStep(const TEscapeTable& table, std::uint8_t byte, TBackwardInput& input, TBackwardOutput& output)
{
    const std::optional<std::size_t> escape = EscapeOf(table, byte);
    if (!escape) {
        output.Put(1, byte);
        return true;
    }
    const std::uint8_t kind = table.kinds[*escape];
    switch (kind) {
    case kValuePair:
        output.Put(2, table.values[*escape]);
        return true;
    case kFillRun: {
        const auto count = input.Next();
        if (!count) return false;
        // Widened before adding: a count byte of 255 gives 257 copies, and 0 gives 2.
        output.Put(std::size_t{*count} + 2, table.fill);
        return true;
    }
    case kFillTriple:
        output.Put(3, table.fill);
        return true;
    case kRun: {
        // The count is read first and so lies at the higher file offset, with the value just below
        // it; swapping these reads would exchange the two.
        const auto count = input.Next();
        const auto value = input.Next();
        if (!count || !value) return false;
        output.Put(std::size_t{*count} + 2, *value);
        return true;
    }
    case kTriple:
    case kLiteral: {
        const auto value = input.Next();
        if (!value) return false;
        output.Put(kind == kTriple ? 3 : 1, *value);
        return true;
    }
    default:
        output.Put(1, byte);
        return true;
    }
}

}  // namespace

std::optional<std::vector<std::uint8_t>> UnpackTruePaint(std::span<const std::uint8_t> file)
{
    // Must precede EscapeTableOf, which indexes the file without checking its length.
    if (file.size() < kTruePaintHeaderSize) return std::nullopt;
    const TEscapeTable table = EscapeTableOf(file);
    TBackwardInput input(file);
    TBackwardOutput output;
    // Each successful step writes at least one byte, so the loop ends either with a full output or
    // with the input used up.
    while (!output.Full()) {
        const auto byte = input.Next();
        if (!byte || !UnpackStep(table, *byte, input, output)) return std::nullopt;
    }
    std::vector<std::uint8_t> unpacked = output.Take();
    // Stored low byte first: $00, then $9C.
    unpacked[0] = static_cast<std::uint8_t>(kMciLoadAddress & 0xFF);
    unpacked[1] = static_cast<std::uint8_t>(kMciLoadAddress >> 8);
    return unpacked;
}

}  // namespace velkar
