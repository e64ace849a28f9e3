/*
 * Turns the keys of a numbered settings section into a TIniFormat for reading pictures or a
 * TIniWriteFormat for writing them. FindIniFormatSection supplies the number, and a TSectionReader
 * bound to it fetches and converts the values while the helpers fill the result group by group.
 * Nothing is kept between calls, and a failed conversion leaves by exception, so a caller gets no
 * half-filled result.
 */
#include "formats/bitmap/TIniFormat.h"

#include "core/EVelkarError.h"
#include "core/NumberText.h"
#include "core/SettingsFormats.h"

namespace velkar {
namespace {

// Binds a settings file to one section name so that the helpers pass only keys. The file is held
// by reference and must outlive the reader.
class TSectionReader {
public:
    TSectionReader(const TIniFile& ini, int number) : m_ini(ini), m_section(IniFormatSectionName(number)) {}

    bool Flag(std::string_view key, bool fallback = false) const { return m_ini.ReadBool(m_section, key, fallback); }
    // A number-string: strict decimal or "$" hexadecimal; missing or malformed raises EConvertError.
    std::int32_t Number(std::string_view key, std::string_view fallback = "") const
    {
        return StrToInt(m_ini.ReadString(m_section, key, fallback));
    }
    // A key that is not needed is not even looked up, so malformed text left under it raises
    // nothing. A needed key with no fallback reaches StrToInt as empty text and raises.
    std::int32_t NumberIf(bool needed, std::string_view key, std::string_view fallback = "") const
    {
        return needed ? Number(key, fallback) : 0;
    }
    std::uint8_t ByteIf(bool needed, std::string_view key) const
    {
        // Only the low eight bits are kept: 300 becomes 44 without an error.
        return static_cast<std::uint8_t>(NumberIf(needed, key));
    }
    std::string Text(std::string_view key) const { return m_ini.ReadString(m_section, key, ""); }

private:
    const TIniFile& m_ini;
    std::string m_section;
};

// A comma-separated list of number-strings; empty: none.
std::vector<std::int32_t> NumberList(const std::string& text)
{
    std::vector<std::int32_t> numbers;
    if (TrimAscii(text).empty()) return numbers;
    std::size_t start = 0;
    // For "40, 41" the first pass takes "40" and moves start to 3; the second finds no comma, and
    // substr cuts its oversized count to the rest of the text. A trailing comma leaves an empty
    // last item, which raises in StrToInt.
    while (true) {
        const std::size_t comma = text.find(',', start);
        numbers.push_back(StrToInt(TrimAscii(text.substr(start, comma - start))));
        if (comma == std::string::npos) return numbers;
        start = comma + 1;
    }
}

// "$HHLL": characters 2-3 are the high byte, 4-5 the low byte, each two hexadecimal digits.
std::uint8_t LoadAddressField(const std::string& text, std::size_t first)
{
    // The length test keeps both two-character fields inside the text. "$5C00" gives $5C with
    // first 1 and $00 with first 3.
    if (text.size() < 5) throw EConvertError("'" + text + "' is not a valid integer value");
    return static_cast<std::uint8_t>(StrToInt("$" + text.substr(first, 2)));
}

void ReadSize(const TSectionReader& keys, TIniFormat& format)
{
    // PixelsVarYes takes precedence over the fixed sizes: Pixels320 and Pixels160 are then not
    // read, and missing numbers become 160 by 200.
    if (keys.Flag("PixelsVarYes")) {
        format.pixelsX = keys.Number("PixelsX", "160");
        format.pixelsY = keys.Number("PixelsY", "200");
        return;
    }
    // Multicolour wins when both are set; with neither the picture has no width.
    if (keys.Flag("Pixels320")) format.pixelsX = 320;
    if (keys.Flag("Pixels160")) format.pixelsX = 160;
    format.pixelsY = 200;
}

// One bitmap 320 pixels wide, as the reader decodes it.
bool IsHiresLayout(const TSectionReader& keys)
{
    // A scratch format lets ReadSize settle the width, so the writer follows the reader's
    // precedence. A section with both Pixels320 and Pixels160 is 160 wide and not hires, while
    // PixelsVarYes with PixelsX 320 can be.
    TIniFormat size;
    ReadSize(keys, size);
    return size.pixelsX == 320 && !keys.Flag("Bitmap2Yes");
}

// Each flag must be stored before the value that depends on it, since NumberIf and ByteIf take it
// from format. Packd controls none of them: PackIf alone makes PackByteNum and CheckPackByte
// required.
void ReadPacking(const TSectionReader& keys, TIniFormat& format)
{
    format.packed = keys.Flag("Packd");
    format.packByteFirst = keys.Flag("PackByteFirst");
    format.packIf = keys.Flag("PackIf");
    format.packByteNum = keys.NumberIf(format.packIf, "PackByteNum");
    format.checkPackByte = keys.ByteIf(format.packIf, "CheckPackByte");
    format.ifPackByte = keys.Flag("IfPackByte");
    format.ifPackOffset = keys.Flag("IfPackOffset");
    format.packByte = keys.ByteIf(format.ifPackByte, "PackByte");
    format.packOffset = keys.NumberIf(format.ifPackOffset, "PackOffset");
}

// The seven flags come first because the positions below are read only where their flag is set; a
// new part needs the same order.
void ReadParts(const TSectionReader& keys, TIniFormat& format)
{
    format.bitmap1Yes = keys.Flag("Bitmap1Yes");
    format.bitmap2Yes = keys.Flag("Bitmap2Yes");
    format.vram1Yes = keys.Flag("VRam1Yes");
    format.vram2Yes = keys.Flag("VRam2Yes");
    format.bram1Yes = keys.Flag("BRam1Yes");
    format.bram2Yes = keys.Flag("BRam2Yes");
    format.cramYes = keys.Flag("CRamYes");
    format.bitmap1 = keys.NumberIf(format.bitmap1Yes, "Bitmap1");
    format.bitmap2 = keys.NumberIf(format.bitmap2Yes, "Bitmap2");
    format.vram1 = keys.NumberIf(format.vram1Yes, "VRAm1");
    format.vram2 = keys.NumberIf(format.vram2Yes, "VRAm2");
    format.bram1 = keys.NumberIf(format.bram1Yes, "BRAm1");
    format.bram2 = keys.NumberIf(format.bram2Yes, "BRAm2");
    format.cram = keys.NumberIf(format.cramYes, "CRAm");
    format.oneByte = keys.Flag("OneByte");
    // FromLine has no flag of its own. It is required as soon as a second background table is
    // enabled.
    format.fromLine = keys.ByteIf(format.bram2Yes, "FromLine");
    // Testing the text first keeps an absent value apart from a zero: VRamValue 0 stores 0, while
    // no VRamValue leaves fixedVideo unset. With video RAM enabled the key is ignored.
    if (!format.vram1Yes && !keys.Text("VRamValue").empty())
        format.fixedVideo = static_cast<std::uint8_t>(keys.Number("VRamValue"));
}

}  // namespace

std::string IniFormatSectionName(int number)
{
    return "Format" + std::to_string(number);
}

std::optional<int> FindIniFormatSection(const TIniFile& ini, std::string_view fileExt)
{
    std::optional<int> found;
    const int count = ReadSettingsFormatCount(ini);
    // The loop does not stop at a match, so a later section replaces an earlier one: matches at 2
    // and 5 give 5. Sections numbered above the count are not searched.
    for (int n = 1; n <= count; ++n)
        if (EqualsIgnoreCase(ini.ReadString(IniFormatSectionName(n), "FileExt", ""), fileExt)) found = n;
    return found;
}

// Fields are filled from flags and the values they enable, so the result is complete only when
// every enabled number converts. HeaderLength may be missing and then gives 0.
TIniFormat ReadIniFormat(const TIniFile& ini, int number)
{
    const TSectionReader keys(ini, number);
    TIniFormat format;
    format.name = keys.Text("Name");
    format.loadAddressYes = keys.Flag("LoadAdressYes");
    format.oneCRam = keys.Flag("OneCRam");
    format.loadAddress = keys.NumberIf(format.loadAddressYes, "LoadAdress");
    format.headerLength = static_cast<std::uint8_t>(keys.Number("HeaderLength", "0"));
    format.fileLengthYes = keys.Flag("FileLengthYes");
    format.fileLength = keys.NumberIf(format.fileLengthYes, "FileLength");
    // The extra lengths are read only along with the main length check; without FileLengthYes the
    // list stays empty, whatever the section holds.
    if (format.fileLengthYes) format.otherFileLengths = NumberList(keys.Text("FileLengths"));
    ReadPacking(keys, format);
    ReadParts(keys, format);
    ReadSize(keys, format);
    format.pixelsOffsetYes = keys.Flag("PixelsOffsetYes");
    // The fallback of "1" makes these two positions optional even when their flag is set, unlike
    // the part positions.
    format.pixOffsetX = keys.NumberIf(format.pixelsOffsetYes, "PixOffsetX", "1");
    format.pixOffsetY = keys.NumberIf(format.pixelsOffsetYes, "PixOffsetY", "1");
    return format;
}

bool SameLayout(const TIniFormat& a, const TIniFormat& b)
{
    // The lambda works on copies, leaving the caller's formats alone. loadAddressYes and
    // headerLength stay in the comparison because they move the start of the data. A field added
    // to TIniFormat counts as part of the layout unless it is cleared here.
    const auto withoutChecks = [](TIniFormat format) {
        format.name.clear();
        format.loadAddress = 0;
        format.fileLengthYes = false;
        format.fileLength = 0;
        format.otherFileLengths.clear();
        return format;
    };
    return withoutChecks(a) == withoutChecks(b);
}

TIniWriteFormat ReadIniWriteFormat(const TIniFile& ini, int number)
{
    const TSectionReader keys(ini, number);
    TIniWriteFormat format;
    // Here the flag defaults to true, while ReadIniFormat takes a missing key as false.
    format.loadAddressYes = keys.Flag("LoadAdressYes", true);
    const std::string savedAddress = keys.Text("SaveLoadAdress");
    const std::string loadAddress = savedAddress.empty() ? keys.Text("LoadAdress") : savedAddress;
    // The address is parsed whatever loadAddressYes says, so a section with neither address key
    // raises even if no address is wanted.
    format.loadAddressHigh = LoadAddressField(loadAddress, 1);
    format.loadAddressLow = LoadAddressField(loadAddress, 3);
    format.headerLength = static_cast<std::uint8_t>(keys.Number("HeaderLength", "0"));
    format.fileLength = keys.Number("FileLength");
    format.bitmap1 = keys.Number("Bitmap1");
    format.hires = IsHiresLayout(keys);
    // Hires sections return early, leaving bram1 and cram at 0 without asking for their keys. With
    // neither video RAM nor VRamValue, fixedVideo keeps its default $01: set bits colour 0, clear
    // bits colour 1.
    if (format.hires) {
        format.videoYes = keys.Flag("VRam1Yes");
        format.vram1 = keys.NumberIf(format.videoYes, "VRam1");
        if (!format.videoYes && !keys.Text("VRamValue").empty())
            format.fixedVideo = static_cast<std::uint8_t>(keys.Number("VRamValue"));
        return format;
    }
    // A multicolour picture needs all three positions, so they are read without consulting their
    // flags, and a missing one raises.
    format.vram1 = keys.Number("VRam1");
    format.bram1 = keys.Number("BRam1");
    format.cram = keys.Number("CRam");
    return format;
}

bool IsHiresIniFormat(const TIniFile& ini, int number)
{
    // Only the size keys and Bitmap2Yes are consulted. A true answer does not mean that
    // ReadIniWriteFormat will accept the section, since that also needs an address, a file length
    // and a bitmap position.
    return IsHiresLayout(TSectionReader(ini, number));
}

}  // namespace velkar
