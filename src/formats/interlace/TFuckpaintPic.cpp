/*
 * Decodes a multicolour interlace file of one fixed layout, or hands the data to TIfliPic when it
 * starts as a Funpainter file. DecodeStream makes that choice, and either path leaves the index
 * map, the picture and the load status in this object. In the fixed layout both frames share
 * colour RAM and background and differ in screen RAM and bitmap.
 */
#include "formats/interlace/TFuckpaintPic.h"

#include "formats/C64Bitmap.h"
#include "formats/interlace/TIfliPic.h"

#include <utility>

namespace velkar {
namespace {

constexpr std::size_t kFileSize = 19266;
constexpr std::size_t kColourRam = 2;
constexpr std::size_t kFirstScreen = 1026;
constexpr std::size_t kSecondScreen = 2050;
constexpr std::size_t kFirstBitmap = 3074;
constexpr std::size_t kBackground = 11074;
constexpr std::size_t kSecondBitmap = 11266;

TMulticolourFrame FrameAt(std::span<const std::uint8_t> image, std::size_t screen, std::size_t bitmap)
{
    TMulticolourFrame frame{.bitmap = FixedSlice<kBitmapSize>(image, bitmap),
                            .screens = FixedSlice<kCellCount>(image, screen),
                            .bankStride = 0,
                            .colourRam = FixedSlice<kCellCount>(image, kColourRam)};
    frame.backgrounds.fill(image[kBackground]);
    return frame;
}

}  // namespace

void TFuckpaintPic::DecodeStream(std::span<const std::uint8_t> bytes)
{
    // Set on every load, so a reused object does not keep an earlier file's answer; testing before
    // the size check keeps Funpainter files over 19266 bytes from being turned away.
    m_readAsFunpainter = StartsAsFunpainterFile(bytes);
    if (m_readAsFunpainter)
        DecodeFunpainter(bytes);
    else
        DecodeFuckpaint(bytes);
}

void TFuckpaintPic::DecodeFuckpaint(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() > kFileSize) {
        ShowUnrecognised();
        return;
    }
    // Missing bytes read as zero: a file of 19000 bytes lacks the last 266 of the second bitmap,
    // whose bit pairs 00 show the background there.
    if (bytes.size() < kFileSize) MarkTruncated();
    const std::vector<std::uint8_t> image = CopiedMemoryImage(bytes, kFileSize);
    const TMulticolourFrame first = FrameAt(image, kFirstScreen, kFirstBitmap);
    const TMulticolourFrame second = FrameAt(image, kSecondScreen, kSecondBitmap);
    MixMulticolourFrames(first, second, {.shiftSecondFrame = Options().move1, .blankFliBugColumns = false}, m_indexMap);
    ShowIndexMap();
}

// Funpainter 2's reader does the work; both classes hold mixed-colour indices in their maps and
// draw them with the same fixed mixed-colour table, so its picture is this one's as it stands,
// unless it showed the file as another layout.
void TFuckpaintPic::DecodeFunpainter(std::span<const std::uint8_t> bytes)
{
    TIfliPic funpainter;
    funpainter.SetFileExtension(".fp2");
    funpainter.LoadFromStream(bytes);
    if (funpainter.LoadStatus() == TLoadStatus::Truncated) MarkTruncated();
    if (funpainter.LoadStatus() == TLoadStatus::Unrecognised) MarkUnrecognised();
    // The reader is a local object about to be discarded, so its map can be moved out;
    // ShowIndexMap below draws from it.
    m_indexMap = std::move(funpainter.IndexMap());
    if (funpainter.ReadAs() == nullptr)
        m_picture = funpainter.Picture();
    else
        ShowIndexMap();
}

void RegisterFuckpaintPic(TPictureRegistry& registry)
{
    registry.Register<TFuckpaintPic>("fp", "Fuckpaint");
}

}  // namespace velkar
