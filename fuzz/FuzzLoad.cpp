// Any bytes as a TLoadPic file.
#include "FuzzPicture.h"
#include "formats/other/TLoadPic.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return velkar::fuzz::FuzzPicture<velkar::TLoadPic>(data, size);
}
