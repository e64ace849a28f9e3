/*
 * Shows a picture above its recoloured result and recomputes the result whenever one of the four
 * bars reports a change. OpenOn stores the picture and resets three bars, then UpdatePreview reads
 * all four through Adjustment. Each result starts from the untouched m_original, so moving a bar
 * back and forth never adds up losses. The views look at the two member bitmaps through pointers,
 * so a change to either bitmap needs an update() on its view.
 */
#include "ui/image/TLumiForm.h"

#include "ui/image/TBarField.h"
#include "ui/image/TStretchedView.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace velkar {

namespace {

constexpr TBarField::TRange kLevelRange{-255, 255, 0, 0, 0, 1};
// The gamma bar runs 1..800 for the field's 0.01..8.00.
constexpr TBarField::TRange kGammaRange{0.01, 8.0, 1.0, 1.0, 2, 100};

}  // namespace

TLumiForm::TLumiForm(QWidget* parent)
    : QDialog(parent), m_originalView(new TStretchedView), m_previewView(new TStretchedView),
      m_brightness(new TBarField("Brightness:", kLevelRange)), m_contrast(new TBarField("Contrast:", kLevelRange)),
      m_gamma(new TBarField("Gamma:", kGammaRange)), m_saturation(new TBarField("Saturation:", kLevelRange))
{
    setWindowTitle("Modify colors");
    auto* bars = new QVBoxLayout;
    for (TBarField* bar : {m_brightness, m_contrast, m_gamma, m_saturation}) {
        bars->addWidget(bar);
        connect(bar, &TBarField::Changed, this, &TLumiForm::UpdatePreview);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    bars->addStretch();
    bars->addWidget(buttons);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(OriginalAndPreviewColumn(m_originalView, m_previewView));
    layout->addLayout(bars);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The views keep these addresses, so new pictures are assigned into the same two members. Both
    // may still be empty here, which a view paints as plain black.
    m_originalView->SetPicture(&m_original);
    m_previewView->SetPicture(&m_preview);
}

void TLumiForm::OpenOn(const TBitmap32& picture)
{
    // Comes before the resets, so that a recompute set off by a resetting bar would already start
    // from the new picture.
    m_original = picture;
    m_brightness->Reset();
    m_contrast->Reset();
    m_gamma->Reset();
    // Needed even when no bar moved: m_preview still holds the previous picture's result, and the
    // saturation kept from last time has to be applied to the new one.
    UpdatePreview();
    m_originalView->update();
}

TColourAdjustment TLumiForm::Adjustment() const
{
    TColourAdjustment adjustment;
    adjustment.brightness = m_brightness->IntValue();
    adjustment.contrast = m_contrast->IntValue();
    adjustment.gamma = m_gamma->Value();
    adjustment.saturation = m_saturation->IntValue();
    return adjustment;
}

void TLumiForm::UpdatePreview()
{
    m_preview = AdjustColours(m_original, Adjustment());
    m_previewView->update();
}

}  // namespace velkar
