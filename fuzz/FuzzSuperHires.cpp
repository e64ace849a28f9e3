// Any bytes as a TSuperHiresPic file of each of its extensions, plain or packed.
#include "FuzzPicture.h"
#include "formats/sprites/TSuperHiresPic.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return velkar::fuzz::FuzzPictureAs<velkar::TSuperHiresPic>(data, size,
                                                               {".sh1", ".sh2", ".she", ".shf", ".shs", ".shx"});
}
