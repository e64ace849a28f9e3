/*
 * Turns the choices of the resize and rotate dialogs into numbers and builds the grid of drawing
 * colours. Fixed choices are answered from a switch, and only Free goes on to parse the text
 * fields. The grid has two layers: one overload loads the default palette from the settings, the
 * other lays out the colours it is given.
 */
#include "convert/ImageOperations.h"

#include "core/NumberText.h"
#include "core/SettingsLocation.h"
#include "core/TIniFile.h"

#include <algorithm>

namespace velkar {

namespace {

constexpr int kMixedColours = 136;
constexpr int kPaletteCells = 16;
constexpr int kMixedCellRows = 16;

}  // namespace

TSize ResizeTargetSize(const TResizeRequest& request)
{
    switch (request.choice) {
    case TResizeChoice::Size640x480: return {640, 480};
    case TResizeChoice::Size320x200: return {320, 200};
    case TResizeChoice::Size296x200: return {296, 200};
    case TResizeChoice::Size160x200: return {160, 200};
    case TResizeChoice::Free: break;
    }
    const int width = StrToInt(TrimAscii(request.widthText));
    const int height = StrToInt(TrimAscii(request.heightText));
    // Each side is clamped by itself: -5 and 200 give 0 x 200.
    return {std::max(width, 0), std::max(height, 0)};
}

int RotationAngle(TRotateChoice choice, const std::string& degreesText)
{
    switch (choice) {
    case TRotateChoice::Degrees90: return 90;
    case TRotateChoice::Degrees180: return 180;
    case TRotateChoice::Degrees270: return -90;
    case TRotateChoice::Free: break;
    }
    // Unlike the resize fields, unreadable text raises no error here.
    return StrToIntDef(TrimAscii(degreesText), 0);
}

TColourCells ColourCellTable(int colourCount, const TColourList& c64Colours, const TMixTable& mixTable)
{
    TColourCells cells;
    if (colourCount < kMixedColours) {
        cells.rows = 1;
        cells.colours.assign(c64Colours.begin(), c64Colours.begin() + kPaletteCells);
    } else {
        cells.rows = kMixedCellRows;
        cells.colours.assign(mixTable.begin(), mixTable.end());
    }
    return cells;
}

TColourCells ColourCellTable(int colourCount)
{
    const TIniFile ini(SettingsFilePath());
    const TPaletteStrings strings = ReadPaletteStrings(ini, ReadDefaultPaletteNumber(ini));
    TColourList c64Colours;
    // Only entries 0 to 15 have a palette string, so those above keep this black.
    c64Colours.fill(kOpaqueBlack);
    for (int c = 0; c < kPaletteCells; ++c) c64Colours[c] = PaletteStringToColour(strings[c]);
    return ColourCellTable(colourCount, c64Colours, BuildMixTable());
}

}  // namespace velkar
