#include "prg/PrgSave.h"

#include "core/EVelkarError.h"
#include "core/FileIo.h"
#include "core/NumberText.h"
#include "core/SettingsLocation.h"
#include "prg/PrgExport.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace velkar {
namespace {

// A folder of the program's own (mode 0700) in the system's temporary folder, removed with the
// object: the converted picture passes through it on its way into the program.
class TPrivateTempFolder {
public:
    TPrivateTempFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "velkar-prg-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            throw EFileError("Cannot create a temporary folder: " + std::string(std::strerror(errno)));
        m_path = pattern;
    }
    ~TPrivateTempFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    TPrivateTempFolder(const TPrivateTempFolder&) = delete;
    TPrivateTempFolder& operator=(const TPrivateTempFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

}  // namespace

std::vector<std::uint8_t> ViewerProgramOf(std::span<const std::uint8_t> picture, const std::string& pictureExtension)
{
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
    RefuseExistingFile(request.fileName, request.replaceExisting);
    const TPrivateTempFolder folder;
    TSaveRequest pictureRequest = request;
    pictureRequest.fileName = folder.Path() / ("picture" + pictureExtension);
    pictureRequest.replaceExisting = false;
    if (SavePicture(document, pictureRequest) != TSaveResult::Written)
        throw EVelkarError("no format saves files named '" + pictureExtension + "'");
    const auto program = ViewerProgramOf(ReadWholeFile(pictureRequest.fileName), pictureExtension);
    WriteSavedFile(request.fileName, program, request.replaceExisting);
}

}  // namespace velkar
