#pragma once

// Multicolour logos of Centauri Logo-Editor ("cle"): 8194 bytes, a load address and the bitmap at
// offset 2, with four colours for the whole picture instead of screen and colour RAM: bit pair 00
// shows byte 8004, 01 the high nibble of byte 8002, 10 its low nibble, 11 byte 8003.

#include "formats/bitmap/TLayoutBitmapPic.h"

namespace velkar {

class TPictureRegistry;

class TCentauriLogoPic : public TLayoutBitmapPicOf<TCentauriLogoPic, 8194> {
public:
    static constexpr const char* kClassName = "TCentauriLogoPic";

protected:
    void DecodeStream(std::span<const std::uint8_t> bytes) override;
};

void RegisterCentauriLogoPic(TPictureRegistry& registry);

}  // namespace velkar
