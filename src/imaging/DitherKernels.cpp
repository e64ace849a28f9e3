/*
 * Holds the constant tables behind the dither methods and answers lookups on them. One shared
 * table translates names to methods and back. An ordered method has thresholds but no taps, a
 * diffusion method has taps but no thresholds, and each lookup returns a neutral value, an empty
 * span or 0, for a method outside its kind.
 */
#include "imaging/DitherKernels.h"

#include <array>

namespace velkar {
namespace {

struct TNamedMethod {
    std::string_view name;
    TDitherMethod method;
};

constexpr std::array kMethodNames{
    TNamedMethod{"none", TDitherMethod::None},         TNamedMethod{"bayer4", TDitherMethod::Bayer4},
    TNamedMethod{"bayer8", TDitherMethod::Bayer8},     TNamedMethod{"fs", TDitherMethod::FloydSteinberg},
    TNamedMethod{"sierra-lite", TDitherMethod::SierraLite}, TNamedMethod{"atkinson", TDitherMethod::Atkinson},
};

// The weights add up to 1, so an error of 16 is passed on whole as 7, 3, 5 and 1. Taps with dy 0
// point ahead only, to pixels the scan has yet to reach.
constexpr std::array kFloydSteinberg{TDiffusionTap{1, 0, 7 / 16.0f}, TDiffusionTap{-1, 1, 3 / 16.0f},
                                     TDiffusionTap{0, 1, 5 / 16.0f}, TDiffusionTap{1, 1, 1 / 16.0f}};
constexpr std::array kSierraLite{TDiffusionTap{1, 0, 2 / 4.0f}, TDiffusionTap{-1, 1, 1 / 4.0f},
                                 TDiffusionTap{0, 1, 1 / 4.0f}};
constexpr std::array kAtkinson{TDiffusionTap{1, 0, 1 / 8.0f},  TDiffusionTap{2, 0, 1 / 8.0f},
                               TDiffusionTap{-1, 1, 1 / 8.0f}, TDiffusionTap{0, 1, 1 / 8.0f},
                               TDiffusionTap{1, 1, 1 / 8.0f},  TDiffusionTap{0, 2, 1 / 8.0f}};

// The Bayer matrix of side 2^order: each doubling places the four quadrants 0, 2, 3, 1 apart.
template <int kSide> constexpr std::array<std::array<int, kSide>, kSide> BayerMatrix()
{
    std::array<std::array<int, kSide>, kSide> m{};
    for (int side = 1; side < kSide; side *= 2)
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) {
                // Read before its cell is overwritten below. The first pass turns 0 into the rows
                // 0 2 and 3 1; the second makes the top row 0 8 2 10.
                const int v = m[y][x] * 4;
                m[y][x] = v;
                m[y][x + side] = v + 2;
                m[y + side][x] = v + 3;
                m[y + side][x + side] = v + 1;
            }
    return m;
}

constexpr auto kBayer4 = BayerMatrix<4>();
constexpr auto kBayer8 = BayerMatrix<8>();

}  // namespace

std::optional<TDitherMethod> DitherMethodFromName(std::string_view name)
{
    for (const TNamedMethod& entry : kMethodNames)
        if (entry.name == name) return entry.method;
    return std::nullopt;
}

std::string_view DitherMethodName(TDitherMethod method)
{
    for (const TNamedMethod& entry : kMethodNames)
        if (entry.method == method) return entry.name;
    // Reached only by a value that is not in the table.
    return "none";
}

std::span<const TDiffusionTap> DiffusionKernel(TDitherMethod method)
{
    switch (method) {
    case TDitherMethod::FloydSteinberg: return kFloydSteinberg;
    case TDitherMethod::SierraLite: return kSierraLite;
    case TDitherMethod::Atkinson: return kAtkinson;
    default: return {};
    }
}

float OrderedThreshold(TDitherMethod method, int x, int y)
{
    switch (method) {
    // The mask repeats the matrix across the picture. The added half centres the steps: cell 0
    // gives -0.46875, cell 15 gives 0.46875.
    case TDitherMethod::Bayer4: return (kBayer4[y & 3][x & 3] + 0.5f) / 16.0f - 0.5f;
    case TDitherMethod::Bayer8: return (kBayer8[y & 7][x & 7] + 0.5f) / 64.0f - 0.5f;
    default: return 0.0f;
    }
}

}  // namespace velkar
