// Any bytes as a Hireslace Editor, Feniks Hires Interlace, Interlace Hires Editor or Vertical Hires
// Interlace Editor file (raw or V-RLE packed): decoding must stay in bounds and end in a 320 x 200
// picture of mixed colours. The first byte (the load address, not checked) picks the name.
#include "FuzzSupport.h"
#include "formats/interlace/THiresInterlacePic.h"

#include <array>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    velkar::fuzz::UseFuzzSettings(size);
    static constexpr std::array kNames{"fuzz.hle", "fuzz.hlf", "fuzz.ihe", "fuzz.vhi"};
    velkar::THiresInterlacePic picture;
    picture.LoadNamedStream(kNames[size > 0 ? data[0] % kNames.size() : 0], std::span(data, size));
    if (picture.IndexMap().Width() != 320 || picture.IndexMap().Height() != 200) std::abort();
    if (picture.Picture().Width() != 320 || picture.Picture().Height() != 200) std::abort();
    return 0;
}
