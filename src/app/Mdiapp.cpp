// The program entry of the desktop application.
#include "app/TInstanceChannel.h"
#include "app/TMainForm.h"
#include "core/ProcessMemory.h"
#include "formats/RegisterBuiltInFormats.h"

#include <QApplication>

int main(int argc, char** argv)
{
    // The browser makes a picture object for every thumbnail and preview.
    velkar::KeepFreedMemoryForReuse();
    QApplication application(argc, argv);
    QApplication::setApplicationName("Velkar");
    // Files named on the command line (a double click in the file manager) go to the program
    // that already runs, when one does; otherwise this start opens them itself.
    const QStringList files = velkar::AbsoluteFileArguments(QApplication::arguments().mid(1));
    velkar::TInstanceChannel channel;
    if (!files.isEmpty() && channel.SendToRunning(files)) return 0;
    velkar::RegisterBuiltInFormats(velkar::PictureRegistry());
    velkar::TMainForm frame;
    frame.showMaximized();
    const auto openFiles = [&frame](const QStringList& names) {
        for (const QString& name : names) frame.OpenPictureWindow(name.toStdString());
    };
    QObject::connect(&channel, &velkar::TInstanceChannel::FilesReceived, &frame, [&frame, openFiles](const QStringList& names) {
        openFiles(names);
        frame.activateWindow();
        frame.raise();
    });
    channel.Listen();
    openFiles(files);
    return QApplication::exec();
}
