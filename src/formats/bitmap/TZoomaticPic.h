#pragma once

// Multicolour pictures of Zoomatic ("zom"), packed from the end of memory downwards into a Koala
// Painter memory without its load address (bitmap 0, screen RAM 8000, colour RAM 9000, background
// 10000). The file's last byte is the escape; the data are read backwards from the byte before it
// down to offset 2, a run standing as value, count, escape (count 0: 256), and the memory is filled
// from its end.

#include "formats/bitmap/TLayoutBitmapPic.h"

namespace velkar {

class TPictureRegistry;

class TZoomaticPic : public TLayoutBitmapPicOf<TZoomaticPic, 30000> {
public:
    static constexpr const char* kClassName = "TZoomaticPic";

protected:
    void DecodeStream(std::span<const std::uint8_t> bytes) override;
};

void RegisterZoomaticPic(TPictureRegistry& registry);

}  // namespace velkar
