#pragma once

#include <array>

class QAction;
class QMenu;
class QWidget;

namespace velkar {

// The items of painting in C64 pixels, by object name. They belong to the frame (so that every
// picture window finds them there) and act on no window by themselves: each window reads them
// when the mouse paints, and follows "C64 pixels" and the undo steps when they change.
inline constexpr const char* kPixelModeItem = "PixelMode";
inline constexpr const char* kPipetteItem = "Pipette";
inline constexpr const char* kBrushAreaItem = "BrushArea";
inline constexpr const char* kClashReplaceItem = "ClashReplace";
inline constexpr const char* kClashLeaveItem = "ClashLeave";
inline constexpr const char* kUndoStepsItem = "UndoSteps";

// The choices the frame remembers between sessions.
inline constexpr std::array kStoredPixelItems{kPixelModeItem, kClashReplaceItem, kClashLeaveItem};

// "C64 pixels", the pipette, the brush area and the colour-clash choice, added to the Draw menu.
void AddPixelPaintingItems(QMenu* drawMenu, QWidget* owner);
// "Undo steps ...": asks for a number from 1 to 100 and keeps it in the item.
QAction* AddUndoStepsItem(QMenu* menu, QWidget* owner);
int UndoStepsOf(const QAction& item);
// Sets the number and the caption that shows it; the caption's change tells every window.
void SetUndoSteps(QAction& item, int steps);

}  // namespace velkar
