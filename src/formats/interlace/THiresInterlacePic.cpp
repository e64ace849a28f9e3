/*
 * Decodes four hires interlace layouts chosen by file extension, presenting plain bitmaps as FLI
 * frames so that the shared hires mixer can read them. ImageOf brings the file to its layout's
 * exact size, unpacking it where needed, and RepeatedScreen copies a single screen RAM into eight
 * banks or fills them with a fixed colour byte. DecodeStream then mixes the two frames and draws
 * the result.
 */
#include "formats/interlace/THiresInterlacePic.h"

#include "core/NumberText.h"
#include "formats/packing/UnpackVRle.h"

#include <algorithm>
#include <optional>
#include <string>

namespace velkar {
namespace {

constexpr std::size_t kLoadAddressSize = 2;
// Where a layout without screen RAM finds the fixed colours: every cell black on grey.
constexpr std::uint8_t kBlackOnGrey = 0x0C;

struct THiresInterlaceLayout {
    std::size_t size;
    std::size_t firstBitmap, firstScreen, secondBitmap, secondScreen;
    bool hasScreen;
};

constexpr THiresInterlaceLayout kHireslace{32770, 2, 8194, 24578, 16386, true};
constexpr THiresInterlaceLayout kFeniks{24578, 2, 10242, 16386, 9218, true};
constexpr THiresInterlaceLayout kInterlaceHires{16194, 2, 0, 8194, 0, false};
// Both frames share the screen RAM at 16386. Its 1000 bytes end at 17386, just as far as 17384
// unpacked bytes behind the load address reach, so neither frame reads the image's last three
// bytes.
constexpr THiresInterlaceLayout kVerticalHires{17389, 2, 16386, 8194, 16386, true};
constexpr std::size_t kVerticalHiresUnpackedSize = 17384;

// Returns the address of one of the constants above, not a copy: ImageOf compares that address to
// recognise the one layout that can be packed.
const THiresInterlaceLayout* LayoutOf(const std::string& extension)
{
    if (extension == ".hle") return &kHireslace;
    if (extension == ".hlf" || extension == ".hie") return &kFeniks;
    if (extension == ".ihe") return &kInterlaceHires;
    if (extension == ".vhi") return &kVerticalHires;
    return nullptr;
}

struct TFileImage {
    std::vector<std::uint8_t> image;  // file offsets 0 .. layout size - 1
    bool complete;
};

TFileImage ImageOf(std::span<const std::uint8_t> bytes, const THiresInterlaceLayout& layout)
{
    // For .vhi only the exact size of 17389 means plain data; a file of 17388 bytes goes to the
    // unpacker instead of being padded.
    if (&layout != &kVerticalHires || bytes.size() == layout.size)
        return {CopiedMemoryImage(bytes, layout.size), bytes.size() >= layout.size};
    const TUnpacked unpacked = UnpackVRle(bytes, kLoadAddressSize, kVerticalHiresUnpackedSize);
    std::vector<std::uint8_t> image(layout.size, 0);
    std::copy(unpacked.bytes.begin(), unpacked.bytes.end(), image.begin() + kLoadAddressSize);
    return {std::move(image), unpacked.complete};
}

// The hires frames read their colours from eight FLI banks; a plain bitmap has one screen RAM for all
// eight lines of a cell.
std::vector<std::uint8_t> RepeatedScreen(std::span<const std::uint8_t> image, std::size_t screen, bool hasScreen)
{
    std::vector<std::uint8_t> banks(8 * kScreenBankSize, kBlackOnGrey);
    if (!hasScreen) return banks;
    const auto ram = FixedSlice<kCellCount>(image, screen);
    for (std::size_t bank = 0; bank < 8; ++bank) std::copy(ram.begin(), ram.end(), banks.begin() + static_cast<std::ptrdiff_t>(bank * kScreenBankSize));
    return banks;
}

}  // namespace

void THiresInterlacePic::DecodeStream(std::span<const std::uint8_t> bytes)
{
    const THiresInterlaceLayout* layout = LayoutOf(ToLowerAscii(FileExtension()));
    if (layout == nullptr) {
        ShowUnrecognised();
        return;
    }
    const TFileImage file = ImageOf(bytes, *layout);
    if (!file.complete) MarkTruncated();
    const std::vector<std::uint8_t> firstBanks = RepeatedScreen(file.image, layout->firstScreen, layout->hasScreen);
    const std::vector<std::uint8_t> secondBanks = RepeatedScreen(file.image, layout->secondScreen, layout->hasScreen);
    MixHiresFliFrames({FixedSlice<kBitmapSize>(file.image, layout->firstBitmap), FixedSlice<8 * kScreenBankSize>(firstBanks, 0)},
                      {FixedSlice<kBitmapSize>(file.image, layout->secondBitmap), FixedSlice<8 * kScreenBankSize>(secondBanks, 0)},
                      {}, m_indexMap);
    ShowIndexMap();
}

// An extension added here also needs a case in LayoutOf, which compares it with its dot, or its
// files show as unrecognised.
void RegisterHiresInterlacePic(TPictureRegistry& registry)
{
    registry.Register<THiresInterlacePic>("hle", "Hireslace Editor");
    registry.Register<THiresInterlacePic>("hlf", "Hires Interlace (Feniks)");
    registry.Register<THiresInterlacePic>("hie", "Hires Interlace (Feniks)");
    registry.Register<THiresInterlacePic>("ihe", "Interlace Hires Editor");
    registry.Register<THiresInterlacePic>("vhi", "Vertical Hires Interlace Editor");
}

}  // namespace velkar
