// Any bytes as a Flip, FLI Graph, FLI Editor, Flimatic or EMC-editor file: decoding (the backward
// unpacker included) must stay in bounds and end in a picture of the layout's size. The layouts are
// told apart by extension and several by exact length; the first byte (the load address, which no
// layout checks) picks the name, so that every length reaches every layout.
#include "formats/fli/TFliVariantPic.h"

#include <array>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static constexpr std::array kNames{"fuzz.fbi", "fuzz.flg", "fuzz.fed", "fuzz.flm", "fuzz.emc"};
    const std::size_t choice = size > 0 ? data[0] % kNames.size() : 0;
    velkar::TFliVariantPic picture;
    picture.LoadNamedStream(kNames[choice], std::span(data, size));
    const int height = choice == 4 ? 192 : 200;
    if (picture.GetWidth() != 320 || picture.GetHeight() != height) std::abort();
    if (picture.Picture().Width() != 320 || picture.Picture().Height() != height) std::abort();
    return 0;
}
