/*
 * Draws a one-bit picture of fixed size from evenly spaced rows of the file, or shows nothing when
 * the last row would be cut off.
 */
#include "formats/print/TPMasterPic.h"

#include "core/TPictureRegistry.h"
#include "formats/MonochromePlane.h"

namespace velkar {
namespace {

constexpr int kWidth = 88;
constexpr int kHeight = 52;
constexpr std::size_t kFirstLine = 8;
constexpr std::size_t kLineStride = 12;
// The last line counts with its 11 picture bytes, not a whole stride: 8 + 12 * 51 + 11 = 631.
constexpr std::size_t kMinimumSize = kFirstLine + kLineStride * (kHeight - 1) + kWidth / 8;  // 631

}  // namespace

void TPMasterPic::DecodeStream(std::span<const std::uint8_t> bytes)
{
    const auto file = TakeRawBytes(bytes);
    if (file.size() < kMinimumSize) {
        MarkUnrecognised();
        ShowNothing();
        return;
    }
    m_indexMap.SetSize(kWidth, kHeight);
    DrawRows(m_indexMap, file.subspan(kFirstLine), kLineStride, TSetBitColour::Black);
    ShowIndexMap();
}

void RegisterPMasterPic(TPictureRegistry& registry)
{
    registry.Register<TPMasterPic>("pm", "Printmaster");
}

}  // namespace velkar
