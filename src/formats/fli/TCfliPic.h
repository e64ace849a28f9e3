#pragma once

// CFLI Designer pictures (.cfli): no bitmap at all. The picture is eight FLI screen banks, each
// byte giving the two colours of one 8 x 1 cell line: the high nibble on the even pixels, the low
// nibble on the odd ones, so the screen shows 320 x 200 pixels of alternating colours. Read only.
//
// 8170 bytes: the load address, then banks 0..7 from offset 2 (1024 bytes each, bank 7 cut short:
// it holds its 1000 cell bytes). Bank l serves line l of every cell. A shorter file is shown as far
// as it goes, the rest black, and flagged truncated.

#include "core/C64Colours.h"
#include "core/TGraphic.h"
#include "core/TPictureRegistry.h"

namespace velkar {

class TCfliPic : public TGraphicOf<TCfliPic> {
public:
    static constexpr const char* kClassName = "TCfliPic";

    TCfliPic();

protected:
    void DecodeStream(std::span<const std::uint8_t> bytes) override;

private:
    TPaletteTable m_palette;
};

void RegisterCfliPic(TPictureRegistry& registry);

}  // namespace velkar
