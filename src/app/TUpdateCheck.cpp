/*
 * Fetches a short key=value text over the network, compares the version in it with the built-in
 * one and words the outcome for the user. Start checks the address first, then either queues a
 * result at once or sends a GET. The network manager's finished signal leads to ReplyFinished,
 * which parses the reply and emits Finished. The free functions keep no state, so they work
 * without a TUpdateCheck.
 */
#include "app/TUpdateCheck.h"

#include "core/SettingsLocation.h"
#include "core/TIniFile.h"

#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace velkar {
namespace {

constexpr int kTransferTimeoutMs = 15000;
// At most this many bytes of a reply are parsed; anything beyond them is ignored.
constexpr qint64 kMaxDescriptionSize = 64 * 1024;

// The page comes from the downloaded text, so UpdateMessage links it only if it is http or https;
// a file: address gets no link.
bool IsWebPage(const QString& page)
{
    const QUrl url(page);
    return url.isValid() && (url.scheme() == "https" || url.scheme() == "http");
}

}  // namespace

std::optional<TUpdateInfo> ParseUpdateDescription(const QByteArray& text)
{
    TUpdateInfo info;
    for (const QByteArray& rawLine : text.split('\n')) {
        const QString line = QString::fromUtf8(rawLine).trimmed();
        const auto equals = line.indexOf('=');
        // Skips a line with no '=' (index -1) or with nothing before it (index 0).
        if (equals <= 0) continue;
        const QString key = line.left(equals).trimmed().toLower();
        const QString value = line.mid(equals + 1).trimmed();
        // Unknown keys are ignored, and a repeated key overwrites the earlier value.
        if (key == "version") info.version = value;
        if (key == "page") info.page = value;
    }
    bool numeric = false;
    info.version.toDouble(&numeric);
    if (!numeric) return std::nullopt;
    return info;
}

bool IsNewerVersion(const QString& offered, const QString& current)
{
    bool offeredOk = false;
    bool currentOk = false;
    const double offeredNumber = offered.toDouble(&offeredOk);
    const double currentNumber = current.toDouble(&currentOk);
    // Equal versions are not newer, and text that is not a number on either side gives false.
    return offeredOk && currentOk && offeredNumber > currentNumber;
}

bool IsAllowedUpdateAddress(const QUrl& address)
{
    if (!address.isValid() || address.host().isEmpty()) return false;
    if (address.scheme() == "https") return true;
    if (address.scheme() != "http") return false;
    const QString host = address.host();
    // A host name that is no IP literal makes a null QHostAddress, which is not loopback;
    // localhost therefore needs its own test.
    return host == "localhost" || QHostAddress(host).isLoopback();
}

QString ReadUpdateAddress()
{
    const TIniFile ini(SettingsFilePath());
    return QString::fromStdString(ini.ReadString("Update", "URL", ""));
}

QString UpdateMessage(const TUpdateResult& result)
{
    switch (result.outcome) {
    case TUpdateOutcome::NoAddress:
        return "no update address is set";
    case TUpdateOutcome::InsecureAddress:
        return "The update address must be an https:// address.";
    case TUpdateOutcome::Failed:
        return "The update check failed: " + result.detail;
    case TUpdateOutcome::Unreadable:
        return "The update description could not be read.";
    case TUpdateOutcome::UpToDate:
        return QString("Velkar is up to date (version %1).").arg(kProgramVersion);
    case TUpdateOutcome::NewerAvailable:
        break;
    }
    QString text = QString("Version %1 of Velkar is available (this is %2).").arg(result.info.version, kProgramVersion);
    if (IsWebPage(result.info.page))
        text += QString("<br>Download page: <a href=\"%1\">%1</a>").arg(result.info.page.toHtmlEscaped());
    return text;
}

TUpdateCheck::TUpdateCheck(QObject* parent) : QObject(parent), m_network(new QNetworkAccessManager(this))
{
    connect(m_network, &QNetworkAccessManager::finished, this, &TUpdateCheck::ReplyFinished);
}

void TUpdateCheck::Start(const QString& address)
{
    const auto finishLater = [this](TUpdateOutcome outcome) {
        // Always asynchronous, so a caller can connect after Start as well as before.
        QTimer::singleShot(0, this, [this, outcome] { emit Finished(TUpdateResult{outcome, {}, {}}); });
    };
    if (address.trimmed().isEmpty()) return finishLater(TUpdateOutcome::NoAddress);
    const QUrl url(address.trimmed());
    if (!IsAllowedUpdateAddress(url)) return finishLater(TUpdateOutcome::InsecureAddress);
    QNetworkRequest request(url);
    request.setTransferTimeout(kTransferTimeoutMs);
    // Redirects are followed except from https to http, which ends the request with an error and
    // so as Failed.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    m_network->get(request);
}

void TUpdateCheck::ReplyFinished(QNetworkReply* reply)
{
    // The reply is ours to free, but not while its own signal is being handled, hence the deferred
    // delete.
    reply->deleteLater();
    TUpdateResult result;
    if (reply->error() != QNetworkReply::NoError) {
        result.outcome = TUpdateOutcome::Failed;
        result.detail = reply->errorString();
    } else if (const auto info = ParseUpdateDescription(reply->read(kMaxDescriptionSize))) {
        result.info = *info;
        // An offered version equal to or older than this one counts as up to date.
        result.outcome = IsNewerVersion(info->version, kProgramVersion) ? TUpdateOutcome::NewerAvailable
                                                                         : TUpdateOutcome::UpToDate;
    } else {
        result.outcome = TUpdateOutcome::Unreadable;
    }
    emit Finished(result);
}

}  // namespace velkar
