#pragma once

#include "formats/pc/PcPicture.h"

#include <cstdint>
#include <span>

namespace velkar {

// Kodak Photo CD image packs: 2048-byte sectors, "PCD_IPI" at 0x800, the Base/16 and Base/4
// pictures, then the 768 x 512 Base picture at 0x30000 (sector 96). Base is stored in pairs of
// rows: 768 luma bytes of each row, then 384 bytes of each chroma channel (C1, C2) shared by the
// pair and by pixel pairs. PhotoYCC to RGB: L = 1.3584 Y, C1' = 2.2179 (C1 - 156),
// C2' = 1.8215 (C2 - 137); R = L + C2', G = L - 0.194 C1' - 0.509 C2', B = L + C1', clamped.
// The picture is shown as stored (the rotation hint of the pack is not applied).
TPcImage DecodePcd(std::span<const std::uint8_t> bytes);

bool LooksLikePcd(std::span<const std::uint8_t> bytes);

}  // namespace velkar
