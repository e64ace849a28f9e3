#pragma once

#include "core/TBitmap32.h"
#include "imaging/ColourAdjust.h"

#include <QDialog>

namespace velkar {

class TBarField;
class TStretchedView;

// "Modify colors": brightness, contrast, gamma and saturation, each a bar coupled to a number
// field, over two views of the picture: the original and the preview. The preview is the
// full-size result, recomputed from the original on every move of a bar; OK makes it the picture.
class TLumiForm : public QDialog {
    Q_OBJECT

public:
    explicit TLumiForm(QWidget* parent = nullptr);

    // Before showing: brightness and contrast back to 0, gamma to 1.00 (saturation keeps its last
    // value), both views on a copy of the picture, the preview computed.
    void OpenOn(const TBitmap32& picture);
    TColourAdjustment Adjustment() const;
    // The full-size result OK takes.
    const TBitmap32& Preview() const { return m_preview; }
    const TBitmap32& Original() const { return m_original; }

    TBarField* Brightness() const { return m_brightness; }
    TBarField* Contrast() const { return m_contrast; }
    TBarField* Gamma() const { return m_gamma; }
    TBarField* Saturation() const { return m_saturation; }

private:
    void UpdatePreview();

    TBitmap32 m_original;
    TBitmap32 m_preview;
    TStretchedView* m_originalView;
    TStretchedView* m_previewView;
    TBarField* m_brightness;
    TBarField* m_contrast;
    TBarField* m_gamma;
    TBarField* m_saturation;
};

}  // namespace velkar
