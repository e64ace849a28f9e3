/*
 * Recognises the packing by the marks near the start of the file, unpacks into a zeroed Koala
 * memory image and decodes that image as an ordinary multicolour picture. Unpack reports how many
 * bytes were written and whether the data were invalid, and DecodeStream chooses between no
 * picture, a partial one and a whole one from these two values.
 */
#include "formats/bitmap/TBoogieDownPic.h"

#include "core/TByteReader.h"
#include "core/TPictureRegistry.h"
#include "formats/packing/UnpackBoogieDown.h"
#include "formats/packing/UnpackEscapeRuns.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace velkar {
namespace {

constexpr std::size_t kMarkAt = 2;
constexpr std::array<std::uint8_t, 6> kEscapeRunsMark{0x02, 0x04, 0x10, 0x36, 0x30, 0x30};
constexpr std::size_t kEscapeRunsEscapeAt = 8;
constexpr std::size_t kEscapeRunsStart = 10;
constexpr std::string_view kVersion5Mark = "BDP 5.00";
constexpr std::size_t kVersion5EscapesAt = 10;
constexpr std::size_t kVersion5Start = 12;
constexpr std::size_t kVersion4Start = 2;

template <class TMark>
bool HasMark(std::span<const std::uint8_t> file, const TMark& mark)
{
    // The length test must come first, since std::equal would otherwise read past a short file:
    // the six-byte mark needs 8 bytes, the text mark 10. The cast lets one comparison serve both
    // char and byte marks.
    return file.size() >= kMarkAt + mark.size() &&
           std::equal(mark.begin(), mark.end(), file.begin() + kMarkAt,
                      [](auto expected, std::uint8_t actual) { return static_cast<std::uint8_t>(expected) == actual; });
}

TUnpackResult Unpack(std::span<const std::uint8_t> file, std::span<std::uint8_t> image)
{
    if (HasMark(file, kEscapeRunsMark)) {
        TByteReader reader(file, kEscapeRunsStart);
        return {UnpackEscapeRuns(reader, CountFirstRuns(ByteAt(file, kEscapeRunsEscapeAt)), image)};
    }
    if (HasMark(file, kVersion5Mark)) {
        TByteReader reader(file, kVersion5Start);
        return UnpackBoogieDown5(reader, ByteAt(file, kVersion5EscapesAt), ByteAt(file, kVersion5EscapesAt + 1), image);
    }
    // Version 4 has no mark of its own, so it can only be tried after the other two have been
    // ruled out.
    TByteReader reader(file, kVersion4Start);
    return UnpackBoogieDown4(reader, image);
}

}  // namespace

void TBoogieDownPic::DecodeStream(std::span<const std::uint8_t> bytes)
{
    TakeRawBytes(bytes);
    std::vector<std::uint8_t> image(kKoalaMemoryLayout.fileSize, 0);
    const TUnpackResult unpacked = Unpack(bytes, image);
    // A version-4 file that is not one fails at its first command; one damaged later keeps its part.
    if (unpacked.invalid && unpacked.written == 0) {
        Show(TDecodedBitmap{.status = TLoadStatus::Unrecognised});
        return;
    }
    // Bytes the unpacker did not reach are still 0 from the vector's initial fill. The last
    // argument is true only when the whole image was written.
    Show(DecodeUnpacked(image, kKoalaMemoryLayout, unpacked.written == image.size()));
}

void RegisterBoogieDownPic(TPictureRegistry& registry)
{
    registry.Register<TBoogieDownPic>("bdp", "Boogie Down Paint");
}

}  // namespace velkar
