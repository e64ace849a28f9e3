#pragma once

// Multicolour FLI pictures of FLI-Designer (.fli) and FLI-Editor (.bml). Every file starts with its
// load address, low byte first; file offset = 2 + (C64 address - load address).
//
// FLI-Designer, load address $3C00 (also seen with $3FF0, read with the same offsets), 17409 bytes:
//   2      colour RAM ($3C00, 1000 bytes), 24 unused
//   1026   screen RAM banks 0..7 ($4000, 8 x 1024)
//   9218   bitmap ($6000, 8000 bytes), 191 unused up to $7FFE
// FLI-Editor (BML), load address $3B00, 17474 bytes:
//   2      256 bytes not read ($3B00)
//   258    colour RAM ($3C00, 1024 bytes, 1000 used)
//   1282   screen RAM banks 0..7 ($4000)
//   9474   bitmap ($6000) up to $7F3F
// A file of another size is packed: escape byte $FF, data from offset 35 (FliLayout.h).
//
// The class also writes FLI-Designer files (FliWriter.h). No background colour is stored: bit pair
// 00 is black.

#include "core/C64Colours.h"
#include "core/TGraphic.h"
#include "core/TPictureRegistry.h"

namespace velkar {

class TFliPic : public TGraphicOf<TFliPic> {
public:
    static constexpr const char* kClassName = "TFliPic";

    TFliPic();

    // Encodes the index map as an FLI-Designer file (17409 bytes).
    void SaveToStream(std::vector<std::uint8_t>& stream) const override;

protected:
    void DecodeStream(std::span<const std::uint8_t> bytes) override;

private:
    TPaletteTable m_palette;
};

void RegisterFliPic(TPictureRegistry& registry);
// The other names FLI-Designer files carry (fd2); registered after every other format, so that they
// take no extension from another class or a settings-defined format.
void RegisterFliPicOtherNames(TPictureRegistry& registry);

}  // namespace velkar
