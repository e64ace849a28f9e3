// Any bytes as a TVbmPic file.
#include "FuzzPicture.h"
#include "formats/other/TVbmPic.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return velkar::fuzz::FuzzPicture<velkar::TVbmPic>(data, size);
}
