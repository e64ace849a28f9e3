/*
 * Couples a slider of whole positions with a spin box that holds the actual value, barScale
 * positions to one unit. Value reads the spin box, while the slider announces changes: a typed
 * number goes through FieldEdited to the slider, then through BarMoved to Changed. The two are
 * connected after the starting values are set, so construction runs neither handler.
 */
#include "ui/image/TBarField.h"

#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QSlider>

#include <algorithm>
#include <cmath>

namespace velkar {

namespace {

constexpr int kFieldWidth = 64;

}  // namespace

TBarField::TBarField(const QString& caption, const TRange& range, QWidget* parent)
    : QWidget(parent), m_range(range), m_caption(new QLabel(caption)), m_bar(new QSlider(Qt::Horizontal)),
      m_field(new QDoubleSpinBox)
{
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_caption, 0, 0, 1, 2);
    layout->addWidget(m_bar, 1, 0);
    layout->addWidget(m_field, 1, 1);
    m_bar->setRange(static_cast<int>(std::lround(range.minimum * range.barScale)),
                    static_cast<int>(std::lround(range.maximum * range.barScale)));
    m_field->setDecimals(range.decimals);
    m_field->setRange(range.minimum, range.maximum);
    // One step changes the last shown decimal: two decimals give 0.01.
    m_field->setSingleStep(std::pow(10.0, -range.decimals));
    m_field->setFixedWidth(kFieldWidth);
    m_field->setValue(range.start);
    m_bar->setValue(static_cast<int>(std::lround(range.start * range.barScale)));
    m_bar->installEventFilter(this);
    connect(m_bar, &QSlider::valueChanged, this, &TBarField::BarMoved);
    connect(m_field, &QDoubleSpinBox::valueChanged, this, &TBarField::FieldEdited);
}

double TBarField::Value() const
{
    return m_field->value();
}

void TBarField::SetValue(double value)
{
    m_field->setValue(std::clamp(value, m_range.minimum, m_range.maximum));
}

void TBarField::BarMoved(int position)
{
    const double value = static_cast<double>(position) / m_range.barScale;
    // A field value that already rounds to this position is kept, so a typed value is not replaced
    // by the bar's coarser one. Otherwise the field is set with its signals blocked, or it would
    // call back into FieldEdited.
    if (std::lround(m_field->value() * m_range.barScale) != position) {
        const QSignalBlocker quiet(m_field);
        m_field->setValue(value);
    }
    emit Changed();
}

void TBarField::FieldEdited(double value)
{
    m_bar->setValue(static_cast<int>(std::lround(value * m_range.barScale)));
}

bool TBarField::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_bar && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        Reset();
        // Returning true keeps the right click from reaching the slider itself.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace velkar
