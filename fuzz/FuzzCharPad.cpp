// Any bytes as a TCharPadPic file: a CharPad project.
#include "FuzzPicture.h"
#include "formats/sprites/TCharPadPic.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return velkar::fuzz::FuzzPictureAs<velkar::TCharPadPic>(data, size, {".ctm"});
}
