// Any bytes as a TArtStudioWindowPic file.
#include "FuzzPicture.h"
#include "formats/bitmap/TArtStudioWindowPic.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return velkar::fuzz::FuzzPictureAs<velkar::TArtStudioWindowPic>(data, size, {".mwi"});
}
