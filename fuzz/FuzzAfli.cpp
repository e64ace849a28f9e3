// Any bytes as an Afli-Editor or Crest Hires-FLI file: decoding must stay in bounds. The two share
// a load address and differ by extension; the file's last bit picks one, so that both layouts are
// reached at the cost of one decode per input.
#include "formats/fli/TAfliPic.h"

#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const bool crest = size > 0 && (data[size - 1] & 1) != 0;
    velkar::TAfliPic picture;
    picture.LoadNamedStream(crest ? "fuzz.hfc" : "fuzz.afl", std::span(data, size));
    if (picture.GetWidth() != 320 || picture.GetHeight() != 200) std::abort();
    return 0;
}
