// Any bytes as a file of any settings-defined format: the first byte picks the format (the shipped
// descriptions, and a two-bitmap and a packed variable-size one added here), the rest is the file.
// Decoding must neither crash nor touch memory out of bounds; a decoded picture is written back in
// its format and read again.
#include "core/SettingsFormats.h"
#include "core/SettingsLocation.h"
#include "core/TIniFile.h"
#include "formats/bitmap/TIniPic.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <span>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr const char* kExtraFormats[] = {
    "FileExt=.two\nName=Two bitmaps\nLoadAdressYes=1\nLoadAdress=0\nPackd=1\nIfPackByte=1\nPackByte=$FE\n"
    "Bitmap1Yes=1\nBitmap1=8194\nBitmap2Yes=1\nBitmap2=25602\nVRam1Yes=1\nVRAm1=1\nVRam2Yes=1\nVRAm2=17409\n"
    "CRamYes=1\nCRAm=16385\nBRam1Yes=1\nBRAm1=16207\nBRam2Yes=1\nBRAm2=18408\nFromLine=177\nPixels160=1\n",
    "FileExt=.var\nName=Variable\nPackIf=1\nPackByteNum=1\nCheckPackByte=0\nIfPackOffset=1\nPackOffset=2\n"
    "PackByteFirst=1\nHeaderLength=2\nBitmap1Yes=1\nBitmap1=4\nVRam1Yes=1\nVRAm1=2000\nCRamYes=1\nOneCRam=1\n"
    "CRAm=3000\nBRam1Yes=1\nBRAm1=3001\nPixelsVarYes=1\nPixelsX=200\nPixelsY=100\nPixelsOffsetYes=1\n"
    "PixOffsetX=3\nPixOffsetY=4\n",
};

// The shipped velkar.ini with the extra sections, in a folder of its own.
std::vector<std::string> PrepareSettings()
{
    // The build puts the shipped velkar.ini beside every program.
    const auto shipped = velkar::ExecutableFolder() / "velkar.ini";
    std::ifstream in(shipped, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::string pattern = (std::filesystem::temp_directory_path() / "velkar-fuzz-inipic-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    const auto path = std::filesystem::path(pattern) / "velkar.ini";
    {
        std::ofstream out(path, std::ios::binary);
        out << text.str();
    }
    velkar::TIniFile ini(path);
    int count = velkar::ReadSettingsFormatCount(ini);
    if (count == 0) std::abort();  // the shipped descriptions were not found
    for (const char* body : kExtraFormats) {
        ++count;
        std::istringstream lines(body);
        for (std::string line; std::getline(lines, line);) {
            const auto equals = line.find('=');
            ini.WriteString("Format" + std::to_string(count), line.substr(0, equals), line.substr(equals + 1));
        }
    }
    ini.WriteInteger("Formats", "Num", count);
    ini.UpdateFile();
    velkar::SetSettingsFilePath(path);
    std::vector<std::string> extensions;
    for (const auto& row : velkar::ReadSettingsFormatRows(velkar::TIniFile(path))) extensions.push_back(row.fileExt);
    return extensions;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::vector<std::string> extensions = PrepareSettings();
    if (size == 0) return 0;
    const std::string& extension = extensions[data[0] % extensions.size()];
    const std::span<const std::uint8_t> file(data + 1, size - 1);
    velkar::TIniPic picture;
    picture.LoadNamedStream("fuzz" + extension, file);
    if (picture.IndexMap().Width() > 320 || picture.IndexMap().Height() > 200) std::abort();

    velkar::TIniPic writer;
    writer.IndexMap() = picture.IndexMap();
    writer.SetBackgroundColour(data[0]);
    writer.SetFileExtension(extension);
    std::vector<std::uint8_t> written;
    try {
        writer.SaveToStream(written);
    } catch (const std::exception&) {
        return 0;  // a section without the writer's keys
    }
    if (written.size() > velkar::TIniPic::kMaxFileSize) std::abort();
    velkar::TIniPic reread;
    reread.LoadNamedStream("fuzz" + extension, written);
    return 0;
}
