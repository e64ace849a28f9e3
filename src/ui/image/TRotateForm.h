#pragma once

#include "convert/ImageOperations.h"

#include <QDialog>

#include <array>

class QLineEdit;
class QRadioButton;

namespace velkar {

// "Rotate picture": 90, 180 or 270 degrees, or a free angle of up to three digits. It keeps its
// choice between uses.
class TRotateForm : public QDialog {
    Q_OBJECT

public:
    explicit TRotateForm(QWidget* parent = nullptr);

    // The angle OK turns by: 90, 180, -90, or the field's number (0 when it holds none).
    int Angle() const;
    TRotateChoice Choice() const;

    QRadioButton* AngleButton(TRotateChoice choice) const { return m_angles[static_cast<std::size_t>(choice)]; }
    QLineEdit* DegreesEdit() const { return m_degrees; }

private:
    std::array<QRadioButton*, 4> m_angles{};
    QLineEdit* m_degrees;
};

}  // namespace velkar
