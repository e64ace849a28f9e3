// Any bytes as a Flash FLI or Pixel Perfect file (raw or packed): decoding must stay in bounds and end
// in a 320 x 200 picture of mixed colours. The first byte (the load address, not checked) picks the
// name; the length picks the option set.
#include "FuzzSupport.h"
#include "formats/interlace/TFliInterlacePic.h"

#include <array>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    velkar::fuzz::UseFuzzSettings(size);
    static constexpr std::array kNames{"fuzz.ffli", "fuzz.ffl", "fuzz.pp", "fuzz.ppp"};
    velkar::TFliInterlacePic picture;
    picture.LoadNamedStream(kNames[size > 0 ? data[0] % kNames.size() : 0], std::span(data, size));
    if (picture.IndexMap().Width() != 320 || picture.IndexMap().Height() != 200) std::abort();
    if (picture.Picture().Width() != 320 || picture.Picture().Height() != 200) std::abort();
    return 0;
}
