// Any bytes as a super-hires interlace file of each extension (raw or P-RLE packed; sif: two frames packed from their end), and as an
// Image System .ish file, which reads 30738 bytes as one of them.
#include "FuzzPicture.h"
#include "formats/bitmap/TImageSystemPic.h"
#include "formats/sprites/TSuperHiresInterlacePic.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace velkar;
    fuzz::FuzzPicture<TImageSystemPic>(data, size, ".ish");
    return fuzz::FuzzPictureAs<TSuperHiresInterlacePic>(data, size, {".esh", ".shi", ".sif", ".ish"});
}
