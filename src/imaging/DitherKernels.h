#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace velkar {

// How a conversion spreads the difference between a pixel and the colour it gets.
enum class TDitherMethod : std::uint8_t {
    None,            // every pixel takes its nearest allowed colour
    Bayer4,          // ordered: a 4 x 4 threshold matrix
    Bayer8,          // ordered: an 8 x 8 threshold matrix
    FloydSteinberg,  // error diffusion, 7/16 right, 3/16, 5/16 and 1/16 below
    SierraLite,      // error diffusion, 2/4 right, 1/4 below left and below
    Atkinson,        // error diffusion of 6/8 of the error over two rows, 1/8 a tap
};

// The names the command line takes: none, bayer4, bayer8, fs, sierra-lite, atkinson.
std::optional<TDitherMethod> DitherMethodFromName(std::string_view name);
std::string_view DitherMethodName(TDitherMethod method);

// One share of a pixel's error, carried dx columns ahead (in the direction of the scan) and dy rows down.
struct TDiffusionTap {
    int dx;
    int dy;
    float weight;
};

// The taps of an error-diffusion method; empty for the others.
std::span<const TDiffusionTap> DiffusionKernel(TDitherMethod method);

// The threshold of an ordered method at pixel (x, y), evenly spread over -0.5..0.5 with mean 0;
// 0 for the other methods.
float OrderedThreshold(TDitherMethod method, int x, int y);

}  // namespace velkar
