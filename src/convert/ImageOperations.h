#pragma once

// What the picture window's geometric and colour operations read from their dialogs and menus,
// turned into plain values: the size a resize asks for, the angle of a rotation, the mirror's
// direction, and the cells of the drawing-colour dialog.

#include "core/C64Colours.h"
#include "imaging/Geometry.h"

#include <string>
#include <vector>

namespace velkar {

// The resize dialog's "New size" buttons; Free takes the two number fields.
enum class TResizeChoice { Size640x480, Size320x200, Size296x200, Size160x200, Free };

struct TResizeRequest {
    TResizeChoice choice = TResizeChoice::Size320x200;
    std::string widthText;   // the fields, used only with Free
    std::string heightText;
};

// The new size. Free reads the trimmed fields as integers and raises EConvertError ("'X' is not a
// valid integer value") when one is not a number. A number below 1 gives an empty picture rather
// than a negative size.
TSize ResizeTargetSize(const TResizeRequest& request);

// The rotate dialog's "Select angle" buttons; Free takes the degree field.
enum class TRotateChoice { Degrees90, Degrees180, Degrees270, Free };

// 90, 180, -90 (for 270), or the field's number; a field that is not a number turns by 0.
int RotationAngle(TRotateChoice choice, const std::string& degreesText);

// The mirror menu's options: "vertical" swaps left and right, "horizontal" top and bottom.
enum class TMirrorDirection { Vertical, Horizontal };

// The drawing-colour dialog's grid: one row of the 16 palette colours for pictures of fewer than
// 136 colours, else 16 rows of the 256 mixed colours. Cell (column c, row r) is colour index 16r + c.
struct TColourCells {
    static constexpr int kColumns = 16;
    int rows = 1;
    std::vector<TColour32> colours;  // by cell index

    static constexpr int IndexOf(int column, int row) { return kColumns * row + column; }
    TColour32 At(int column, int row) const { return colours[static_cast<std::size_t>(IndexOf(column, row))]; }
};

// The cells for a picture of colourCount colours, from a colour list whose entries 0..15 are the
// palette by C64 index, and the mixed-colour table.
TColourCells ColourCellTable(int colourCount, const TColourList& c64Colours, const TMixTable& mixTable);
// The same with the palette the settings file names as default (Palettes/DefaultNum, missing colours
// black), as the dialog reads it each time it is shown. Raises EConvertError for a colour string
// that cannot be decoded.
TColourCells ColourCellTable(int colourCount);

}  // namespace velkar
