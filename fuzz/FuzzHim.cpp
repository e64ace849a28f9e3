// Any bytes as a THimPic file, raw or packed.
#include "FuzzPicture.h"
#include "formats/fli/THimPic.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return velkar::fuzz::FuzzPicture<velkar::THimPic>(data, size);
}
