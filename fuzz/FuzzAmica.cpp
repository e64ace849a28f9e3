// Any bytes as a TAmicaPic file.
#include "FuzzPicture.h"
#include "formats/other/TAmicaPic.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return velkar::fuzz::FuzzPicture<velkar::TAmicaPic>(data, size);
}
