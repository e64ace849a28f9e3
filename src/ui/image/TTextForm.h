#pragma once

#include <QDialog>

#include <optional>

class QLineEdit;

namespace velkar {

// "Write text": one line of text for the text tool. The field keeps its text between uses.
//
// Use:  if (std::optional<QString> text = dialog.AskText()) ... draw *text ...
class TTextForm : public QDialog {
    Q_OBJECT

public:
    explicit TTextForm(QWidget* parent = nullptr);

    // Shows the dialog modally: the field's text on OK, nothing on Cancel.
    std::optional<QString> AskText();
    QString Text() const;
    QLineEdit* TextEdit() const { return m_text; }

private:
    QLineEdit* m_text;
};

}  // namespace velkar
