#pragma once

// True Paint saves its multicolour interlace pictures as self-starting programs: load address
// $0801, a BASIC line with a depacker, then the packed picture. Unpacked, the data is a plain
// 19434-byte Multicolor-Interlace file.
//
// The packed data run backwards: input is read from the file's last byte down towards offset 2,
// output is written from the end of the 19434-byte file down to offset 2 (the load address is
// not produced). The depacker's tables sit at fixed offsets of the program: for e = 0 .. 8 an
// escape byte at 129 + e, its kind at 120 + e and, for kind 0, a value at 133 + e; a fill byte
// at 79. A byte equal to an escape (searched from e = 8 down) stands for
//   kind  0: two copies of the value at 133 + e
//   kind  7: the next input byte n, then n + 2 copies of the fill byte
//   kind 11: three copies of the fill byte
//   kind 17: the next input bytes n and v, then n + 2 copies of v
//   kind 23: the next input byte v, then three copies of v
//   kind 25: the next input byte v once (an escaped literal)
// and any other kind, like any byte that matches no escape, for itself.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace velkar {

constexpr std::size_t kTruePaintHeaderSize = 142;  // the program's tables end here
constexpr std::size_t kTruePaintUnpackedSize = 19434;

// The plain Multicolor-Interlace file (load address $9C00) a True Paint program holds; nothing when
// the file is shorter than the program's tables or its input ends before the picture is complete
// (it is no True Paint file). A run reaching below offset 2 is cut there.
std::optional<std::vector<std::uint8_t>> UnpackTruePaint(std::span<const std::uint8_t> file);

}  // namespace velkar
