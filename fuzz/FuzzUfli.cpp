// Any bytes as a TUfliPic file, raw or packed, and as a packed UIFLI-editor file (two UFLI frames).
#include "FuzzPicture.h"
#include "formats/fli/TUfliPic.h"
#include "formats/interlace/TUifliPic.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    velkar::fuzz::FuzzPicture<velkar::TUifliPic>(data, size);
    return velkar::fuzz::FuzzPicture<velkar::TUfliPic>(data, size);
}
