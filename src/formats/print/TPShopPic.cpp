/*
 * Picks one of two picture sizes by the length of the input and draws the packed one-bit rows;
 * input too short for the smaller size is still drawn, flagged truncated.
 */
#include "formats/print/TPShopPic.h"

#include "core/TPictureRegistry.h"
#include "formats/MonochromePlane.h"

namespace velkar {
namespace {

constexpr std::size_t kDataStart = 2;

struct TPrintshopSize {
    int width;
    int height;
    constexpr std::size_t FileSize() const { return kDataStart + std::size_t(width / 8) * std::size_t(height); }
};

constexpr TPrintshopSize kLarge{88, 52};  // 574 bytes
constexpr TPrintshopSize kSmall{48, 45};  // 272 bytes

}  // namespace

void TPShopPic::DecodeStream(std::span<const std::uint8_t> bytes)
{
    const auto file = TakeRawBytes(bytes);
    // 573 bytes fall to the small size, which needs 272.
    const TPrintshopSize size = bytes.size() >= kLarge.FileSize() ? kLarge : kSmall;
    if (file.size() < size.FileSize()) MarkTruncated();
    m_indexMap.SetSize(size.width, size.height);
    // The min keeps the offset within a file of 0 or 1 bytes, which gives an empty span.
    DrawRows(m_indexMap, file.subspan(std::min(kDataStart, file.size())), std::size_t(size.width / 8),
             TSetBitColour::Black);
    ShowIndexMap();
}

void RegisterPShopPic(TPictureRegistry& registry)
{
    registry.Register<TPShopPic>("psa", "Printshop-A");
    registry.Register<TPShopPic>("psb", "Printshop-B");
    registry.Register<TPShopPic>("ps", "Printshop");
}

}  // namespace velkar
