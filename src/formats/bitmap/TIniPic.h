#pragma once

// Pictures whose format is described by keys in a Format<n> section of velkar.ini instead of a
// class of their own: Koala Painter, Art Studio, Doodle and the other simple C64 bitmap layouts.
// A description gives the load address, header and length checks, run-length packing, hires or
// multicolour, and where bitmap, video RAM, colour RAM and background lie. A second layout holds
// two multicolour bitmaps shown in alternate frames (interlace) with eight video-RAM banks per
// frame, one per pixel line of a cell, and a background colour per line; its index map holds
// mixed-colour indices. The section is chosen by the file's extension and read at every load and
// save.

#include "core/C64Colours.h"
#include "core/TGraphic.h"
#include "core/TPictureRegistry.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace velkar {

class TIniPic : public TGraphicOf<TIniPic> {
public:
    static constexpr const char* kClassName = "TIniPic";
    // The longest file a C64 can hold: 64 KB of memory and the load address.
    static constexpr std::size_t kMaxFileSize = 65537;
    // The unpacked data: at most a C64 memory image.
    static constexpr std::size_t kMaxUnpackedSize = 65536;

    // Builds the palette and the mixed-colour table; raises EConvertError when the settings file
    // holds no palette.
    TIniPic();

    // The shared background colour the writer gives every cell.
    void SetBackgroundColour(std::uint8_t colour) { m_backgroundColour = colour; }
    std::uint8_t BackgroundColour() const { return m_backgroundColour; }

    // Whether the last load decoded the two-bitmap layout: the index map then holds mixed-colour
    // indices 16 * a + b (a the first bitmap's colour rank, b the second's).
    bool HoldsMixedColours() const { return m_holdsMixedColours; }

    // When the description of the file's extension rejected the file and its length named another
    // section's layout unambiguously (a misnamed file): that section's FileExt and Name, which the
    // last load used. A file that lacks only its load address (two bytes short of FileLength,
    // no other section naming its length) is read by its own description: its FileExt and its Name with
    // ", without load address". Empty when the file was read by its own description as it is.
    const std::string& ReadAsFileExt() const { return m_readAsFileExt; }
    const std::string& ReadAsName() const { return m_readAsName; }

    // Writes the index map (320 x 200, multicolour, even columns read) into the section whose
    // FileExt is the extension: exactly FileLength bytes. A hires section takes the map as hires,
    // two colours in every cell (HiresCells.h), its bitmap and video RAM where the reader looks for
    // them. No matching section: nothing is written.
    // Raises EConvertError for malformed keys and EVelkarError for a FileLength a C64 file cannot
    // have.
    void SaveToStream(std::vector<std::uint8_t>& stream) const override;

protected:
    void DecodeStream(std::span<const std::uint8_t> bytes) override;
    void RefreshReportedSize() override;
    bool KeepsExtensionCase() const override { return true; }

private:
    TPaletteTable m_palette;
    TMixTable m_mixTable;
    std::uint8_t m_backgroundColour = 0;
    bool m_holdsMixedColours = false;
    std::string m_readAsFileExt;
    std::string m_readAsName;
};

// How a picture window shows a settings-defined picture's index map. Single-bitmap pictures hold
// C64 colour indices, drawn through the palette (multicolour mode, 4 colours); the two-bitmap
// layout holds mixed-colour indices, drawn through the mixed-colour table (multicolour interlace,
// 136 colours): through the palette every index above 15 would show black.
struct TIniPicView {
    bool paletteMapped = true;
    int colourCount = 4;
    int pictureMode = 0;  // 0 multicolour, 3 multicolour interlace
};
TIniPicView IniPicView(const TIniPic& picture);
// The colours the window draws the index map through: the palette's colours by C64 index, or the
// mixed-colour table.
TColourList IniPicViewColours(const TIniPicView& view, const TPaletteTable& palette);

// Registers every Format<n> section of the settings file: its FileExt's extension (at most three
// characters after the dot) with its Name, and a longer extension also as a whole.
void RegisterIniFormats(TPictureRegistry& registry);

}  // namespace velkar
