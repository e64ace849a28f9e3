// Any bytes as a TXfliPic file: packed X-FLI.
#include "FuzzPicture.h"
#include "formats/fli/TXfliPic.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return velkar::fuzz::FuzzPicture<velkar::TXfliPic>(data, size);
}
