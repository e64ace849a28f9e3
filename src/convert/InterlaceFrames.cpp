#include "convert/InterlaceFrames.h"

#include "formats/interlace/InterlaceHelpers.h"

namespace velkar {
namespace {

// The colour count of pictures whose index map holds mixed-colour indices.
constexpr int kMixedColourCount = 136;

}  // namespace

bool HoldsInterlacedFrames(const TImageDocument& document)
{
    const TByteMap& map = document.IndexMap();
    const TBitmap32& picture = document.Picture();
    return document.ColourCount() == kMixedColourCount && !map.Empty() && map.Width() == picture.Width() &&
           map.Height() == picture.Height();
}

TBitmap32 InterlaceFramePicture(const TImageDocument& document, TInterlaceFrame frame)
{
    // Every mixed-colour index through the colour of its rank in that frame.
    TColourList colours{};
    for (int mixed = 0; mixed < 256; ++mixed) {
        const auto index = static_cast<std::uint8_t>(mixed);
        const std::uint8_t rank = frame == TInterlaceFrame::First ? FirstRank(index) : SecondRank(index);
        colours[index] = document.C64Colors32()[LumaToC64[rank]];
    }
    TBitmap32 picture;
    document.IndexMap().WriteTo(picture, colours);
    return picture;
}

}  // namespace velkar
