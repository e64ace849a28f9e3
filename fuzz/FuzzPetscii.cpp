// Any bytes as a TPetsciiPic file: PETSCII screens.
#include "FuzzPicture.h"
#include "formats/sprites/TPetsciiPic.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return velkar::fuzz::FuzzPictureAs<velkar::TPetsciiPic>(data, size, {".pet", ".pdr", ".pbot", ".scr"});
}
