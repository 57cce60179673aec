#include "io/shell/version_query.h"

#include "core/shell/maker_web.h"
#include "core/shell/version_check.h"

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
    connect(&deadline_, &QTimer::timeout, this, [this] {
        if (reply_)
            reply_->abort();
    });
}

VersionQuery::~VersionQuery()
{
    cancel();
}

void VersionQuery::start(const QString& software_code)
{
    cancel();
    reply_ = manager_.get(version_request(base_url_, software_code));
    connect(reply_, &QNetworkReply::finished, this, &VersionQuery::on_reply_finished);
    connect(reply_, &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64) {
        if (received > kMaxAnswerBytes && reply_)
            reply_->abort();
    });
    deadline_.start(timeout_);
}

void VersionQuery::cancel()
{
    deadline_.stop();
    if (!reply_)
        return;
    QNetworkReply* reply = reply_;
    reply_ = nullptr;
    reply->disconnect(this);
    reply->abort();
    reply->deleteLater();
}

void VersionQuery::on_reply_finished()
{
    deadline_.stop();
    QNetworkReply* reply = reply_;
    reply_ = nullptr;
    if (!reply)
        return;
    reply->deleteLater();
    QByteArray answer;
    if (reply->error() == QNetworkReply::NoError && reply->bytesAvailable() <= kMaxAnswerBytes)
        answer = reply->readAll();
    emit finished(Check_Version(answer.toStdString()));
}

} // namespace tessaril
