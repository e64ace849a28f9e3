#pragma once

// Hires FLI pictures: every raster line of a cell has its own screen byte, whose two nibbles are
// the colours of the set and the clear bitmap bits. Read only. Both formats load at $4000 and are
// told apart by their extension; file offset = 2 + (C64 address - $4000).
//
// Afli-Editor (.afl), 16385 bytes:
//   2      screen RAM banks 0..7 ($4000, 8 x 1024)
//   8194   bitmap ($6000, 8000 bytes), 191 unused up to $7FFE
// Hires-FLI by Crest (.hfc), 16386 bytes:
//   2      bitmap ($4000, 8000 bytes), 192 unused
//   8194   screen RAM banks 0..7 ($6000) up to $7FFF
// Hires FLI Designer (.hfd) saves the same 16386 bytes as Hires-FLI.
// A file of another size is packed: escape byte $FF, data from offset 35 (FliLayout.h).

#include "core/C64Colours.h"
#include "core/TGraphic.h"
#include "core/TPictureRegistry.h"

namespace velkar {

class TAfliPic : public TGraphicOf<TAfliPic> {
public:
    static constexpr const char* kClassName = "TAfliPic";

    // These formats are not written: SaveToStream writes nothing.
    TAfliPic();

protected:
    // The extension decides the layout: loaded without a name, a file is not recognised.
    void DecodeStream(std::span<const std::uint8_t> bytes) override;

private:
    TPaletteTable m_palette;
};

void RegisterAfliPic(TPictureRegistry& registry);
// Hires FLI Designer's .hfd, registered after the other formats.
void RegisterAfliPicOtherNames(TPictureRegistry& registry);

}  // namespace velkar
