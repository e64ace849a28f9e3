/*
 * Fills a small dialog in its constructor: an icon beside the program text, with the button row
 * below. The version comes from kProgramVersion, and OK closes the dialog through accept.
 */
#include "app/TAboutBox.h"

#include "app/TUpdateCheck.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

namespace velkar {

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent)
{
    setWindowTitle("Info");
    auto* icon = new QLabel(this);
    // Without an application icon the style's computer icon is shown, so the label is not left
    // blank.
    icon->setPixmap(QApplication::windowIcon().isNull()
                        ? style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(48, 48)
                        : QApplication::windowIcon().pixmap(48, 48));
    auto* text = new QLabel(QString("<b>Velkar</b> (Beta), version %1<br><br>"
                                    "Viewer, converter and light editor for Commodore 64 graphics.")
                                .arg(kProgramVersion),
                            this);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* row = new QHBoxLayout;
    row->addWidget(icon, 0, Qt::AlignTop);
    row->addWidget(text, 1);
    auto* layout = new QVBoxLayout(this);
    // The row was made without a parent; this call hands it to the dialog's layout.
    layout->addLayout(row);
    layout->addWidget(buttons);
}

}  // namespace velkar
