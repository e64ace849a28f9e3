// Any bytes as an Interlaced Logo Editor or Multi-Lace Editor file.
#include "FuzzPicture.h"
#include "formats/sprites/TCharsetInterlacePic.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return velkar::fuzz::FuzzPictureAs<velkar::TCharsetInterlacePic>(data, size, {".ile", ".mle"});
}
