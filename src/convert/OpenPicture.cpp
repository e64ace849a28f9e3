#include "convert/OpenPicture.h"

#include "core/EVelkarError.h"
#include "core/NumberText.h"
#include "core/TPictureRegistry.h"
#include "formats/TIniPic.h"

#include <array>
#include <cctype>
#include <string_view>

namespace velkar {
namespace {

using M = TPictureMode;

struct TClassState {
    std::string_view className;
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
};

// PC pictures are named by their format; the three the program has always named keep their names.
std::string PcFormatName(const std::string& lowerExtension)
{
    if (lowerExtension == ".bmp") return "Windows-Bitmap";
    if (lowerExtension == ".gif") return "GIF";
    if (lowerExtension == ".jpg" || lowerExtension == ".jpeg") return "JPEG";
    std::string name = lowerExtension.size() > 1 ? lowerExtension.substr(1) : lowerExtension;
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

}  // namespace

TOpenState OpenStateFor(const TGraphic& picture, const std::string& extension)
{
    const std::string lower = ToLowerAscii(extension);
    for (const TClassState& entry : kClassStates) {
        if (entry.className != picture.ClassName()) continue;
        TOpenState state = entry.state;
        // A settings-defined format is named by its extension as the settings file writes it; its
        // two-bitmap layout holds mixed colours.
        if (entry.className == "TIniPic") state.formatName = picture.FileExtension();
        if (const auto* iniPic = dynamic_cast<const TIniPic*>(&picture)) {
            const TIniPicView view = IniPicView(*iniPic);
            state.paletteMapped = view.paletteMapped;
            state.mixedColours = !view.paletteMapped;
            state.colourCount = view.colourCount;
            state.mode = static_cast<TPictureMode>(view.pictureMode);
        }
        return state;
    }
    return TOpenState{false, false, false, 256, M::TrueColour, PcFormatName(lower)};
}

void ShowLoadedPicture(const TGraphic& picture, const std::filesystem::path& fileName, TImageDocument& document)
{
    const TOpenState state = OpenStateFor(picture, fileName.extension().string());
    document.SetPaletteMapped(state.paletteMapped);
    document.SetColourCount(state.colourCount);
    document.SetPictureMode(state.mode);
    document.SetFormatName(state.formatName);
    document.SetFileName(fileName.string());
    if (state.hasIndexMap && !picture.IndexMap().Empty())
        document.ShowIndexMap(picture.IndexMap(), state.mixedColours);
    else
        document.SetPicture(picture.Picture());
    document.SetSourceSize(document.Picture().Width(), document.Picture().Height());
}

void OpenPictureFile(const std::filesystem::path& fileName, TImageDocument& document)
{
    if (RegistryExtension(fileName) == "d64")
        throw EVelkarError(fileName.string() + ": a disk image holds files, open it in a browser");
    const auto picture = PictureRegistry().LoadByName(fileName);
    ShowLoadedPicture(*picture, fileName, document);
}

}  // namespace velkar
