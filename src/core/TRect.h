#pragma once

namespace velkar {

// A rectangle that holds its left and top edge but not its right and bottom edge.
struct TRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    constexpr int Width() const { return right - left; }
    constexpr int Height() const { return bottom - top; }
    constexpr bool IsEmpty() const { return right <= left || bottom <= top; }
    bool operator==(const TRect&) const = default;
};

constexpr TRect RectOfSize(int width, int height) { return TRect{0, 0, width, height}; }

}  // namespace velkar
