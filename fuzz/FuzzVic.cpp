// Any bytes as a TVicPic file, read as the format its length names.
#include "FuzzPicture.h"
#include "formats/bitmap/TVicPic.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return velkar::fuzz::FuzzPicture<velkar::TVicPic>(data, size);
}
