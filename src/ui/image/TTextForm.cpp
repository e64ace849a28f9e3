/*
 * Asks for one line of text in a modal dialog whose field is never cleared, so the last entry,
 * even a cancelled one, comes back selected and typing replaces it.
 */
#include "ui/image/TTextForm.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QVBoxLayout>

namespace velkar {

TTextForm::TTextForm(QWidget* parent) : QDialog(parent, Qt::Tool), m_text(new QLineEdit)
{
    setWindowTitle("Write text");
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    auto* layout = new QVBoxLayout(this);
    // The layout makes the dialog the field's parent, so the dialog deletes it.
    layout->addWidget(m_text);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

std::optional<QString> TTextForm::AskText()
{
    m_text->setFocus();
    m_text->selectAll();
    if (exec() != QDialog::Accepted) return std::nullopt;
    return Text();
}

QString TTextForm::Text() const
{
    return m_text->text();
}

}  // namespace velkar
