#pragma once

// The escape-byte run-length schemes of the C64 paint programs besides the FLI packers' one
// (UnpackEscapeRle): a byte equal to the escape starts a run of a count and a value, in the order
// the program wrote them; any other byte stands for itself. Programs differ in that order and in
// what a count of 0 means.

#include "core/TByteReader.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace velkar {

enum class TRunOrder : std::uint8_t { CountThenValue, ValueThenCount };
enum class TZeroCount : std::uint8_t { Nothing, Means256 };

struct TEscapeRuns {
    std::uint8_t escape;
    TRunOrder order;
    TZeroCount zeroCount;
};

// Doodle's packer ($FE, value, count; 0 writes nothing) and the one of Boogie Down Paint, the
// super-hires editors and Loadstar's sprite files (escape, count, value; 0 writes 256).
constexpr TEscapeRuns DoodleRuns() { return {0xFE, TRunOrder::ValueThenCount, TZeroCount::Nothing}; }
constexpr TEscapeRuns CountFirstRuns(std::uint8_t escape)
{
    return {escape, TRunOrder::CountThenValue, TZeroCount::Means256};
}

// Unpacks from reader into out until out is full or the reader ends; a run that does not fit is cut
// at out's end, and a run cut by the end of the data writes nothing. Returns the count of bytes written
// from out's start.
std::size_t UnpackEscapeRuns(TByteReader& reader, const TEscapeRuns& rule, std::span<std::uint8_t> out);

// The packers that work from the end of memory downwards: source is read from its last byte down to
// offset stop (a run stands in the file as value, count, escape) and out is filled from its end.
// Returns the count of bytes written, the last ones of out.
std::size_t UnpackEscapeRunsBackward(std::span<const std::uint8_t> source, std::size_t stop, const TEscapeRuns& rule,
                                     std::span<std::uint8_t> out);

}  // namespace velkar
