#include "formats/RegisterBuiltInFormats.h"

#include "formats/TAfliPic.h"
#include "formats/TAmicaPic.h"
#include "formats/TBfliPic.h"
#include "formats/TCfliPic.h"
#include "formats/TEciPic.h"
#include "formats/TEpsPic.h"
#include "formats/TFliInterlacePic.h"
#include "formats/TFliVariantPic.h"
#include "formats/TFGMPic.h"
#include "formats/TFliPic.h"
#include "formats/TGeoPic.h"
#include "formats/TGodPic.h"
#include "formats/THiresInterlacePic.h"
#include "formats/TIfliPic.h"
#include "formats/TIniPic.h"
#include "formats/TLoadPic.h"
#include "formats/TMciPic.h"
#include "formats/TNufliPic.h"
#include "formats/TNewsPic.h"
#include "formats/TPFoxPic.h"
#include "formats/TPMasterPic.h"
#include "formats/TPShopPic.h"
#include "formats/TPcPic.h"
#include "formats/TVbmPic.h"
// Character, sprite and PETSCII pictures, Hires Manager and the sprite-overlay editors.
#include "formats/TCharsetPic.h"
#include "formats/TSpritePic.h"
#include "formats/TCharPadPic.h"
#include "formats/TPetsciiPic.h"
#include "formats/TFluffPic.h"
#include "formats/THimPic.h"
#include "formats/TVicPic.h"

// Plain and packed bitmaps of further paint programs.
#include "formats/TCduPaintPic.h"
#include "formats/TCentauriLogoPic.h"
#include "formats/TCheesePic.h"
#include "formats/TDolphinEdPic.h"
#include "formats/TGarfieldPic.h"
#include "formats/THiresBitmapPic.h"
#include "formats/THiresEditorPic.h"
#include "formats/TImageSystemPic.h"
#include "formats/TPicasso64Pic.h"
#include "formats/TRainbowPainterPic.h"
#include "formats/TRunPaintMonoPic.h"
#include "formats/TStarPainterPic.h"
#include "formats/TBoogieDownPic.h"
#include "formats/TDrazPaintPic.h"
#include "formats/TMicroIllustratorPic.h"
#include "formats/TZoomaticPic.h"
// The super-hires sprite-overlay editors and Art Studio windows.
#include "formats/TArtStudioWindowPic.h"
#include "formats/TSuperHiresPic.h"
#include "formats/TUfliPic.h"
#include "formats/TFliProfiPic.h"
#include "formats/TFuckpaintPic.h"
#include "formats/THcbPic.h"
// The last interlaced editors: sprites over narrow hires bitmaps, character logos.
#include "formats/TCharsetInterlacePic.h"
#include "formats/TSuperHiresInterlacePic.h"
#include "formats/TUifliPic.h"
// Misnamed files read as the built-in layout their length identifies.
#include "formats/IdentifiedLayouts.h"

namespace velkar {

// The order is behaviour: a format registered later wins for the same extension, so the
// settings-defined formats override the PC pictures and the first C64 rows, and are overridden by
// the rows after them.
void RegisterBuiltInFormats(TPictureRegistry& registry)
{
    RegisterPcPictures(registry);   // every PC picture but GIF
    RegisterAfliPic(registry);      // afl, hfc
    RegisterFliPic(registry);       // bml, fli
    RegisterGodPic(registry);       // 4bt, clp
    RegisterMciPic(registry);       // mci, drl, dlp
    RegisterIfliPic(registry);      // fp2, fun, gun
    RegisterIniFormats(registry);   // the Format<n> sections of velkar.ini
    RegisterAmicaPic(registry);     // ami
    RegisterGifPictures(registry);  // gif
    RegisterGeoPic(registry);       // geo
    RegisterNewsPic(registry);      // nsr
    RegisterFGMPic(registry);       // fgm
    RegisterEpsPic(registry);       // eps
    RegisterVbmPic(registry);       // vbm
    RegisterPFoxPic(registry);      // gb, bs, pg
    RegisterPMasterPic(registry);   // pm
    RegisterPShopPic(registry);     // psa, psb, ps
    RegisterLoadPic(registry);      // shp
    RegisterEciPic(registry);       // eci, ecp
    RegisterBfliPic(registry);      // bfl, bfli
    RegisterFliPicOtherNames(registry);  // fd2
    // More FLI and interlaced editors.
    RegisterFliVariantPic(registry);      // fbi, flg, fed, flm, emc
    RegisterFliInterlacePic(registry);    // ffl, ffli, pp, ppp
    RegisterHiresInterlacePic(registry);  // hle, hlf, hie, ihe, vhi
    registry.Register<TIfliPic>("ifl", "Gunpaint");  // the same files under another extension
    RegisterCfliPic(registry);            // cfli

    // Plain and packed bitmaps of further paint programs.
    RegisterHiresBitmapPic(registry);     // hir, hbm, fgs, mon, gcd
    RegisterRunPaintMonoPic(registry);    // rpo, gih
    RegisterStarPainterPic(registry);     // gr, cs
    RegisterHiresEditorPic(registry);     // het, rph, ddp
    RegisterImageSystemPic(registry);     // ish
    RegisterCentauriLogoPic(registry);    // cle
    RegisterCduPaintPic(registry);        // cdu
    RegisterCheesePic(registry);          // che
    RegisterGarfieldPic(registry);        // cwg
    RegisterDolphinEdPic(registry);       // dol, bed
    RegisterPicasso64Pic(registry);       // p64, fly
    RegisterRainbowPainterPic(registry);  // rp
    RegisterDrazPaintPic(registry);       // drz, drp
    RegisterMicroIllustratorPic(registry);  // mil
    RegisterBoogieDownPic(registry);      // bdp
    RegisterZoomaticPic(registry);        // zom
    // Character, sprite and PETSCII pictures, Hires Manager and the sprite-overlay editors.
    RegisterCharsetPic(registry);   // 64c, g, zs, lp3
    RegisterSpritePic(registry);    // spd, a
    RegisterCharPadPic(registry);   // ctm
    RegisterPetsciiPic(registry);   // pet, pdr, pbot, scr
    RegisterFluffPic(registry);     // flf
    RegisterHimPic(registry);       // him
    RegisterVicPic(registry);       // vic
    // The super-hires sprite-overlay editors and Art Studio windows.
    RegisterSuperHiresPic(registry);       // sh1, sh2, she, shf, shs, shx
    RegisterArtStudioWindowPic(registry);  // mwi, mwin
    // Further FLI editors.
    RegisterAfliPicOtherNames(registry);  // hfd
    RegisterNufliPic(registry);           // nuf, nup
    RegisterUfliPic(registry);            // ufl
    RegisterFliProfiPic(registry);        // fpr
    RegisterFuckpaintPic(registry);       // fp
    RegisterHcbPic(registry);             // hcb
    // The last interlaced editors: sprites over narrow hires bitmaps, character logos.
    RegisterSuperHiresInterlacePic(registry);  // esh, shi, sif
    RegisterCharsetInterlacePic(registry);     // ile, mle
    RegisterUifliPic(registry);                // uif
    // Misnamed files read as the built-in layout their length identifies.
    RegisterIdentifiedLayouts(registry);
}

}  // namespace velkar
