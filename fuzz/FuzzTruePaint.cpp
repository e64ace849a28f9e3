// Any bytes as a True Paint program: the backward unpacking either declines or gives a plain
// Multicolor-Interlace file of exactly its size, and the picture class reads the program as a .mci
// file to a 320 x 200 picture.
#include "FuzzSupport.h"
#include "formats/interlace/TMciPic.h"
#include "formats/packing/TruePaintUnpack.h"

#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    velkar::fuzz::UseFuzzSettings(size);
    // The programs load at $0801; every input is taken as one.
    std::vector<std::uint8_t> program(data, data + size);
    if (program.size() >= 2) {
        program[0] = 0x01;
        program[1] = 0x08;
    }
    const auto unpacked = velkar::UnpackTruePaint(program);
    if (unpacked && (unpacked->size() != velkar::kTruePaintUnpackedSize || (*unpacked)[0] != 0x00 || (*unpacked)[1] != 0x9C))
        std::abort();
    velkar::fuzz::DecodeAndRewrite<velkar::TMciPic>(program, {"a.mci"}, 0, "");
    return 0;
}
