#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>
#include <QStringList>

namespace velkar {

// Hands the files of a second start to the program that already runs for the same user on the
// same display, so that a double click in the file manager opens a picture window in the open
// frame instead of a second frame. The running program listens on a local socket only its user
// can reach; a start with files first tries to send them there.
class TInstanceChannel : public QObject {
    Q_OBJECT

public:
    explicit TInstanceChannel(QString name = DefaultName(), QObject* parent = nullptr);

    // The channel's name for this user and display.
    static QString DefaultName();

    // Sends the files to the running program; true when it took them (it answers once it has
    // them), false when none runs or it does not answer in time.
    bool SendToRunning(const QStringList& files, int timeoutMs = 3000) const;

    // Starts listening for later starts; a socket left behind by a program that ended without
    // closing it is replaced. False when another program listens already or the channel cannot be
    // opened (this program then works on alone).
    bool Listen();

signals:
    void FilesReceived(const QStringList& files);

private:
    void AcceptConnections();

    QString m_name;
    QLocalServer m_server;
};

// The program's arguments as absolute file names (relative ones taken from the current folder,
// file: URLs turned into their paths).
QStringList AbsoluteFileArguments(const QStringList& arguments);

}  // namespace velkar
