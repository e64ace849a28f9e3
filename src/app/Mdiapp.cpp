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
    // Files named on the command line open as if dropped on the frame.
    const QStringList arguments = QApplication::arguments();
    for (qsizetype i = 1; i < arguments.size(); ++i) frame.OpenPictureWindow(arguments[i].toStdString());
    return QApplication::exec();
}
