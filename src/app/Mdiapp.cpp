// The program entry of the desktop application.
#include "app/TMainForm.h"
#include "formats/RegisterBuiltInFormats.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName("Velkar");
    velkar::RegisterBuiltInFormats(velkar::PictureRegistry());
    velkar::TMainForm frame;
    frame.showMaximized();
    return QApplication::exec();
}
