// Any bytes as a TMufliPic file, plain or packed, and as a MUFLI interlace file (two MUFLI frames).
#include "FuzzPicture.h"
#include "formats/fli/TMufliPic.h"
#include "formats/interlace/TMufliInterlacePic.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    velkar::fuzz::FuzzPicture<velkar::TMufliInterlacePic>(data, size);
    return velkar::fuzz::FuzzPicture<velkar::TMufliPic>(data, size);
}
