// Any bytes as a GoDot picture or clip: decoding must end in a picture, and writing that picture's
// index map and reading it back must give the same map.
#include "formats/godot/TGodPic.h"

#include <cstdlib>
#include <span>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    velkar::TGodPic picture;
    picture.LoadFromStream(std::span<const std::uint8_t>(data, size));
    if (picture.Picture().Width() != picture.IndexMap().Width()) std::abort();

    std::vector<std::uint8_t> written;
    picture.SaveToStream(written);
    velkar::TGodPic reread;
    reread.LoadFromStream(written);
    if (!(reread.IndexMap() == picture.IndexMap())) std::abort();
    return 0;
}
