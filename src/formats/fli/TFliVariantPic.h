#pragma once

// Multicolour FLI pictures of the editors that add a background colour to the FLI screen, or pack
// it from the end. Read only. Offsets are file offsets (the load address at 0 and 1, not checked);
// a packed file is unpacked to offset 2 on, so both forms share one table.
//
// Flip (.fbi), any length of at least 19 bytes: backward U-RLE from the file's end down to offset 3,
// escape byte at offset 2, 17216 bytes unpacked:
//   2      colour RAM (1000 bytes used)
//   1026   screen RAM banks 0..7 (8 x 1024)
//   9218   bitmap (8000 bytes); background black
// FLI Graph (.flg), 17474, 17665 or 17666 bytes; any other length of at least 5 bytes is packed as
// Flip's are, 17472 bytes unpacked:
//   2      background colour of every line (one byte per line, 200 used)
//   258    colour RAM
//   1282   screen RAM banks 0..7
//   9474   bitmap
// FLI Editor (.fed), 17665 bytes: as FLI Graph, the line backgrounds from offset 8.
// Flimatic (.flm), 17410 bytes: colour RAM 2, banks 1026, bitmap 9218 (as FLI-Designer), one
// background colour at 17281. Any other length of at least 6 bytes is packed from the end with the
// file's last byte as escape byte (read first), 17280 bytes unpacked to the same offsets; the last
// unpacked byte is the background. A packed file whose colour RAM is all zero is a hires FLI picture
// (set bits the high nibble of the line's screen byte, clear bits the low one).
// EMC-editor (.emc), 17412 bytes: banks 2, bitmap 8194, colour RAM 16386, background at 17411. It
// shows 192 lines, lines 4..195 of the FLI screen: the picture is 320 x 192.
//
// The picture is 320 wide as the other FLI pictures: the first three character columns (the
// "FLI bug") are drawn from what the file holds there.

#include "core/C64Colours.h"
#include "core/TGraphic.h"
#include "core/TPictureRegistry.h"

namespace velkar {

class TFliVariantPic : public TGraphicOf<TFliVariantPic> {
public:
    static constexpr const char* kClassName = "TFliVariantPic";

    TFliVariantPic();

protected:
    // The extension decides the layout: loaded without a known name, a file is not recognised.
    void DecodeStream(std::span<const std::uint8_t> bytes) override;

private:
    TPaletteTable m_palette;
};

void RegisterFliVariantPic(TPictureRegistry& registry);

}  // namespace velkar
