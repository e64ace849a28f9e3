// Any bytes as a TCommodoreGrafixPic file: a RIFF container of multicolour frames.
#include "FuzzPicture.h"
#include "formats/other/TCommodoreGrafixPic.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return velkar::fuzz::FuzzPicture<velkar::TCommodoreGrafixPic>(data, size);
}
