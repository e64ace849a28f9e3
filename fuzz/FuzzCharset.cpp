// Any bytes as a TCharsetPic file: character sets and Logo Painter screens.
#include "FuzzPicture.h"
#include "formats/sprites/TCharsetPic.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return velkar::fuzz::FuzzPictureAs<velkar::TCharsetPic>(data, size, {".64c", ".g", ".zs", ".lp3"});
}
