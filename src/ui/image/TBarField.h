#pragma once

#include <QWidget>

class QDoubleSpinBox;
class QLabel;
class QSlider;

namespace velkar {

// A caption, a track bar and its number field, coupled: moving the bar writes its value into the
// field, editing the field moves the bar (bar position = round(field x barScale)), and a right
// click on the bar puts both back to the reset value. Changed() follows every move of the bar, so
// a field edit that leaves the bar where it was changes nothing downstream.
class TBarField : public QWidget {
    Q_OBJECT

public:
    struct TRange {
        double minimum = 0;
        double maximum = 255;
        double start = 0;
        double reset = 0;      // what a right click on the bar sets (clamped into the range)
        int decimals = 0;      // of the number field
        int barScale = 1;      // bar positions per field unit: 100 for a field with steps of 0.01
    };

    TBarField(const QString& caption, const TRange& range, QWidget* parent = nullptr);

    double Value() const;
    int IntValue() const { return static_cast<int>(Value()); }
    void SetValue(double value);
    void Reset() { SetValue(m_range.reset); }

    QSlider* Bar() const { return m_bar; }
    QDoubleSpinBox* Field() const { return m_field; }

signals:
    void Changed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BarMoved(int position);
    void FieldEdited(double value);

    TRange m_range;
    QLabel* m_caption;
    QSlider* m_bar;
    QDoubleSpinBox* m_field;
};

}  // namespace velkar
