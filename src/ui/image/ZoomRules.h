#pragma once

namespace velkar {

// The frame's scale bar runs from 0 to 100; position 50 is the picture's own size.
constexpr int kScaleBarOriginal = 50;
constexpr int kScaleBarMagnifierStart = 10;

// Positions near the three useful scales snap to them: 46..55 to 50 (1), 76..85 to 80 (about 2),
// 16..25 to 20 (about 1/2).
int SnapScalePosition(int position);
// The view's scale for a bar position: 10^((position - 50) / 100).
double ScaleOfPosition(int position);
// The magnifier's enlargement for a bar position: 10^(position / 50).
double MagnificationOfPosition(int position);

}  // namespace velkar
