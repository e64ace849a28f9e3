#pragma once

#include <QString>

class QAction;
class QComboBox;
class QFontComboBox;
class QSlider;

namespace velkar {

class TPictureDialogs;

// What a picture window reads and sets on the frame window: the check marks of its menus (by the
// items' object names, "ca", "Render2"), the scale bar, the palette, font and size boxes, and
// whether the band bar is enabled, and the dialogs of the picture operations.
class TFrameControls {
public:
    virtual ~TFrameControls() = default;
    virtual QAction* FindAction(const QString& objectName) const = 0;
    virtual QSlider* ScaleBar() const = 0;
    virtual QComboBox* PaletteBox() const = 0;
    virtual QFontComboBox* FontBox() const = 0;
    virtual QComboBox* SizeBox() const = 0;
    virtual void SetBandBarEnabled(bool enabled) = 0;
    // The picture operations' dialogs, one set per frame.
    virtual TPictureDialogs& PictureDialogs() = 0;
};

}  // namespace velkar
