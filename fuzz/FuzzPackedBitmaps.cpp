// Any bytes as a file of each packed multicolour program.
#include "FuzzPicture.h"
#include "formats/bitmap/TBoogieDownPic.h"
#include "formats/bitmap/TDrazPaintPic.h"
#include "formats/bitmap/TMicroIllustratorPic.h"
#include "formats/bitmap/TZoomaticPic.h"

// Tries four decoders on one input, in sequence. Each class that accepts the bytes must also save
// and draw its picture, so one input can exercise several writers.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace velkar;
    fuzz::FuzzPicture<TDrazPaintPic>(data, size);
    fuzz::FuzzPicture<TMicroIllustratorPic>(data, size);
    fuzz::FuzzPicture<TBoogieDownPic>(data, size);
    return fuzz::FuzzPicture<TZoomaticPic>(data, size);
}
