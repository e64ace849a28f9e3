/*
 * Rebuilds two MUFLI frames from one file and mixes them row by row into the index map. Frame 1 is
 * used where it lies; SecondFrame first puts frame 2 into the same order, so that MufliRow can
 * read both. The map is shown only if no row of either frame failed.
 */
#include "formats/interlace/TMufliInterlacePic.h"

#include "formats/fli/TMufliPic.h"

#include <algorithm>
#include <vector>

namespace velkar {
namespace {

constexpr std::size_t kFileSize = 44034;
// Where the second frame's two parts lie in the file, and where they go in the frame.
constexpr std::size_t kSecondLowPart = 32770;
constexpr std::size_t kSecondLowSize = 11264;
constexpr std::size_t kSecondHighPart = 22018;
constexpr std::size_t kSecondHighSize = 10496;
constexpr std::size_t kFrameData = 2;

// The file must already hold kFileSize bytes, as nothing is checked here and the first copy ends
// exactly there: 32770 + 11264 = 44034. Behind two bytes left at zero the parts fill the frame: 2
// + 11264 + 10496 = 21762.
std::vector<std::uint8_t> SecondFrame(std::span<const std::uint8_t> file)
{
    std::vector<std::uint8_t> frame(kMufliFrameSize, 0);
    std::copy_n(file.begin() + kSecondLowPart, kSecondLowSize, frame.begin() + kFrameData);
    std::copy_n(file.begin() + kSecondHighPart, kSecondHighSize, frame.begin() + kFrameData + kSecondLowSize);
    return frame;
}

}  // namespace

void TMufliInterlacePic::DecodeStream(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() > kFileSize) {
        ShowUnrecognised();
        return;
    }
    const bool complete = bytes.size() == kFileSize;
    if (!complete) MarkTruncated();
    const std::vector<std::uint8_t> file = CopiedMemoryImage(bytes, kFileSize);
    const std::vector<std::uint8_t> second = SecondFrame(file);
    const TMufliFrame frames[] = {{std::span(file).first(kMufliFrameSize), complete}, {second, complete}};
    bool readable = true;
    MixRankRows(kMufliWidth, kC64Height, {}, m_indexMap, [&](int frame, int y, std::uint8_t* ranks) {
        // The call stands before the && so that rows are still drawn after one has failed.
        readable = MufliRow(frames[frame], C64ToLuma, y, ranks) && readable;
    });
    if (!readable) {
        ShowUnrecognised();
        return;
    }
    ShowIndexMap();
}

void RegisterMufliInterlacePic(TPictureRegistry& registry)
{
    registry.Register<TMufliInterlacePic>("mui", "MUFLI Editor (interlace)");
}

}  // namespace velkar
