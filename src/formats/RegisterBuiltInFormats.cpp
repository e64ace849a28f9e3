#include "formats/RegisterBuiltInFormats.h"

#include "formats/fli/TAfliPic.h"
#include "formats/other/TAmicaPic.h"
#include "formats/fli/TBfliPic.h"
#include "formats/fli/TCfliPic.h"
#include "formats/interlace/TEciPic.h"
#include "formats/other/TEpsPic.h"
#include "formats/interlace/TFliInterlacePic.h"
#include "formats/fli/TFliVariantPic.h"
#include "formats/other/TFGMPic.h"
#include "formats/fli/TFliPic.h"
#include "formats/geos/TGeoPic.h"
#include "formats/godot/TGodPic.h"
#include "formats/interlace/THiresInterlacePic.h"
#include "formats/interlace/TIfliPic.h"
#include "formats/bitmap/TIniPic.h"
#include "formats/other/TLoadPic.h"
#include "formats/interlace/TMciPic.h"
#include "formats/fli/TNufliPic.h"
#include "formats/print/TNewsPic.h"
#include "formats/print/TPFoxPic.h"
#include "formats/print/TPMasterPic.h"
#include "formats/print/TPShopPic.h"
#include "formats/pc/TPcPic.h"
#include "formats/other/TVbmPic.h"
// Character, sprite and PETSCII pictures, Hires Manager and the sprite-overlay editors.
#include "formats/sprites/TCharsetPic.h"
#include "formats/sprites/TSpritePic.h"
#include "formats/sprites/TCharPadPic.h"
#include "formats/sprites/TPetsciiPic.h"
#include "formats/other/TFluffPic.h"
#include "formats/fli/THimPic.h"
#include "formats/bitmap/TVicPic.h"

// Plain and packed bitmaps of further paint programs.
#include "formats/bitmap/TCduPaintPic.h"
#include "formats/bitmap/TCentauriLogoPic.h"
#include "formats/bitmap/TCheesePic.h"
#include "formats/bitmap/TDolphinEdPic.h"
#include "formats/bitmap/TGarfieldPic.h"
#include "formats/bitmap/THiresBitmapPic.h"
#include "formats/bitmap/THiresEditorPic.h"
#include "formats/bitmap/TImageSystemPic.h"
#include "formats/bitmap/TPicasso64Pic.h"
#include "formats/bitmap/TRainbowPainterPic.h"
#include "formats/bitmap/TRunPaintMonoPic.h"
#include "formats/bitmap/TStarPainterPic.h"
#include "formats/bitmap/TBoogieDownPic.h"
#include "formats/bitmap/TDrazPaintPic.h"
#include "formats/bitmap/TMicroIllustratorPic.h"
#include "formats/bitmap/TZoomaticPic.h"
// The super-hires sprite-overlay editors and Art Studio windows.
#include "formats/bitmap/TArtStudioWindowPic.h"
#include "formats/sprites/TSuperHiresPic.h"
#include "formats/fli/TUfliPic.h"
#include "formats/fli/TFliProfiPic.h"
#include "formats/interlace/TFuckpaintPic.h"
#include "formats/fli/THcbPic.h"
// The last interlaced editors: sprites over narrow hires bitmaps, character logos.
#include "formats/sprites/TCharsetInterlacePic.h"
#include "formats/sprites/TSuperHiresInterlacePic.h"
#include "formats/interlace/TUifliPic.h"
// The last sprite-FLI layouts and Commodore Grafix.
#include "formats/fli/TMufliPic.h"
#include "formats/fli/TXfliPic.h"
#include "formats/interlace/TMufliInterlacePic.h"
#include "formats/other/TCommodoreGrafixPic.h"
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
    // The last sprite-FLI editors and Commodore Grafix.
    RegisterMufliPic(registry);             // muf, mup
    RegisterMufliInterlacePic(registry);    // mui
    RegisterXfliPic(registry);              // xfl
    RegisterCommodoreGrafixPic(registry);   // cgx
    // Misnamed files read as the built-in layout their length identifies.
    RegisterIdentifiedLayouts(registry);
}

}  // namespace velkar
