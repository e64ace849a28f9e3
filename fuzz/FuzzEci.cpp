// Any bytes as an ECI file, plain or packed: it decodes to a 320 x 200 picture of mixed colours.
#include "FuzzSupport.h"
#include "formats/interlace/TEciPic.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    velkar::fuzz::UseFuzzSettings(size);
    velkar::fuzz::DecodeAndRewrite<velkar::TEciPic>({data, size}, {"a.eci", "a.ecp"}, 0, "");
    return 0;
}
