#pragma once

// Printshop pictures: one-bit, no cells. Two sizes, told apart by the file size: files of 574 bytes
// or more hold 88 x 52 pixels (11 bytes per line), shorter ones 48 x 45 (6 bytes per line); the
// lines follow one another from offset 2. A set bit is printed black. The
// file is read up to 1064 bytes; a short file shows white where its lines are missing.

#include "formats/TRawBytesPic.h"

namespace velkar {

class TPictureRegistry;

class TPShopPic : public TRawBytesPicOf<TPShopPic, 1064, 1000> {
public:
    static constexpr const char* kClassName = "TPShopPic";

protected:
    void DecodeStream(std::span<const std::uint8_t> bytes) override;
};

void RegisterPShopPic(TPictureRegistry& registry);

}  // namespace velkar
