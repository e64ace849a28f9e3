// Any bytes as a TFluffPic file: a FLUFF64 picture.
#include "FuzzPicture.h"
#include "formats/other/TFluffPic.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return velkar::fuzz::FuzzPictureAs<velkar::TFluffPic>(data, size, {".flf"});
}
