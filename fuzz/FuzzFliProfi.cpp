// Any bytes as a TFliProfiPic file.
#include "FuzzPicture.h"
#include "formats/fli/TFliProfiPic.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return velkar::fuzz::FuzzPicture<velkar::TFliProfiPic>(data, size);
}
