/*
 * Turns a copy of a picture by a chosen angle and shows the result at once. OpenOn supplies the
 * picture and the mode; after that, picking a button or editing the number leads to UpdatePreview,
 * which asks Angle for the degrees. Every turn starts from m_original, so trying several angles
 * does not degrade the picture.
 */
#include "ui/image/TRotateForm.h"

#include "ui/image/TStretchedView.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace velkar {

namespace {

constexpr int kDegreeDigits = 3;

}  // namespace

TRotateForm::TRotateForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint), m_degrees(new QLineEdit),
      m_previewView(new TStretchedView)
{
    setWindowTitle("Rotate picture");
    auto* group = new QGroupBox("Select angle");
    auto* grid = new QGridLayout(group);
    // In the order of TRotateChoice, as AngleButton and Choice convert between index and choice by
    // a plain cast. The fourth button, for the free angle, has the number field in place of a
    // caption.
    const char* captions[] = {"90\u00b0", "180\u00b0", "270\u00b0"};
    for (int i = 0; i < 3; ++i) {
        m_angles[static_cast<std::size_t>(i)] = new QRadioButton(QString::fromUtf8(captions[i]));
        grid->addWidget(m_angles[static_cast<std::size_t>(i)], i, 0, 1, 2);
    }
    m_angles[3] = new QRadioButton;
    m_degrees->setMaxLength(kDegreeDigits);
    m_degrees->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]{0,3}"), this));
    grid->addWidget(m_angles[3], 3, 0);
    grid->addWidget(m_degrees, 3, 1);
    // Checked before the connections below are made, so no preview is computed while there is no
    // picture yet.
    AngleButton(TRotateChoice::Degrees90)->setChecked(true);

    for (QRadioButton* angle : m_angles)
        connect(angle, &QRadioButton::toggled, this, [this](bool checked) {
            // A new choice toggles two buttons, the old one off and the new one on; reacting only
            // to the latter computes the preview once.
            if (checked) UpdatePreview();
        });
    // Fires for edits made by code as well as by the user, and also while a fixed angle is chosen.
    connect(m_degrees, &QLineEdit::textChanged, this, &TRotateForm::UpdatePreview);
    m_previewView->SetFitted(true);
    m_previewView->SetPicture(&m_preview);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(new QLabel("Preview:"));
    layout->addWidget(m_previewView);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void TRotateForm::OpenOn(const TBitmap32& picture, TRotateMode mode)
{
    m_original = picture;
    // Has to be set before UpdatePreview, which turns the picture in this mode.
    m_mode = mode;
    UpdatePreview();
}

void TRotateForm::UpdatePreview()
{
    m_preview = RotatePicture(m_original, Angle(), m_mode);
    m_previewView->update();
}

TRotateChoice TRotateForm::Choice() const
{
    for (std::size_t i = 0; i < m_angles.size(); ++i)
        if (m_angles[i]->isChecked()) return static_cast<TRotateChoice>(i);
    // The buttons exclude one another and one is checked from the start, so this only gives the
    // function a defined result.
    return TRotateChoice::Degrees90;
}

int TRotateForm::Angle() const
{
    // The text is passed for fixed angles too. With the third button checked the result is -90,
    // the same turn as 270.
    return RotationAngle(Choice(), m_degrees->text().toStdString());
}

}  // namespace velkar
