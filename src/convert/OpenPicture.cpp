/*
 * Turns a file's extension into routes, loads the file along one of them and shows the result in a
 * TImageDocument. DispatchRoutes searches a fixed table and then the settings formats,
 * LoadForRoute creates the picture, and ShowRoutedPicture or ShowLoadedPicture works out a
 * TOpenState and passes it on with the pixels. The state comes from a second table keyed by class
 * name, so the names in both tables must agree with what ClassName() returns. Both tables are
 * constant and no state is kept between calls. The functions at the end handle pictures that hold
 * several scraps.
 */
#include "convert/OpenPicture.h"

#include "core/EVelkarError.h"
#include "core/NumberText.h"
#include "core/SettingsFormats.h"
#include "core/SettingsLocation.h"
#include "core/TPictureRegistry.h"
#include "formats/interlace/TFuckpaintPic.h"
#include "formats/bitmap/TImageSystemPic.h"
#include "formats/bitmap/TIniPic.h"
#include "formats/interlace/TMciPic.h"
#include "formats/geos/TGeoPic.h"
#include "formats/geos/TScrapPages.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

namespace velkar {
namespace {

using M = TPictureMode;

// Ties a class name to the state its pictures open with. OpenStateFor scans these rows from the
// top and takes the first match, so a second row for the same name would have no effect.
struct TClassState {
    // Must equal the picture's ClassName() letter for letter; a misspelt name sends the picture to
    // the PC fallback, which shows it in true colour without its index map.
    std::string_view className;
    // A starting point: OpenStateFor copies it and may replace the name, colour count, mode and
    // colour flags in the copy.
    TOpenState state;
};

// The C64 classes. Every class not named here is a PC picture: taken as it is, true colour.
const std::array kClassStates{
    TClassState{"TAmicaPic", {true, false, true, 4, M::Multicolour, "Amica Paint"}},
    TClassState{"TLoadPic", {true, false, true, 4, M::Multicolour, ""}},
    TClassState{"TPShopPic", {true, false, true, 2, M::Multicolour, ""}},
    TClassState{"TFGMPic", {true, false, true, 2, M::Multicolour, ""}},
    TClassState{"TNewsPic", {true, false, true, 2, M::Multicolour, ""}},
    TClassState{"TPFoxPic", {true, false, true, 2, M::Multicolour, ""}},
    TClassState{"TVbmPic", {true, false, true, 2, M::Multicolour, ""}},
    TClassState{"TPMasterPic", {true, false, true, 2, M::Multicolour, ""}},
    TClassState{"TEpsPic", {false, false, false, 256, M::TrueColour, ""}},
    TClassState{"TIfliPic", {true, true, false, 136, M::InterlacedFli, "IFLI"}},
    TClassState{"TEciPic", {true, true, false, 136, M::InterlacedFli, "IFLI"}},
    TClassState{"TMciPic", {true, true, false, 136, M::MulticolourInterlace, ""}},
    TClassState{"TFliPic", {true, false, true, 16, M::Fli, ""}},
    TClassState{"TBfliPic", {true, false, true, 16, M::Fli, ""}},
    TClassState{"TAfliPic", {true, false, true, 16, M::Fli, ""}},
    TClassState{"TGeoPic", {true, false, true, 16, M::Multicolour, "GeoPaint"}},
    TClassState{"TGodPic", {true, false, true, 16, M::TrueColour, "GoDot-Format"}},
    TClassState{"TIniPic", {true, false, true, 4, M::Multicolour, ""}},
    TClassState{"TFliVariantPic", {true, false, true, 16, M::Fli, ""}},
    TClassState{"TFliInterlacePic", {true, true, false, 136, M::InterlacedFli, "IFLI"}},
    TClassState{"THiresInterlacePic", {true, true, false, 136, M::InterlacedFli, ""}},
    TClassState{"TCfliPic", {true, false, true, 16, M::Fli, ""}},
    // Plain and packed bitmaps of further paint programs.
    TClassState{"THiresBitmapPic", {true, false, true, 2, M::Multicolour, ""}},
    TClassState{"TRunPaintMonoPic", {true, false, true, 2, M::Multicolour, ""}},
    TClassState{"TStarPainterPic", {true, false, true, 2, M::Multicolour, ""}},
    TClassState{"THiresEditorPic", {true, false, true, 16, M::Multicolour, ""}},
    TClassState{"TImageSystemPic", {true, false, true, 16, M::Multicolour, ""}},
    TClassState{"TCentauriLogoPic", {true, false, true, 4, M::Multicolour, ""}},
    TClassState{"TCduPaintPic", {true, false, true, 4, M::Multicolour, ""}},
    TClassState{"TCheesePic", {true, false, true, 4, M::Multicolour, ""}},
    TClassState{"TGarfieldPic", {true, false, true, 4, M::Multicolour, ""}},
    TClassState{"TDolphinEdPic", {true, false, true, 4, M::Multicolour, ""}},
    TClassState{"TPicasso64Pic", {true, false, true, 4, M::Multicolour, ""}},
    TClassState{"TRainbowPainterPic", {true, false, true, 4, M::Multicolour, ""}},
    TClassState{"TDrazPaintPic", {true, false, true, 4, M::Multicolour, ""}},
    TClassState{"TMicroIllustratorPic", {true, false, true, 4, M::Multicolour, ""}},
    TClassState{"TBoogieDownPic", {true, false, true, 4, M::Multicolour, ""}},
    TClassState{"TZoomaticPic", {true, false, true, 4, M::Multicolour, ""}},
    // Character, sprite and PETSCII pictures, Hires Manager and the sprite-overlay editors.
    TClassState{"TCharsetPic", {true, false, true, 16, M::Multicolour, ""}},
    TClassState{"TSpritePic", {true, false, true, 16, M::Multicolour, ""}},
    TClassState{"TCharPadPic", {true, false, true, 16, M::Multicolour, ""}},
    TClassState{"TPetsciiPic", {true, false, true, 16, M::Multicolour, ""}},
    TClassState{"TFluffPic", {true, false, true, 16, M::Multicolour, ""}},
    TClassState{"THimPic", {true, false, true, 16, M::Fli, ""}},
    TClassState{"TVicPic", {true, false, true, 16, M::Multicolour, ""}},
    // The super-hires sprite-overlay editors and Art Studio windows.
    TClassState{"TSuperHiresPic", {true, false, true, 16, M::Multicolour, ""}},
    TClassState{"TArtStudioWindowPic", {true, false, true, 4, M::Multicolour, ""}},
    TClassState{"TNufliPic", {true, false, true, 16, M::Fli, ""}},
    TClassState{"TUfliPic", {true, false, true, 16, M::Fli, ""}},
    TClassState{"TFliProfiPic", {true, false, true, 16, M::Fli, ""}},
    TClassState{"TFuckpaintPic", {true, true, false, 136, M::MulticolourInterlace, ""}},
    TClassState{"THcbPic", {true, false, true, 16, M::Fli, ""}},
    // The last interlaced editors: sprites over narrow hires bitmaps, character logos.
    TClassState{"TSuperHiresInterlacePic", {true, true, false, 136, M::InterlacedFli, ""}},
    TClassState{"TCharsetInterlacePic", {true, true, false, 136, M::MulticolourInterlace, ""}},
    TClassState{"TUifliPic", {true, true, false, 136, M::InterlacedFli, ""}},
    // The last sprite-FLI editors and Commodore Grafix.
    TClassState{"TMufliPic", {true, false, true, 16, M::Fli, ""}},
    TClassState{"TMufliInterlacePic", {true, true, false, 136, M::InterlacedFli, ""}},
    TClassState{"TXfliPic", {true, false, true, 16, M::Fli, ""}},
    TClassState{"TCommodoreGrafixPic", {true, false, true, 16, M::Multicolour, ""}},
};

// PC pictures are named by their format; the three the program has always named keep their names.
std::string PcFormatName(const std::string& lowerExtension)
{
    // The comparisons expect the leading dot and lower case, which PcPictureState provides.
    if (lowerExtension == ".bmp") return "Windows-Bitmap";
    if (lowerExtension == ".gif") return "GIF";
    if (lowerExtension == ".jpg" || lowerExtension == ".jpeg") return "JPEG";
    // Drops the dot, so \".png\" becomes \"PNG\" below. A lone dot or an empty extension is kept
    // as it is, because there is nothing after the dot to use as a name.
    std::string name = lowerExtension.size() > 1 ? lowerExtension.substr(1) : lowerExtension;
    // toupper is undefined for negative values, and a plain char above 127 can be negative, hence
    // the step through unsigned char.
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

// The state for pictures taken as they are. OpenStateFor falls back to it for classes without a
// row, and ShowRoutedPicture uses it directly for RegistryPicture routes.
TOpenState PcPictureState(const std::string& extension)
{
    // With all three flags false there is no index map to show, so ShowInDocument takes the
    // picture's own pixels. Lower-casing first lets \".JPG\" be named \"JPEG\" as \".jpg\" is.
    return TOpenState{false, false, false, 256, M::TrueColour, PcFormatName(ToLowerAscii(extension))};
}

// How a row compares the extension: exact rows list every spelling that opens, the others are
// matched by the lower-cased extension.
enum class TCompare { Exact, Lower };

// One line of the dispatch table: the spellings it answers to, how they are compared, and the
// route handed out on a match.
struct TDispatchRow {
    // Views of string literals, which live as long as the program. Entries carry the leading dot,
    // and in a Lower row they must be written in lower case, or they could not equal the
    // lower-cased extension.
    std::vector<std::string_view> extensions;
    TCompare compare;
    // Copied into the result of DispatchRoutes, so callers can keep or change their route without
    // touching the table.
    TOpenRoute route;
};

// Short names that keep a table row on one line; DispatchRoutes uses B and Registry as well.
constexpr auto F = TWindowOwner::Frame;
constexpr auto B = TWindowOwner::Browser;
constexpr auto Direct = TLoadRoute::Direct;
constexpr auto Registry = TLoadRoute::Registry;
constexpr auto Picture = TLoadRoute::RegistryPicture;

// A route without a format name of its own and with both trailing flags off. The TBfliPic and
// TGeoPic rows are written out in full because each sets one of those flags.
TOpenRoute Row(const char* className, TLoadRoute load, TWindowOwner owner) { return {className, load, owner, {}, false, false}; }

// The table in its order; every matching row opens a window of its own.
const std::vector<TDispatchRow>& DispatchTable()
{
    // Built on the first call and shared by later ones. Row order is the order of the routes that
    // DispatchRoutes returns.
    static const std::vector<TDispatchRow> table{
        {{".AMI", ".ami"}, TCompare::Exact, Row("TAmicaPic", Direct, F)},
        {{".shp"}, TCompare::Lower, Row("TLoadPic", Direct, F)},
        {{".psa", ".psb", ".ps"}, TCompare::Lower, Row("TPShopPic", Direct, F)},
        {{".fgm"}, TCompare::Lower, Row("TFGMPic", Direct, F)},
        {{".nsr"}, TCompare::Lower, Row("TNewsPic", Direct, F)},
        {{".bs", ".pg", ".gb"}, TCompare::Lower, Row("TPFoxPic", Direct, F)},
        {{".eps"}, TCompare::Lower, Row("TEpsPic", Direct, F)},
        {{".vbm"}, TCompare::Lower, Row("TVbmPic", Direct, F)},
        {{".pm"}, TCompare::Lower, Row("TPMasterPic", Direct, F)},
        {{".fp2", ".fun", ".gun"}, TCompare::Lower, Row("TIfliPic", Registry, B)},
        {{".eci", ".ecp"}, TCompare::Lower, Row("TEciPic", Registry, B)},
        {{".mci", ".drl", ".dlp"}, TCompare::Lower, Row("TMciPic", Registry, B)},
        {{".fli", ".bml", ".fd2"}, TCompare::Lower, Row("TFliPic", Registry, B)},
        {{".bfl", ".bfli"}, TCompare::Lower, {"TBfliPic", Registry, B, {}, true, false}},
        {{".afl", ".hfc"}, TCompare::Lower, Row("TAfliPic", Registry, B)},
        {{".geo", ".GEO"}, TCompare::Exact, {"TGeoPic", Registry, B, {}, false, true}},
        {{".bmp", ".BMP"}, TCompare::Exact, Row("", Picture, B)},
        {{".gif", ".GIF"}, TCompare::Exact, Row("", Picture, B)},
        {{".jpg", ".JPG", ".jpeg", ".JPEG"}, TCompare::Exact, Row("", Picture, B)},
        {{".png", ".tif", ".tiff", ".tga", ".pcx", ".pcd", ".ppm", ".cut", ".psd", ".pdd", ".psp"},
         TCompare::Lower,
         Row("", Picture, B)},
        {{".4bt", ".4BT", ".clp", ".CLP"}, TCompare::Exact, Row("TGodPic", Registry, B)},
        {{".fbi", ".flg", ".fed", ".flm", ".emc"}, TCompare::Lower, Row("TFliVariantPic", Registry, B)},
        {{".ffl", ".ffli", ".pp", ".ppp"}, TCompare::Lower, Row("TFliInterlacePic", Registry, B)},
        {{".hle", ".hlf", ".hie", ".ihe", ".vhi"}, TCompare::Lower, Row("THiresInterlacePic", Registry, B)},
        {{".ifl"}, TCompare::Lower, Row("TIfliPic", Registry, B)},
        {{".cfli"}, TCompare::Lower, Row("TCfliPic", Registry, B)},
        // Plain and packed bitmaps of further paint programs.
        {{".hir", ".hbm", ".fgs", ".mon", ".gcd"}, TCompare::Lower, Row("THiresBitmapPic", Registry, B)},
        {{".rpo", ".gih"}, TCompare::Lower, Row("TRunPaintMonoPic", Registry, B)},
        {{".gr", ".cs"}, TCompare::Lower, Row("TStarPainterPic", Registry, B)},
        {{".het", ".rph", ".ddp"}, TCompare::Lower, Row("THiresEditorPic", Registry, B)},
        {{".ish"}, TCompare::Lower, Row("TImageSystemPic", Registry, B)},
        {{".cle"}, TCompare::Lower, Row("TCentauriLogoPic", Registry, B)},
        {{".cdu"}, TCompare::Lower, Row("TCduPaintPic", Registry, B)},
        {{".che"}, TCompare::Lower, Row("TCheesePic", Registry, B)},
        {{".cwg"}, TCompare::Lower, Row("TGarfieldPic", Registry, B)},
        {{".dol", ".bed"}, TCompare::Lower, Row("TDolphinEdPic", Registry, B)},
        {{".p64", ".fly"}, TCompare::Lower, Row("TPicasso64Pic", Registry, B)},
        {{".rp"}, TCompare::Lower, Row("TRainbowPainterPic", Registry, B)},
        {{".drz", ".drp"}, TCompare::Lower, Row("TDrazPaintPic", Registry, B)},
        {{".mil"}, TCompare::Lower, Row("TMicroIllustratorPic", Registry, B)},
        {{".bdp"}, TCompare::Lower, Row("TBoogieDownPic", Registry, B)},
        {{".zom"}, TCompare::Lower, Row("TZoomaticPic", Registry, B)},
        // Character, sprite and PETSCII pictures, Hires Manager and the sprite-overlay editors.
        {{".64c", ".g", ".zs", ".lp3"}, TCompare::Lower, Row("TCharsetPic", Registry, B)},
        {{".spd", ".a"}, TCompare::Lower, Row("TSpritePic", Registry, B)},
        {{".ctm"}, TCompare::Lower, Row("TCharPadPic", Registry, B)},
        {{".pet", ".pdr", ".pbot", ".scr"}, TCompare::Lower, Row("TPetsciiPic", Registry, B)},
        {{".flf"}, TCompare::Lower, Row("TFluffPic", Registry, B)},
        {{".him"}, TCompare::Lower, Row("THimPic", Registry, B)},
        {{".vic"}, TCompare::Lower, Row("TVicPic", Registry, B)},
        // The super-hires sprite-overlay editors and Art Studio windows.
        {{".sh1", ".sh2", ".she", ".shf", ".shs", ".shx"}, TCompare::Lower, Row("TSuperHiresPic", Registry, B)},
        {{".mwi", ".mwin"}, TCompare::Lower, Row("TArtStudioWindowPic", Registry, B)},
        {{".hfd"}, TCompare::Lower, Row("TAfliPic", Registry, B)},
        {{".nuf", ".nup"}, TCompare::Lower, Row("TNufliPic", Registry, B)},
        {{".ufl"}, TCompare::Lower, Row("TUfliPic", Registry, B)},
        {{".fpr"}, TCompare::Lower, Row("TFliProfiPic", Registry, B)},
        {{".fp"}, TCompare::Lower, Row("TFuckpaintPic", Registry, B)},
        {{".hcb"}, TCompare::Lower, Row("THcbPic", Registry, B)},
        // The last interlaced editors: sprites over narrow hires bitmaps, character logos.
        {{".esh", ".shi", ".sif"}, TCompare::Lower, Row("TSuperHiresInterlacePic", Registry, B)},
        {{".ile", ".mle"}, TCompare::Lower, Row("TCharsetInterlacePic", Registry, B)},
        {{".uif"}, TCompare::Lower, Row("TUifliPic", Registry, B)},
        // The last sprite-FLI editors and Commodore Grafix.
        {{".muf", ".mup"}, TCompare::Lower, Row("TMufliPic", Registry, B)},
        {{".mui"}, TCompare::Lower, Row("TMufliInterlacePic", Registry, B)},
        {{".xfl"}, TCompare::Lower, Row("TXfliPic", Registry, B)},
        {{".cgx"}, TCompare::Lower, Row("TCommodoreGrafixPic", Registry, B)},
    };
    return table;
}

// Takes both spellings so that the caller lower-cases once for the whole table. \".Png\" matches
// its Lower row as \".png\", while \".Bmp\" matches nothing, since the Exact row lists just
// \".bmp\" and \".BMP\".
bool RowMatches(const TDispatchRow& row, const std::string& extension, const std::string& lower)
{
    // Both operands are const strings, so this binds to one of them without a copy.
    const std::string& compared = row.compare == TCompare::Exact ? extension : lower;
    return std::find(row.extensions.begin(), row.extensions.end(), compared) != row.extensions.end();
}

// The class the registry has under this name, for the rows that load with the class's own loader.
const TPictureFormat* RegisteredClass(const TPictureRegistry& registry, const std::string& className)
{
    // A linear search that compares whole names, case included; the first format with the name is
    // taken.
    for (const TPictureFormat& format : registry.Formats())
        if (format.className == className) return &format;
    // Null is an expected answer: LoadForRoute turns it into an error that names the file.
    return nullptr;
}

// The pointer form of dynamic_cast gives null for a picture that has no scrap interface, where the
// reference form would throw. Callers use that null as the test. This overload exists for
// MakeScrapPager, which has to change the object.
TScrapPages* ScrapPagesOf(TGraphic& picture) { return dynamic_cast<TScrapPages*>(&picture); }
const TScrapPages* ScrapPagesOf(const TGraphic& picture) { return dynamic_cast<const TScrapPages*>(&picture); }

// The window's map of a BFLI picture has the format's fixed size; the picture's map is placed at
// its top-left corner.
TByteMap InTallMap(const TByteMap& map)
{
    // The result has the fixed size whatever the picture's size. Where the picture's map is
    // smaller, the rest stays as the constructor left it.
    TByteMap tall(kBfliMapWidth, kBfliMapHeight);
    // The smaller of both sizes bounds the copy: a larger map is cropped at the right and bottom,
    // and a smaller one is not read past its edge.
    const int width = std::min(map.Width(), kBfliMapWidth);
    const int height = std::min(map.Height(), kBfliMapHeight);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) tall.SetValue(x, y, map.Value(x, y));
    return tall;
}

// The common last step of both show functions: everything the document learns about a newly opened
// picture passes through here, so a new field of TOpenState has to be handed on here too.
void ShowInDocument(const TGraphic& picture, const TOpenState& state, bool tallIndexMap,
                    const std::filesystem::path& fileName, TImageDocument& document)
{
    document.SetPaletteMapped(state.paletteMapped);
    document.SetColourCount(state.colourCount);
    document.SetPictureMode(state.mode);
    document.SetFormatName(state.formatName);
    document.SetFileName(fileName.string());
    // The flag alone is not enough: a class may promise an index map while this picture has none,
    // and then its pixels are shown instead. tallIndexMap has no effect on that second path.
    if (state.hasIndexMap && !picture.IndexMap().Empty())
        document.ShowIndexMap(tallIndexMap ? InTallMap(picture.IndexMap()) : picture.IndexMap(), state.mixedColours);
    else
        document.SetPicture(picture.Picture());
    // Has to come after the picture is set, because the size is read back from the document and
    // not from the loaded picture.
    document.SetSourceSize(document.Picture().Width(), document.Picture().Height());
}

// What a Funpainter 2 file opens as, whatever class read it.
TOpenState IfliState()
{
    // The result is used without a comparison with end(), so the TIfliPic row must stay in
    // kClassStates under exactly this name.
    const auto entry = std::find_if(kClassStates.begin(), kClassStates.end(),
                                    [](const TClassState& candidate) { return candidate.className == "TIfliPic"; });
    return entry->state;
}

}  // namespace

// Decides from the most specific evidence to the least: a picture read as another format, then the
// special case of one class, then the class table, then the PC fallback. The extension matters
// just for that fallback, where it gives the name.
TOpenState OpenStateFor(const TGraphic& picture, const std::string& extension)
{
    // A file named by another program's extension is shown as the format it was read as; a layout
    // identified by the file's length is named by its extension.
    if (const TGraphic* readAs = picture.ReadAs()) {
        // Asks the same question of the inner picture, so its class and not the outer one sets
        // mode and colour count. The recursion ends at a picture whose ReadAs() is null.
        TOpenState state = OpenStateFor(*readAs, extension);
        // A name from the inner state wins: a layout read as TAmicaPic stays \"Amica Paint\",
        // while one read as TFliPic, whose row has an empty name, gets that picture's file
        // extension.
        if (!picture.IdentifiedLayoutName().empty() && state.formatName.empty())
            state.formatName = readAs->FileExtension();
        return state;
    }
    // Must be tested before the table, where this class has a row of its own with
    // MulticolourInterlace and no name. Such a file needs InterlacedFli and the name \"IFLI\".
    if (const auto* fp = dynamic_cast<const TFuckpaintPic*>(&picture); fp != nullptr && fp->ReadAsFunpainter())
        return IfliState();
    // Few rows and one lookup per opened picture, so a plain scan does.
    for (const TClassState& entry : kClassStates) {
        if (entry.className != picture.ClassName()) continue;
        // A copy, because the table is constant and the lines below adjust the state for this one
        // picture.
        TOpenState state = entry.state;
        // A settings-defined format is named by its extension as the settings file writes it; its
        // two-bitmap layout holds mixed colours.
        if (entry.className == "TIniPic") state.formatName = picture.FileExtension();
        // Goes by type and not by name, so a class derived from TIniPic with a row of its own
        // would take these values from the view too.
        if (const auto* iniPic = dynamic_cast<const TIniPic*>(&picture)) {
            // A misnamed file is named by the section it was read by.
            if (!iniPic->ReadAsFileExt().empty()) state.formatName = iniPic->ReadAsFileExt();
            // One class covers many layouts, so the row's values are just defaults; colour count,
            // mode and both colour flags come from the layout actually read. Whether there is an
            // index map still comes from the row.
            const TIniPicView view = IniPicView(*iniPic);
            state.paletteMapped = view.paletteMapped;
            // The two flags are opposites here: a layout whose view is not palette mapped holds
            // mixed-colour indices, and ShowIndexMap is told so.
            state.mixedColours = !view.paletteMapped;
            state.colourCount = view.colourCount;
            // A bare number becomes the mode without a range check, so the view's numbering must
            // stay in step with the enumerators of TPictureMode.
            state.mode = static_cast<TPictureMode>(view.pictureMode);
        }
        return state;
    }
    // Reached when no row has the class name; a \".png\" file then opens as \"PNG\" in true
    // colour.
    return PcPictureState(extension);
}

// Tells what a file was really read as when that differs from what its name suggests. The first
// source that has an answer wins, and an identified layout comes before the class-specific checks.
std::string ReadAsLayout(const TGraphic& picture)
{
    if (!picture.IdentifiedLayoutName().empty()) return picture.IdentifiedLayoutName();
    if (const auto* iniPic = dynamic_cast<const TIniPic*>(&picture); iniPic && !iniPic->ReadAsFileExt().empty())
        return iniPic->ReadAsName() + " (" + iniPic->ReadAsFileExt() + ")";
    if (const auto* mciPic = dynamic_cast<const TMciPic*>(&picture); mciPic && mciPic->ReadAsTruePaint())
        return "True Paint (self-starting program)";
    if (const auto* fp = dynamic_cast<const TFuckpaintPic*>(&picture); fp && fp->ReadAsFunpainter())
        return "Funpainter 2 (.fp2)";
    // Empty means there is nothing special to report. ShowRoutedPicture relies on this to decide
    // whether the route's own name may be used.
    return {};
}

// Collects the table's routes first and adds at most one from the settings. No extension is in two
// table rows at present, so two routes arise when a settings format shares an extension with the
// table: \".gif\" in the settings gives the picture route, then TIniPic. An unknown extension
// gives an empty list.
std::vector<TOpenRoute> DispatchRoutes(const std::string& extension, const std::vector<std::string>& settingsExtensions)
{
    const std::string lower = ToLowerAscii(extension);
    std::vector<TOpenRoute> routes;
    for (const TDispatchRow& row : DispatchTable())
        if (RowMatches(row, extension, lower)) routes.push_back(row.route);
    // Searches from the back so that the last settings entry wins. With \".abc\", \".xyz\",
    // \".ABC\" in the settings, a file ending in \".abc\" finds \".ABC\".
    const auto last = std::find_if(settingsExtensions.rbegin(), settingsExtensions.rend(),
                                   [&](const std::string& fileExt) { return ToLowerAscii(fileExt) == lower; });
    // The route carries the extension as the settings spell it, not as the file does, and that
    // spelling becomes the format name shown.
    if (last != settingsExtensions.rend()) routes.push_back({"TIniPic", Registry, B, *last, false, false});
    return routes;
}

// Keeps the order of the settings rows and any duplicates, since DispatchRoutes lets the last of
// equal extensions win.
std::vector<std::string> SettingsFormatExtensions()
{
    // Read anew on each call, so an edited settings file counts from the next call on.
    const TIniFile ini(SettingsFilePath());
    std::vector<std::string> extensions;
    for (const TSettingsFormatRow& row : ReadSettingsFormatRows(ini)) extensions.push_back(row.fileExt);
    return extensions;
}

// Returns a loaded picture or throws, not null. A Direct route fixes the class beforehand; the
// other two let the registry choose by file name, and a Registry route then checks the choice.
std::unique_ptr<TGraphic> LoadForRoute(const TOpenRoute& route, const std::filesystem::path& fileName,
                                       const TPictureRegistry& registry)
{
    if (route.load == TLoadRoute::Direct) {
        // Looked up before anything is read, so a class that is not registered fails without the
        // file being opened.
        const TPictureFormat* format = RegisteredClass(registry, route.className);
        if (format == nullptr)
            throw EVelkarError("No picture format of this program reads " + fileName.filename().string());
        auto picture = format->create();
        picture->LoadFromFile(fileName);
        return picture;
    }
    // The registry makes its own choice from the file name, without knowing the route.
    auto picture = registry.LoadByName(fileName);
    // A RegistryPicture route skips this check, as its class name is empty and would match no
    // class. For a Registry route the outer object's class counts: a \".ifl\" file must come back
    // as TIfliPic, even if ReadAs() names another format inside it.
    if (route.load == TLoadRoute::Registry && route.className != picture->ClassName())
        throw EVelkarError("Invalid class typecast: " + fileName.filename().string() + " is read as " +
                           registry.FormatName(picture->ClassName(), picture->FileExtension()) + ", not as " +
                           registry.FormatName(route.className, picture->FileExtension()));
    return picture;
}

// Expects the picture that LoadForRoute returned for the same route; the route decides here how
// the state is found, which name is shown and whether the map is enlarged.
void ShowRoutedPicture(const TGraphic& picture, const TOpenRoute& route, const std::filesystem::path& fileName,
                       TImageDocument& document)
{
    const std::string extension = fileName.extension().string();
    // A RegistryPicture route bypasses the class table, so the file is shown as true colour
    // whatever class read it.
    TOpenState state = route.load == TLoadRoute::RegistryPicture ? PcPictureState(extension)
                                                                 : OpenStateFor(picture, extension);
    // The settings name applies when the file was read as its name says. If ReadAsLayout has
    // something to report, the name from OpenStateFor stays, because it tells how the file was
    // actually read.
    if (route.formatName && ReadAsLayout(picture).empty()) state.formatName = *route.formatName;
    ShowInDocument(picture, state, route.tallIndexMap, fileName, document);
}

// For a picture that comes without a route. The map is therefore not enlarged: a BFLI picture
// keeps its own map size here, unlike through ShowRoutedPicture.
void ShowLoadedPicture(const TGraphic& picture, const std::filesystem::path& fileName, TImageDocument& document)
{
    ShowInDocument(picture, OpenStateFor(picture, fileName.extension().string()), false, fileName, document);
}

// Zero stands both for a picture without scrap pages and for one whose pages hold no scrap;
// NoScrapsText tells the two apart.
int ScrapCountOf(const TGraphic& picture)
{
    const TScrapPages* pages = ScrapPagesOf(picture);
    return pages == nullptr ? 0 : pages->ScrapCount();
}

bool ScrapSteppingApplies(const TGraphic& picture)
{
    const TScrapPages* pages = ScrapPagesOf(picture);
    if (pages == nullptr) return false;
    // A geoPaint page and a photo scrap are one picture each.
    const bool singlePicture = pages->Kind() == "GeoPaint" || pages->Kind() == "GeoScrap";
    // The kind overrides the count, so a GeoPaint page is not stepped through even if it counts
    // several scraps. For other kinds one scrap is not enough, as there would be nothing to step
    // to.
    return !singlePicture && pages->ScrapCount() > 1;
}

// Gives a text just for the kinds known to be empty in a normal way. No value covers three cases:
// no scrap pages, at least one scrap, or an empty picture of some other kind.
std::optional<std::string> NoScrapsText(const TGraphic& picture)
{
    const TScrapPages* pages = ScrapPagesOf(picture);
    if (pages == nullptr || pages->ScrapCount() > 0) return std::nullopt;
    // A geoWrite document of text pages only is common; an album may hold nothing but its names.
    if (pages->Kind() == kGeoWritePictureKind) return "geoWrite document without pictures, nothing to show";
    if (pages->Kind() == kGeoAlbum10Kind || pages->Kind() == kGeoAlbum21Kind)
        return "photo album without pictures, nothing to show";
    return std::nullopt;
}

// Prepares a second object for stepping and leaves the given picture untouched. Callers must
// expect null, which means there is nothing to step through. Nothing is loaded into the pager
// here.
std::unique_ptr<TGraphic> MakeScrapPager(const TGraphic& picture)
{
    if (!ScrapSteppingApplies(picture)) return nullptr;
    auto pager = picture.CreateNew();
    // Used without a null test: the check above has shown that the picture has scrap pages, and
    // CreateNew is relied on to give an object that has them too.
    TScrapPages* pages = ScrapPagesOf(*pager);
    // A new object does not know what kind of file it is for, so the kind is carried over from the
    // loaded picture.
    pages->SetKind(ScrapPagesOf(picture)->Kind());
    pages->SetShowFirstScrap(false);
    pages->SetScrapIndex(1);
    return pager;
}

}  // namespace velkar
