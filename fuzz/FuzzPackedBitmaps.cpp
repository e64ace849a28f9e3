// Any bytes as a file of each packed multicolour program.
#include "FuzzPicture.h"
#include "formats/TBoogieDownPic.h"
#include "formats/TDrazPaintPic.h"
#include "formats/TMicroIllustratorPic.h"
#include "formats/TZoomaticPic.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace velkar;
    fuzz::FuzzPicture<TDrazPaintPic>(data, size);
    fuzz::FuzzPicture<TMicroIllustratorPic>(data, size);
    fuzz::FuzzPicture<TBoogieDownPic>(data, size);
    return fuzz::FuzzPicture<TZoomaticPic>(data, size);
}
