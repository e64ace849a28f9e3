#pragma once

#include "convert/TConvertOptions.h"

namespace velkar {

class TFrameControls;

// The conversion choices the frame window's menus show: the two-colour pair, the multicolour
// dither and its pixel choice, the IFLI render, and the method with its dither, strength and fitting.
TConvertOptions ConvertOptionsFromMenus(const TFrameControls& frame);

}  // namespace velkar
