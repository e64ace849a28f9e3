// Any bytes as a Funpainter 2, Funpainter or Gunpaint file: each decodes to a 320 x 200 picture of
// mixed colours, and the writer turns what was decoded into a file that reads back.
#include "FuzzSupport.h"
#include "formats/TIfliPic.h"

#include <cstdlib>
#include <span>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    velkar::fuzz::UseFuzzSettings(size);
    const std::span<const std::uint8_t> bytes(data, size);
    for (const char* name : {"a.fp2", "a.fun", "a.gun"}) {
        velkar::TIfliPic picture;
        picture.LoadNamedStream(name, bytes);
        if (picture.IndexMap().Width() != 320 || picture.IndexMap().Height() != 200) std::abort();
        if (picture.Picture().Width() != 320 || picture.Picture().Height() != 200) std::abort();
        if (size % 8 != 0) continue;  // the writer is slower than the readers: a share of the inputs
        std::vector<std::uint8_t> written;
        picture.SaveToStream(written);
        if (written.size() != 33694) std::abort();
        velkar::TIfliPic reread;
        reread.LoadNamedStream("b.fp2", written);
        if (reread.LoadStatus() != velkar::TLoadStatus::Ok) std::abort();
    }
    return 0;
}
