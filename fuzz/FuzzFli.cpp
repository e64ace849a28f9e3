// Any bytes as an FLI-Designer or FLI-Editor file: decoding must stay in bounds.
#include "formats/fli/TFliPic.h"

#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    velkar::TFliPic picture;
    picture.LoadNamedStream("fuzz.fli", std::span(data, size));
    if (picture.GetWidth() != 320 || picture.GetHeight() != 200) std::abort();
    return 0;
}
