// Any bytes as a TPMasterPic file.
#include "FuzzPicture.h"
#include "formats/print/TPMasterPic.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return velkar::fuzz::FuzzPicture<velkar::TPMasterPic>(data, size);
}
