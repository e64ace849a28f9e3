// Any bytes as a Multicolor-Interlace or Drazlace file (and one named otherwise): it decodes to a
// 320 x 200 picture of mixed colours, and the writer turns what was decoded into a file that reads back.
#include "FuzzSupport.h"
#include "formats/interlace/TMciPic.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    velkar::fuzz::UseFuzzSettings(size);
    velkar::fuzz::DecodeAndRewrite<velkar::TMciPic>({data, size}, {"a.mci", "a.drl", "a.dlp", "a.bin"}, 19434, "b.mci");
    return 0;
}
