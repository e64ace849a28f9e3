#pragma once

#include "convert/ImageOperations.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QLineEdit;
class QRadioButton;

namespace velkar {

// "Resize picture": the four fixed sizes, or a free width x height with "Keep aspect ratio". The
// dialog lives as long as its frame and keeps its choice between uses; the fields take the
// picture's size each time it is opened.
class TResizeForm : public QDialog {
    Q_OBJECT

public:
    explicit TResizeForm(QWidget* parent = nullptr);

    // Before showing: the fields and the remembered size (for the aspect ratio) take the picture's.
    void PrepareFor(int width, int height);
    // What OK asks for.
    TResizeRequest Request() const;

    QRadioButton* SizeButton(TResizeChoice choice) const { return m_sizes[static_cast<std::size_t>(choice)]; }
    QLineEdit* WidthEdit() const { return m_width; }
    QLineEdit* HeightEdit() const { return m_height; }
    QCheckBox* KeepAspect() const { return m_keepAspect; }

private:
    void ChoiceChanged();
    void WidthEdited(const QString& text);
    void HeightEdited(const QString& text);

    std::array<QRadioButton*, 5> m_sizes{};
    QLineEdit* m_width;
    QLineEdit* m_height;
    QCheckBox* m_keepAspect;
    int m_rememberedWidth = 0;
    int m_rememberedHeight = 0;
};

}  // namespace velkar
