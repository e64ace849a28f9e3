#pragma once

#include "convert/DrawingTools.h"

#include <QCursor>

namespace velkar {

// The mouse pointer over the picture while a drawing tool is chosen: a cross hair whose centre is
// the pixel drawn at, with a small sign of the tool beside it. No tool: the ordinary pointer.
QCursor DrawingCursor(TDrawingTool tool);

}  // namespace velkar
