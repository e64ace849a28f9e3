/*
 * Turns a document into a viewer program by encoding it as an ordinary picture file in memory and
 * then wrapping those bytes. The picture's extension steers both steps: SaveViewerProgram chooses
 * the writer by it and ViewerProgramOf the viewer, so both must get the same one.
 */
#include "prg/PrgSave.h"

#include "core/EVelkarError.h"
#include "core/NumberText.h"
#include "core/SettingsLocation.h"
#include "prg/PrgExport.h"

namespace velkar {

std::vector<std::uint8_t> ViewerProgramOf(std::span<const std::uint8_t> picture, const std::string& pictureExtension)
{
    // Formats other than these three are looked up in the settings file, where the section's hires
    // flag chooses between the two remaining viewers.
    switch (SaveWriterFor(pictureExtension, {})) {
    case TSaveWriter::Fli: return MakeFliViewerPrg(picture);
    case TSaveWriter::Ifli: return MakeIfliViewerPrg(picture);
    case TSaveWriter::Mci: return MakeMciViewerPrg(picture);
    default: break;
    }
    const TIniFile ini(SettingsFilePath());
    const std::optional<int> section = FindIniFormatSection(ini, pictureExtension);
    if (!section) throw EVelkarError("no format saves files named '" + pictureExtension + "'");
    const TIniWriteFormat format = ReadIniWriteFormat(ini, *section);
    if (format.hires) return MakeHiresViewerPrg(ArtStudioFileOf(picture, format));
    return MakeKoalaViewerPrg(KoalaFileOf(picture, format));
}

std::span<const TViewerProgramChoice> ViewerProgramChoices()
{
    // Static, because the returned span still points into this array after the call ends.
    static constexpr TViewerProgramChoice kChoices[] = {
        {kViewerProgramFilter, kViewerProgramPictureExtension},
        {"C64 program, FLI picture (*.prg)", ".fli"},
        {"C64 program, interlaced FLI picture (*.prg)", ".fp2"},
        {"C64 program, MCI picture (*.prg)", ".mci"},
        {"C64 program, hires picture (*.prg)", ".aas"},
    };
    return kChoices;
}

bool IsPrgFileName(const std::filesystem::path& fileName)
{
    return ToLowerAscii(fileName.extension().string()) == ".prg";
}

std::optional<std::string> ViewerPictureExtension(const std::string& format)
{
    std::string extension = ToLowerAscii(format);
    // "FLI" and ".fli" both become ".fli"; an empty name stays empty rather than turning into a
    // lone dot.
    if (!extension.empty() && extension.front() != '.') extension.insert(0, ".");
    // FLI and the two interlaced formats have viewers of their own; every saveable settings format
    // is a multicolour bitmap written by one writer, which the Koala viewer shows once its parts
    // are in Koala order, or a hires one, which the hires viewer shows in Art Studio order.
    switch (SaveWriterFor(extension, SaveableSettingsFormats())) {
    case TSaveWriter::SettingsFormat:
    case TSaveWriter::SettingsHires:
    case TSaveWriter::Fli:
    case TSaveWriter::Ifli:
    case TSaveWriter::Mci: return extension;
    default: return std::nullopt;
    }
}

void SaveViewerProgram(TImageDocument& document, const TSaveRequest& request, const std::string& pictureExtension)
{
    // Checked before the conversion, so a refused name costs no work; WriteSavedFile gets
    // replaceExisting again for the write itself.
    RefuseExistingFile(request.fileName, request.replaceExisting);
    const TSaveWriter writer = SaveWriterFor(pictureExtension, SaveableSettingsFormats());
    if (writer == TSaveWriter::None) throw EVelkarError("no format saves files named '" + pictureExtension + "'");
    TSaveRequest pictureRequest = request;
    // The conversion gets a name with the picture's extension instead of the program's; the rest
    // of the request is kept.
    pictureRequest.fileName = "picture" + pictureExtension;
    const std::vector<std::uint8_t> picture = ConvertForSave(document, writer, pictureRequest);
    // The program is complete before WriteSavedFile starts, so an error from ViewerProgramOf
    // leaves the target file untouched. ShowWrittenPicture runs only once the write has returned.
    WriteSavedFile(request.fileName, ViewerProgramOf(picture, pictureExtension), request.replaceExisting);
    ShowWrittenPicture(writer, picture, pictureExtension, document);
}

}  // namespace velkar
