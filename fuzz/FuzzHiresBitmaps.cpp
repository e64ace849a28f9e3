// Any bytes as a file of each plain hires bitmap program.
#include "FuzzPicture.h"
#include "formats/bitmap/THiresBitmapPic.h"
#include "formats/bitmap/THiresEditorPic.h"
#include "formats/bitmap/TImageSystemPic.h"
#include "formats/bitmap/TRunPaintMonoPic.h"
#include "formats/bitmap/TStarPainterPic.h"

// Runs one input through five decoders in turn, each on a fresh picture object. An EVelkarError
// while loading ends only that class's call, so the later classes still get the same bytes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace velkar;
    fuzz::FuzzPicture<THiresBitmapPic>(data, size);
    fuzz::FuzzPicture<TRunPaintMonoPic>(data, size);
    fuzz::FuzzPicture<TStarPainterPic>(data, size);
    fuzz::FuzzPicture<THiresEditorPic>(data, size);
    return fuzz::FuzzPicture<TImageSystemPic>(data, size);
}
