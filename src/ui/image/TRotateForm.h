#pragma once

#include "convert/ImageOperations.h"
#include "core/TBitmap32.h"

#include <QDialog>

#include <array>

class QLineEdit;
class QRadioButton;

namespace velkar {

class TStretchedView;

// "Rotate picture": 90, 180 or 270 degrees, or a free angle of up to three digits, with a preview
// of the picture turned as OK would turn it. It keeps its choice between uses.
class TRotateForm : public QDialog {
    Q_OBJECT

public:
    explicit TRotateForm(QWidget* parent = nullptr);

    // Before it is shown: the picture to turn (copied) and the rotate menu's mode.
    void OpenOn(const TBitmap32& picture, TRotateMode mode);
    const TBitmap32& Preview() const { return m_preview; }
    TStretchedView* PreviewView() const { return m_previewView; }

    // The angle OK turns by: 90, 180, -90, or the field's number (0 when it holds none).
    int Angle() const;
    TRotateChoice Choice() const;

    QRadioButton* AngleButton(TRotateChoice choice) const { return m_angles[static_cast<std::size_t>(choice)]; }
    QLineEdit* DegreesEdit() const { return m_degrees; }

private:
    void UpdatePreview();

    std::array<QRadioButton*, 4> m_angles{};
    QLineEdit* m_degrees;
    TStretchedView* m_previewView;
    TBitmap32 m_original;
    TBitmap32 m_preview;
    TRotateMode m_mode = TRotateMode::Cut;
};

}  // namespace velkar
