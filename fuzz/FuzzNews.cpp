// Any bytes as a TNewsPic file.
#include "FuzzPicture.h"
#include "formats/print/TNewsPic.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return velkar::fuzz::FuzzPicture<velkar::TNewsPic>(data, size);
}
