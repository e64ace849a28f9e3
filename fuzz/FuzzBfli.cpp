// Any bytes as a BFLI file: decoding must stay in bounds.
#include "formats/fli/TBfliPic.h"

#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    velkar::TBfliPic picture;
    picture.LoadNamedStream("fuzz.bfli", std::span(data, size));
    if (picture.GetWidth() != 320 || picture.GetHeight() != 400) std::abort();
    return 0;
}
