// Any bytes as a TUfliPic file, raw or packed.
#include "FuzzPicture.h"
#include "formats/TUfliPic.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return velkar::fuzz::FuzzPicture<velkar::TUfliPic>(data, size);
}
