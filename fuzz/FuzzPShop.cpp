// Any bytes as a TPShopPic file.
#include "FuzzPicture.h"
#include "formats/print/TPShopPic.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return velkar::fuzz::FuzzPicture<velkar::TPShopPic>(data, size);
}
