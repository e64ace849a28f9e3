// Any bytes as a Funpainter 2, Funpainter or Gunpaint file: it decodes to a 320 x 200 picture of
// mixed colours, and the writer turns what was decoded into a file that reads back.
#include "FuzzSupport.h"
#include "formats/interlace/TIfliPic.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    velkar::fuzz::UseFuzzSettings(size);
    velkar::fuzz::DecodeAndRewrite<velkar::TIfliPic>({data, size}, {"a.fp2", "a.fun", "a.gun"}, 33694, "b.fp2");
    return 0;
}
