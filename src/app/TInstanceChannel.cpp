#include "app/TInstanceChannel.h"

#include <QFileInfo>
#include <QLocalSocket>
#include <QUrl>

#include <memory>

#include <unistd.h>

namespace velkar {
namespace {

// A message is the absolute file names, each followed by a NUL byte, and a final newline: no file
// name holds a NUL, and after a NUL comes the "/" of the next name, so "\0\n" ends the message.
// A running program answers with one byte.
constexpr char kReceived = 'k';
const QByteArray kMessageEnd("\0\n", 2);
// A message larger than this is not from Velkar: the connection is dropped.
constexpr qint64 kMaxMessageSize = 4 * 1024 * 1024;

QByteArray EncodeFiles(const QStringList& files)
{
    QByteArray message;
    for (const QString& file : files) message += file.toUtf8() + '\0';
    return message + '\n';
}

QStringList DecodeFiles(const QByteArray& message)
{
    QStringList files;
    for (const QByteArray& name : message.chopped(kMessageEnd.size()).split('\0')) files += QString::fromUtf8(name);
    return files;
}

}  // namespace

TInstanceChannel::TInstanceChannel(QString name, QObject* parent) : QObject(parent), m_name(std::move(name))
{
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&m_server, &QLocalServer::newConnection, this, &TInstanceChannel::AcceptConnections);
}

QString TInstanceChannel::DefaultName()
{
    QString display = qEnvironmentVariable("WAYLAND_DISPLAY");
    if (display.isEmpty()) display = qEnvironmentVariable("DISPLAY");
    display.replace('/', '_');
    return QString("velkar-%1-%2").arg(::getuid()).arg(display);
}

bool TInstanceChannel::SendToRunning(const QStringList& files, int timeoutMs) const
{
    QLocalSocket socket;
    socket.connectToServer(m_name);
    if (!socket.waitForConnected(timeoutMs)) return false;
    socket.write(EncodeFiles(files));
    if (!socket.waitForBytesWritten(timeoutMs)) return false;
    while (socket.bytesAvailable() == 0)
        if (!socket.waitForReadyRead(timeoutMs)) return false;
    char answer = 0;
    return socket.getChar(&answer) && answer == kReceived;
}

bool TInstanceChannel::Listen()
{
    // A program that runs keeps its channel (listening would replace its socket); a socket left by
    // one that ended without closing it accepts no connection and is replaced.
    QLocalSocket probe;
    probe.connectToServer(m_name);
    if (probe.waitForConnected(1000)) return false;
    if (m_server.listen(m_name)) return true;
    QLocalServer::removeServer(m_name);
    return m_server.listen(m_name);
}

void TInstanceChannel::AcceptConnections()
{
    while (QLocalSocket* socket = m_server.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        auto message = std::make_shared<QByteArray>();
        connect(socket, &QLocalSocket::readyRead, this, [this, socket, message] {
            *message += socket->readAll();
            if (message->size() > kMaxMessageSize) {
                socket->abort();
                return;
            }
            if (!message->endsWith(kMessageEnd)) return;  // wait for the rest
            const QStringList files = DecodeFiles(*message);
            message->clear();
            socket->putChar(kReceived);
            socket->flush();
            emit FilesReceived(files);
        });
    }
}

QStringList AbsoluteFileArguments(const QStringList& arguments)
{
    QStringList files;
    for (const QString& argument : arguments) {
        const QUrl url(argument);
        const QString path = url.isLocalFile() ? url.toLocalFile() : argument;
        files += QFileInfo(path).absoluteFilePath();
    }
    return files;
}

}  // namespace velkar
