// Any bytes as a TEpsPic file.
#include "FuzzPicture.h"
#include "formats/other/TEpsPic.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return velkar::fuzz::FuzzPicture<velkar::TEpsPic>(data, size);
}
