// Any bytes as a TPFoxPic file.
#include "FuzzPicture.h"
#include "formats/print/TPFoxPic.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return velkar::fuzz::FuzzPicture<velkar::TPFoxPic>(data, size);
}
