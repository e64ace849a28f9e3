/*
 * Tests the update check from its plain functions up to a whole request. Version comparison,
 * address rules and parsing of the description are called directly; the other tests run a
 * TUpdateCheck over real sockets against TLocalServer, which lives in the same thread. Check
 * starts the request and spins the event loop until Finished arrives, and that same loop drives
 * the server, so no second thread is needed.
 */
#include "app/TUpdateCheck.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

namespace velkar {
namespace {

// Answers every request on 127.0.0.1 with one fixed HTTP response.
class TLocalServer {
public:
    explicit TLocalServer(QByteArray body, QByteArray status = "200 OK")
    {
        // No port is given, so the system picks a free one, which Address reads back; test
        // programs running side by side cannot collide.
        m_server.listen(QHostAddress::LocalHost);
        QObject::connect(&m_server, &QTcpServer::newConnection, [this, body, status] {
            QTcpSocket* socket = m_server.nextPendingConnection();
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket, body, status] {
                socket->readAll();
                socket->write("HTTP/1.1 " + status + "\r\nContent-Type: text/plain\r\nContent-Length: " +
                              QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
                // The socket closes only after the written bytes have gone out, so the client
                // still gets the whole reply.
                socket->disconnectFromHost();
            });
        });
    }
    QString Address() const { return QString("http://127.0.0.1:%1/velkar.txt").arg(m_server.serverPort()); }

private:
    QTcpServer m_server;
};

TUpdateResult Check(const QString& address)
{
    TUpdateCheck check;
    QSignalSpy finished(&check, &TUpdateCheck::Finished);
    check.Start(address);
    // Finished may already have come during Start; waiting then would sit out the ten seconds for
    // a second signal.
    if (finished.isEmpty()) finished.wait(10000);
    EXPECT_EQ(finished.size(), 1);
    return finished.isEmpty() ? TUpdateResult{} : finished.first().first().value<TUpdateResult>();
}

TEST(TUpdateCheck, VersionsCompareAsNumbers)
{
    EXPECT_TRUE(IsNewerVersion("0.000013", "0.000012"));
    // As a number 0.0001 is larger than 0.000012, though comparing the digits after the point as
    // whole numbers, 1 against 12, would say the opposite.
    EXPECT_TRUE(IsNewerVersion("0.0001", "0.000012"));
    EXPECT_FALSE(IsNewerVersion("0.000012", "0.000012"));
    EXPECT_FALSE(IsNewerVersion("0.00001", "0.000012"));
    EXPECT_FALSE(IsNewerVersion("new", "0.000012"));
}

TEST(TUpdateCheck, OnlyHttpsOrThisMachine)
{
    EXPECT_TRUE(IsAllowedUpdateAddress(QUrl("https://example.org/v.txt")));
    EXPECT_TRUE(IsAllowedUpdateAddress(QUrl("http://127.0.0.1:8080/v.txt")));
    EXPECT_TRUE(IsAllowedUpdateAddress(QUrl("http://localhost/v.txt")));
    EXPECT_FALSE(IsAllowedUpdateAddress(QUrl("http://example.org/v.txt")));
    EXPECT_FALSE(IsAllowedUpdateAddress(QUrl("file:///etc/passwd")));
    EXPECT_FALSE(IsAllowedUpdateAddress(QUrl("ftp://example.org/v.txt")));
}

TEST(TUpdateCheck, ReadsTheDescription)
{
    // The comment line, the spaces around the equals sign and the carriage return must all be
    // tolerated, and none of them may end up in the values.
    const auto info = ParseUpdateDescription("# comment\nversion = 0.000020\r\npage=https://example.org/dl\n");
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->version, "0.000020");
    EXPECT_EQ(info->page, "https://example.org/dl");
    EXPECT_FALSE(ParseUpdateDescription("page=https://example.org\n").has_value());
}

TEST(TUpdateCheck, NewerVersionFromALocalServer)
{
    TLocalServer server("version=0.000013\npage=https://example.org/velkar\n");
    const TUpdateResult result = Check(server.Address());
    EXPECT_EQ(result.outcome, TUpdateOutcome::NewerAvailable);
    EXPECT_EQ(result.info.version, "0.000013");
    EXPECT_TRUE(UpdateMessage(result).contains("https://example.org/velkar"));
}

TEST(TUpdateCheck, SameVersionIsUpToDate)
{
    TLocalServer server("version=0.000012\n");
    // Together with the test above this pins the version the check compares against: 0.000013 is
    // newer than it, 0.000012 is not.
    EXPECT_EQ(Check(server.Address()).outcome, TUpdateOutcome::UpToDate);
}

TEST(TUpdateCheck, ErrorsAndRefusals)
{
    TLocalServer missing("", "404 Not Found");
    const TUpdateResult notFound = Check(missing.Address());
    EXPECT_EQ(notFound.outcome, TUpdateOutcome::Failed);
    EXPECT_FALSE(notFound.detail.isEmpty());
    TLocalServer garbage("<html>hello</html>");
    EXPECT_EQ(Check(garbage.Address()).outcome, TUpdateOutcome::Unreadable);
    EXPECT_EQ(Check("").outcome, TUpdateOutcome::NoAddress);
    EXPECT_EQ(UpdateMessage(TUpdateResult{TUpdateOutcome::NoAddress, {}, {}}), "no update address is set");
    EXPECT_EQ(Check("http://example.org/v.txt").outcome, TUpdateOutcome::InsecureAddress);
}

}  // namespace
}  // namespace velkar
