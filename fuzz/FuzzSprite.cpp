// Any bytes as a TSpritePic file: SpritePad and SEUCK sprite sets.
#include "FuzzPicture.h"
#include "formats/sprites/TSpritePic.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return velkar::fuzz::FuzzPictureAs<velkar::TSpritePic>(data, size, {".spd", ".a"});
}
