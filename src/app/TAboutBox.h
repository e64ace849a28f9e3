#pragma once

#include <QDialog>

namespace velkar {

// The about box "Info": the program's name, version and purpose, and an "OK" button.
class TAboutBox : public QDialog {
    Q_OBJECT

public:
    explicit TAboutBox(QWidget* parent = nullptr);
};

}  // namespace velkar
