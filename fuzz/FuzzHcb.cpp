// Any bytes as a THcbPic file.
#include "FuzzPicture.h"
#include "formats/fli/THcbPic.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return velkar::fuzz::FuzzPicture<velkar::THcbPic>(data, size);
}
