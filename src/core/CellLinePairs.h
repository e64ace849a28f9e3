#pragma once

#include <array>

namespace velkar {

// A line of a multicolour FLI cell has four double pixels and room for two screen colours: one way
// of fitting it keeps two of the pixels' colours and gives the other two pixels the nearest colour
// they can have. The writers and the converters try the six ways in this order, and the order is a
// tie rule: which of equally good ways wins decides the colours a pixel gets.
struct TCellLinePair {
    int kept1;   // positions 0..3 of the kept colours, in position order
    int kept2;
    int other1;  // the two pixels that take a nearest colour
    int other2;
};

constexpr std::array<TCellLinePair, 6> kCellLinePairs{{
    {0, 1, 2, 3},
    {0, 2, 1, 3},
    {0, 3, 1, 2},
    {1, 2, 0, 3},
    {2, 3, 0, 1},
    {1, 3, 0, 2},
}};

}  // namespace velkar
