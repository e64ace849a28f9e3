// Any bytes as a file of each plain multicolour bitmap program.
#include "FuzzPicture.h"
#include "formats/bitmap/TCduPaintPic.h"
#include "formats/bitmap/TCentauriLogoPic.h"
#include "formats/bitmap/TCheesePic.h"
#include "formats/bitmap/TDolphinEdPic.h"
#include "formats/bitmap/TGarfieldPic.h"
#include "formats/bitmap/TPicasso64Pic.h"
#include "formats/bitmap/TRainbowPainterPic.h"

// Feeds the same bytes to seven decoders one after another. FuzzPicture returns 0 whether a class
// refuses the bytes or decodes them, so dropping the earlier results loses nothing; a failed check
// aborts the process before the remaining classes run.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace velkar;
    fuzz::FuzzPicture<TCentauriLogoPic>(data, size);
    fuzz::FuzzPicture<TCduPaintPic>(data, size);
    fuzz::FuzzPicture<TCheesePic>(data, size);
    fuzz::FuzzPicture<TGarfieldPic>(data, size);
    fuzz::FuzzPicture<TDolphinEdPic>(data, size);
    fuzz::FuzzPicture<TPicasso64Pic>(data, size);
    return fuzz::FuzzPicture<TRainbowPainterPic>(data, size);
}
