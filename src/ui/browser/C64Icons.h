#pragma once

#include <QImage>

namespace velkar {

// The generic icon of a C64 file in the directory list: a breadbin computer seen from above, its
// brown case, the rows of keys and the function keys at the right. Large 24 x 21 (the size of a
// GEOS file icon), small 16 x 16.
constexpr int kC64IconWidth = 24;
constexpr int kC64IconHeight = 21;
constexpr int kC64SmallIconSize = 16;

QImage LargeC64Icon();
QImage SmallC64Icon();

}  // namespace velkar
