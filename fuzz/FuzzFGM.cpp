// Any bytes as a TFGMPic file.
#include "FuzzPicture.h"
#include "formats/other/TFGMPic.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return velkar::fuzz::FuzzPicture<velkar::TFGMPic>(data, size);
}
