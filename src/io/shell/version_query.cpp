/*
 * Sends one GET per start through its own QNetworkAccessManager, bypassing any proxy, and tracks
 * the pending reply in reply_. The deadline timer and a size check on download progress both abort
 * the reply, which then finishes as an error through on_reply_finished. That slot turns the body
 * into the finished signal through Check_Version. cancel disconnects the reply before aborting it,
 * so an abandoned query never reaches on_reply_finished.
 */
#include "io/shell/version_query.h"

#include "core/shell/maker_web.h"
#include "core/shell/version_check.h"
#include "io/common/io_log.h"

#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace tessaril {
namespace {

// The service answers with a short line; a long page is not its answer.
constexpr qint64 kMaxAnswerBytes = 65536;

QNetworkRequest version_request(const QString& base_url, const QString& software_code)
{
    QNetworkRequest request(QUrl(QString::fromStdString(
        version_query_url(base_url.toStdString(), software_code.toStdString()))));
    request.setRawHeader("Accept",
                         "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8");
    request.setHeader(QNetworkRequest::UserAgentHeader, "Mozilla/3.0 (compatible; Indy Library)");
    // One plain request per connection, no cookies and no cache, as a simple
    // HTTP/1.0 client sends it; the service expects nothing more.
    request.setRawHeader("Connection", "close");
    // HTTP/2 is turned off so the request goes as HTTP/1.1 and the Connection: close header
    // applies.
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    return request;
}

} // namespace

VersionQuery::VersionQuery(QString base_url, QObject* parent)
    : QObject(parent), base_url_(std::move(base_url))
{
    manager_.setProxy(QNetworkProxy::NoProxy);
    deadline_.setSingleShot(true);
    // An abort here makes the reply finish with an error, so a time-out still ends in
    // on_reply_finished and a finished signal.
    connect(&deadline_, &QTimer::timeout, this, [this] {
        // reply_ is a QPointer, so it is also null once the reply has been deleted.
        if (!reply_)
            return;
        qCInfo(lcNetwork) << "version query: no answer within" << timeout_.count() << "ms";
        reply_->abort();
    });
}

VersionQuery::~VersionQuery()
{
    cancel();
}

void VersionQuery::start(const QString& software_code)
{
    // Cancelling first keeps at most one reply pending and silences the old one.
    cancel();
    const QNetworkRequest request = version_request(base_url_, software_code);
    qCDebug(lcNetwork) << "version query: GET" << request.url().toString();
    reply_ = manager_.get(request);
    connect(reply_, &QNetworkReply::finished, this, &VersionQuery::on_reply_finished);
    // Only the bytes received are checked, so an answer with no declared length is also cut off
    // after 65536 bytes.
    connect(reply_, &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64) {
        if (received <= kMaxAnswerBytes || !reply_)
            return;
        qCInfo(lcNetwork) << "version query: answer longer than" << kMaxAnswerBytes << "bytes";
        reply_->abort();
    });
    deadline_.start(timeout_);
}

void VersionQuery::cancel()
{
    deadline_.stop();
    if (!reply_)
        return;
    // reply_ is cleared before the abort so running() is already false.
    QNetworkReply* reply = reply_;
    reply_ = nullptr;
    // Dropping every connection to this object also drops the progress lambda, so the abort cannot
    // reach on_reply_finished.
    reply->disconnect(this);
    reply->abort();
    reply->deleteLater();
}

void VersionQuery::on_reply_finished()
{
    deadline_.stop();
    // reply_ is cleared before the emit, so a slot connected to finished can call start again.
    QNetworkReply* reply = reply_;
    reply_ = nullptr;
    if (!reply)
        return;
    // deleteLater is used because this runs inside the reply's own signal.
    reply->deleteLater();
    QByteArray answer;
    // An error, or a body over the limit, leaves answer empty, and that empty text is what
    // Check_Version receives.
    if (reply->error() != QNetworkReply::NoError)
        qCInfo(lcNetwork) << "version query failed:" << reply->errorString();
    else if (reply->bytesAvailable() <= kMaxAnswerBytes)
        answer = reply->readAll();
    const bool newer = Check_Version(answer.toStdString());
    qCDebug(lcNetwork) << "version query: answer" << answer.left(80) << "newer:" << newer;
    emit finished(newer);
}

} // namespace tessaril
