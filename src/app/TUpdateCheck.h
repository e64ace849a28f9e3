#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

#include <optional>

class QNetworkAccessManager;
class QNetworkReply;

namespace velkar {

// This program's version, as the update description compares it.
inline constexpr const char* kProgramVersion = "0.000012";

// An update description is a small text file of "key=value" lines:
//   version=0.000013
//   page=https://example.org/velkar/download
// The check only reads it and shows the newer version and its page; it never downloads or runs
// anything.
struct TUpdateInfo {
    QString version;
    QString page;
};

enum class TUpdateOutcome { NoAddress, InsecureAddress, Failed, Unreadable, UpToDate, NewerAvailable };

struct TUpdateResult {
    TUpdateOutcome outcome = TUpdateOutcome::Failed;
    QString detail;  // the network error, for Failed
    TUpdateInfo info;
};

std::optional<TUpdateInfo> ParseUpdateDescription(const QByteArray& text);
// Versions such as "0.000012" compare as numbers.
bool IsNewerVersion(const QString& offered, const QString& current);
// https anywhere; plain http only on this machine (127.0.0.1, ::1, localhost).
bool IsAllowedUpdateAddress(const QUrl& address);
// Section Update, key URL of the settings file; empty when none is set.
QString ReadUpdateAddress();
// The text the frame window shows for a result.
QString UpdateMessage(const TUpdateResult& result);

// Fetches the description at an address and compares it with this program's version.
class TUpdateCheck : public QObject {
    Q_OBJECT

public:
    explicit TUpdateCheck(QObject* parent = nullptr);
    // Emits Finished once, also for an empty or refused address.
    void Start(const QString& address);

signals:
    void Finished(const velkar::TUpdateResult& result);

private:
    void ReplyFinished(QNetworkReply* reply);

    QNetworkAccessManager* m_network;
};

}  // namespace velkar
