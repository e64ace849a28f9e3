// Any bytes as a TNufliPic file, raw or packed.
#include "FuzzPicture.h"
#include "formats/fli/TNufliPic.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return velkar::fuzz::FuzzPicture<velkar::TNufliPic>(data, size);
}
