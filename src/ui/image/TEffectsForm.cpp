/*
 * Builds the pages of effect controls and keeps the preview in step with them. A control's signal
 * ends in Changed, which writes the new value into m_settings and then lets m_preview recompute
 * the picture. The two views point into m_preview, which OpenOn replaces for each picture, while
 * the settings and the controls live as long as the dialog. AddPage must come before the controls
 * of its page, because it leaves the page's handling of errors in m_pageIgnoresErrors for them to
 * copy.
 */
#include "ui/image/TEffectsForm.h"

#include "ui/image/TBarField.h"
#include "ui/image/TStretchedView.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <exception>

namespace velkar {

namespace {

constexpr int kMarbleVariants = 8;

}  // namespace

TEffectsForm::TEffectsForm(QWidget* parent)
    : QDialog(parent), m_pages(new QTabWidget), m_originalView(new TStretchedView), m_previewView(new TStretchedView)
{
    setWindowTitle("Effects");
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(OriginalAndPreviewColumn(m_originalView, m_previewView));
    layout->addWidget(m_pages);
    // The order of these calls is the order of the tabs. The controls read their starting values
    // from m_settings, which is already constructed here because it is a member.
    BuildEdgesPage();
    BuildSharpenPage();
    BuildEffects1Page();
    BuildEffects2Page();
    BuildEffects3Page();
    BuildEffects4Page();
    m_originalView->SetPicture(nullptr);
    m_previewView->SetPicture(nullptr);
}

TEffectsForm::~TEffectsForm() = default;

void TEffectsForm::OpenOn(const TBitmap32& picture)
{
    // emplace destroys the earlier preview together with the bitmaps the views point to, so both
    // views are given their pictures again straight after it.
    m_preview.emplace(picture);
    m_originalView->SetPicture(&m_preview->Original());
    m_previewView->SetPicture(&m_preview->Preview());
}

const TBitmap32& TEffectsForm::Preview() const
{
    // An empty bitmap that outlives the call, so that a reference can be returned before OpenOn
    // has been called.
    static const TBitmap32 kNothing;
    return m_preview ? m_preview->Preview() : kNothing;
}

void TEffectsForm::Changed(TEffectControl control, bool ignoresErrors, const std::function<void()>& store)
{
    // The value is stored first, even with no picture open, because the recomputation reads it
    // from m_settings. It also stays stored when the effect fails.
    store();
    if (!m_preview) return;
    // Caught here because this runs inside a Qt signal handler, and an exception must not travel
    // on into the event loop.
    try {
        m_preview->ControlChanged(control, m_settings);
    } catch (const std::exception& error) {
        // The routines of the later pages may fail on some pictures; their preview then stays
        // as it was. On the first pages a failure is reported.
        if (!ignoresErrors) QMessageBox::warning(this, "Velkar", QString::fromUtf8(error.what()));
    }
    m_previewView->update();
}

// Pages and their controls ------------------------------------------------------------------------

QVBoxLayout* TEffectsForm::AddPage(const QString& caption, bool ignoresErrors)
{
    auto* page = new QWidget;
    auto* outer = new QVBoxLayout(page);
    // The controls get a layout of their own above the stretch: the caller fills it later, and
    // they still gather at the top with the buttons at the bottom.
    auto* controls = new QVBoxLayout;
    outer->addLayout(controls);
    outer->addStretch();
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    outer->addWidget(buttons);
    // The buttons of each page close the same dialog, so OK stands for the one shared preview,
    // whatever page it is pressed on.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    m_pages->addTab(page, caption);
    // Holds for the controls added until the next AddPage call.
    m_pageIgnoresErrors = ignoresErrors;
    return controls;
}

// The setting is chosen by a pointer to a member, so one body serves the int and the double
// settings.
template <class TValue>
void TEffectsForm::AddBar(QVBoxLayout* page, const QString& caption, TEffectControl control,
                          TValue TEffectSettings::*value, double minimum, double maximum, int decimals)
{
    // One bar position for each step of the field: 0 decimals give 1, and the 2 decimals of the
    // shake bar give 100, so 0.0..1.0 becomes positions 0..100. The power is rounded because a
    // result just below 100 would be cut to 99 by the cast.
    const int barScale = static_cast<int>(std::lround(std::pow(10.0, decimals)));
    const TBarField::TRange range{minimum, maximum, double(m_settings.*value), std::max(0.0, minimum), decimals, barScale};
    auto* bar = new TBarField(caption, range);
    bar->setObjectName(caption);
    page->addWidget(bar);
    // Copied now, because the next AddPage overwrites the member; a handler reading it later would
    // get the value of the last page built.
    const bool ignoresErrors = m_pageIgnoresErrors;
    connect(bar, &TBarField::Changed, this, [this, bar, control, value, ignoresErrors] {
        // For an int setting the field has no decimals, so the cast drops nothing.
        Changed(control, ignoresErrors, [this, bar, value] { m_settings.*value = static_cast<TValue>(bar->Value()); });
    });
}

void TEffectsForm::AddFields(QVBoxLayout* page, const QString& caption, TEffectControl control,
                             std::initializer_list<TFieldSpec> fields)
{
    page->addWidget(new QLabel(caption));
    auto* row = new QHBoxLayout;
    const bool ignoresErrors = m_pageIgnoresErrors;
    for (const TFieldSpec& spec : fields) {
        auto* field = new QSpinBox;
        field->setObjectName(spec.name);
        // The range comes before the value: a new QSpinBox ends at 99 and would cut a setting of
        // 200 down to that. The signal is connected last, so filling the field does not count as a
        // change.
        field->setRange(spec.minimum, spec.maximum);
        field->setValue(m_settings.*spec.value);
        row->addWidget(field);
        // The handler outlives the list of specs, so it captures a copy of the member pointer
        // rather than a reference to spec.
        const auto value = spec.value;
        connect(field, &QSpinBox::valueChanged, this, [this, control, value, ignoresErrors](int number) {
            Changed(control, ignoresErrors, [this, value, number] { m_settings.*value = number; });
        });
    }
    row->addStretch();
    page->addLayout(row);
}

void TEffectsForm::BuildEdgesPage()
{
    QVBoxLayout* page = AddPage("Edges", false);
    AddBar(page, "Blur edges:", TEffectControl::Blur, &TEffectSettings::blur, 0, 255);
    AddBar(page, "Bleed edges:", TEffectControl::Bleed, &TEffectSettings::bleed, 0, 255);
    AddBar(page, "Emboss edges:", TEffectControl::Emboss, &TEffectSettings::emboss, 0, 255);
}

void TEffectsForm::BuildSharpenPage()
{
    QVBoxLayout* page = AddPage("Sharpen", false);
    AddBar(page, "Sharpen:", TEffectControl::Sharpen, &TEffectSettings::sharpen, 0, 255);
    AddBar(page, "Sharpen more:", TEffectControl::SharpenMore, &TEffectSettings::sharpenMore, 0, 255);
}

void TEffectsForm::BuildEffects1Page()
{
    using S = TEffectSettings;
    QVBoxLayout* page = AddPage("Effects 1", false);
    AddFields(page, "Mosaic:", TEffectControl::Mosaic, {{"mosaicX", &S::mosaicX, 0, 255}, {"mosaicY", &S::mosaicY, 0, 255}});
    AddFields(page, "Shift:", TEffectControl::Shift, {{"shiftX", &S::shiftX, 0, 255}, {"shiftY", &S::shiftY, 0, 255}});
    // The three fields pass the same control, so a change of one hands over the wave together with
    // the current values of the other two.
    AddFields(page, "Wave:", TEffectControl::Wave,
              {{"waveLength", &S::waveLength, 1, 255}, {"waveAmplitude", &S::waveAmplitude, 0, 255},
               {"waveMode", &S::waveMode, 0, 2}});
    AddMarble(page);
    AddBar(page, "Twist:", TEffectControl::Twist, &S::twist, 0, 255);
    AddBar(page, "Trace:", TEffectControl::Trace, &S::trace, 0, 255);
}

// Marble: the scale is only read when the turbulence or the variant changes.
void TEffectsForm::AddMarble(QVBoxLayout* page)
{
    page->addWidget(new QLabel("Marble:"));
    auto* row = new QHBoxLayout;
    auto* turbulence = new QSpinBox;
    turbulence->setObjectName("marbleTurbulence");
    turbulence->setRange(1, 100);
    turbulence->setValue(m_settings.marbleTurbulence);
    auto* scale = new QDoubleSpinBox;
    scale->setObjectName("marbleScale");
    scale->setDecimals(1);
    scale->setSingleStep(0.1);
    scale->setRange(0.1, 255);
    scale->setValue(m_settings.marbleScale);
    row->addWidget(turbulence);
    row->addWidget(scale);
    row->addStretch();
    page->addLayout(row);
    auto* variants = new QHBoxLayout;
    // The group makes the buttons exclude each other, and their ids are the variant numbers, so
    // the handler gets the variant directly.
    auto* group = new QButtonGroup(this);
    for (int variant = 1; variant <= kMarbleVariants; ++variant) {
        auto* button = new QRadioButton(QString::number(variant));
        button->setObjectName(QString("marbleVariant%1").arg(variant));
        button->setChecked(variant == m_settings.marbleVariant);
        group->addButton(button, variant);
        variants->addWidget(button);
    }
    variants->addStretch();
    page->addLayout(variants);
    // Unlike the wave's fields, the marble's controls each pass a control value of their own,
    // which lets the preview tell a change of the scale from the other two.
    connect(turbulence, &QSpinBox::valueChanged, this, [this](int value) {
        Changed(TEffectControl::MarbleTurbulence, false, [this, value] { m_settings.marbleTurbulence = value; });
    });
    connect(scale, &QDoubleSpinBox::valueChanged, this, [this](double value) {
        Changed(TEffectControl::MarbleScale, false, [this, value] { m_settings.marbleScale = value; });
    });
    connect(group, &QButtonGroup::idToggled, this, [this](int variant, bool checked) {
        // Choosing a variant toggles two buttons, the new one and the one it replaces. Without
        // this test the effect would run twice, once with the variant just left.
        if (!checked) return;
        Changed(TEffectControl::MarbleVariant, false, [this, variant] { m_settings.marbleVariant = variant; });
    });
}

void TEffectsForm::BuildEffects2Page()
{
    using S = TEffectSettings;
    QVBoxLayout* page = AddPage("Effects 2", true);
    AddFields(page, "Buttonize:", TEffectControl::Buttonize,
              {{"buttonizeBorder", &S::buttonizeBorder, 1, 30}, {"buttonizeStrength", &S::buttonizeStrength, 0, 255}});
    AddBar(page, "Seamless:", TEffectControl::Seamless, &S::seamless, 0, 15);
    AddBar(page, "Posterize:", TEffectControl::Posterize, &S::posterize, 1, 255);
    AddBar(page, "Texturize tile:", TEffectControl::TexturizeTile, &S::texturizeTile, 1, 255);
    AddBar(page, "Texturize overlap:", TEffectControl::TexturizeOverlap, &S::texturizeOverlap, 0, 255);
    AddBar(page, "Solarize:", TEffectControl::Solarize, &S::solarize, 0, 255);
}

void TEffectsForm::BuildEffects3Page()
{
    using S = TEffectSettings;
    QVBoxLayout* page = AddPage("Effects 3", true);
    AddBar(page, "Ripple random:", TEffectControl::RippleRandom, &S::rippleRandom, 0, 255);
    AddBar(page, "Ripple tooth:", TEffectControl::RippleTooth, &S::rippleTooth, 0, 255);
    AddBar(page, "Ripple triangle:", TEffectControl::RippleTriangle, &S::rippleTriangle, 0, 255);
    AddBar(page, "Add color noise:", TEffectControl::ColourNoise, &S::colourNoise, 0, 255);
    AddBar(page, "Add mono noise:", TEffectControl::MonoNoise, &S::monoNoise, 0, 255);
    AddShadow(page);
}

void TEffectsForm::AddShadow(QVBoxLayout* page)
{
    page->addWidget(new QLabel("Shadow:"));
    auto* grid = new QGridLayout;
    // A table of captions and settings, laid out two to a row: the last entry is cell 3 and goes
    // to row 1, column 1.
    const struct {
        const char* caption;
        bool TEffectSettings::*value;
    } boxes[] = {{"Up/Left", &TEffectSettings::shadowUpLeft},
                 {"Down/Left", &TEffectSettings::shadowDownLeft},
                 {"Up/Right", &TEffectSettings::shadowUpRight},
                 {"Down/Right", &TEffectSettings::shadowDownRight}};
    int cell = 0;
    for (const auto& box : boxes) {
        auto* check = new QCheckBox(box.caption);
        check->setObjectName(box.caption);
        check->setChecked(m_settings.*box.value);
        grid->addWidget(check, cell / 2, cell % 2);
        ++cell;
        // The table ends with this call, so the handler keeps a copy of the member pointer.
        const auto value = box.value;
        connect(check, &QCheckBox::toggled, this, [this, value](bool on) {
            // The four boxes share one control, so the shadow is recomputed from all four
            // settings. The fixed true matches the page this is called for.
            Changed(TEffectControl::Shadow, true, [this, value, on] { m_settings.*value = on; });
        });
    }
    page->addLayout(grid);
}

void TEffectsForm::BuildEffects4Page()
{
    using S = TEffectSettings;
    QVBoxLayout* page = AddPage("Effects 4", true);
    AddFields(page, "Filter blue:", TEffectControl::BlueFilter,
              {{"blueMin", &S::blueMin, 0, 255}, {"blueMax", &S::blueMax, 0, 255}});
    AddFields(page, "Filter green:", TEffectControl::GreenFilter,
              {{"greenMin", &S::greenMin, 0, 255}, {"greenMax", &S::greenMax, 0, 255}});
    AddFields(page, "Filter red:", TEffectControl::RedFilter,
              {{"redMin", &S::redMin, 0, 255}, {"redMax", &S::redMax, 0, 255}});
    AddShake(page);
    AddBar(page, "Splitlight:", TEffectControl::SplitLight, &S::splitLight, 0, 15);
    AddBar(page, "Spray:", TEffectControl::Spray, &S::spray, 0, 255);
}

void TEffectsForm::AddShake(QVBoxLayout* page)
{
    AddBar(page, "Shake:", TEffectControl::Shake, &TEffectSettings::shake, 0.0, 1.0, 2);
    auto* row = new QHBoxLayout;
    // Without a button group the two exclude each other as radio buttons under the same page
    // widget. Another radio button added to this page would join them unless it is put in a group.
    auto* horizontal = new QRadioButton("hor.");
    auto* vertical = new QRadioButton("vert.");
    horizontal->setObjectName("shakeHorizontal");
    vertical->setObjectName("shakeVertical");
    (m_settings.shakeHorizontal ? horizontal : vertical)->setChecked(true);
    row->addWidget(horizontal);
    row->addWidget(vertical);
    row->addStretch();
    page->addLayout(row);
    // One connection is enough: choosing either button toggles this one, and on is false when the
    // vertical one takes over. Connecting both would compute the effect twice for each change.
    connect(horizontal, &QRadioButton::toggled, this, [this](bool on) {
        Changed(TEffectControl::Shake, true, [this, on] { m_settings.shakeHorizontal = on; });
    });
}

}  // namespace velkar
