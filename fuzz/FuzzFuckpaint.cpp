// Any bytes as a TFuckpaintPic file: Fuckpaint's layout, or a Funpainter 2 file by its content.
#include "FuzzPicture.h"
#include "formats/interlace/TFuckpaintPic.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return velkar::fuzz::FuzzPicture<velkar::TFuckpaintPic>(data, size);
}
