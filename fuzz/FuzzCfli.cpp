// Any bytes as a CFLI Designer file: decoding must stay in bounds and end in a 320 x 200 picture.
#include "formats/fli/TCfliPic.h"

#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    velkar::TCfliPic picture;
    picture.LoadNamedStream("fuzz.cfli", std::span(data, size));
    if (picture.GetWidth() != 320 || picture.GetHeight() != 200) std::abort();
    if (picture.Picture().Width() != 320 || picture.Picture().Height() != 200) std::abort();
    return 0;
}
