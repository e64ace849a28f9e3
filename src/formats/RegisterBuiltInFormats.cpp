#include "formats/RegisterBuiltInFormats.h"

#include "formats/TEciPic.h"
#include "formats/TIfliPic.h"
#include "formats/TMciPic.h"

namespace velkar {

// The order is behaviour: a format registered later wins for the same extension.
//   PC pictures except GIF (bmp, jpg, png, tif, tga, pcx, ...)
//   afl, hfc (TAfliPic); bml, fli (TFliPic); 4bt, clp (TGodPic); mci, drl, dlp (TMciPic);
//   fp2, fun, gun (TIfliPic)
//   the Format<n> sections of velkar.ini (TIniPic): they override everything above
//   ami (TAmicaPic); gif (PC pictures)
//   geo (TGeoPic); nsr (TNewsPic); fgm (TFGMPic); eps (TEpsPic); vbm (TVbmPic);
//   gb, bs, pg (TPFoxPic); pm (TPMasterPic); psa, psb, ps (TPShopPic); shp (TLoadPic);
//   eci, ecp (TEciPic); bfl, bfli (TBfliPic)
void RegisterBuiltInFormats(TPictureRegistry& registry)
{
    RegisterMciPic(registry);
    RegisterIfliPic(registry);
    RegisterEciPic(registry);
}

}  // namespace velkar
