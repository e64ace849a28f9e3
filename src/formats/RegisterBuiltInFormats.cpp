#include "formats/RegisterBuiltInFormats.h"

#include "formats/TAfliPic.h"
#include "formats/TBfliPic.h"
#include "formats/TFliPic.h"
#include "formats/TPcPic.h"

namespace velkar {

// The order is behaviour: a format registered later wins for the same extension, so the
// settings-defined formats override the PC pictures and the first C64 rows, and are overridden by
// the rows after them.
void RegisterBuiltInFormats(TPictureRegistry& registry)
{
    RegisterPcPictures(registry);   // every PC picture but GIF
    RegisterAfliPic(registry);      // afl, hfc
    RegisterFliPic(registry);       // bml, fli
    RegisterGifPictures(registry);  // gif
    RegisterBfliPic(registry);      // bfl, bfli
}

}  // namespace velkar
