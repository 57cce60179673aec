#pragma once
// Asks the maker's version service for the latest version of the configurator,
// without blocking the caller: the outcome arrives through `finished`.

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <chrono>

namespace tessaril {

class VersionQuery final : public QObject {
    Q_OBJECT
public:
    // How long a query may take before it counts as failed.
    static constexpr std::chrono::milliseconds kDefaultTimeout{5000};

    // `base_url` is the server's scheme and host, e.g. "http://www.example.com".
    explicit VersionQuery(QString base_url, QObject* parent = nullptr);
    ~VersionQuery() override;

    void set_timeout(std::chrono::milliseconds timeout) { timeout_ = timeout; }

    // Sends the query for `software_code`; a query still running is abandoned first.
    void start(const QString& software_code);
    // Abandons the running query; `finished` is not emitted for it.
    void cancel();
    bool running() const { return reply_ != nullptr; }

signals:
    // True when the service reports a newer version. Every failure (no network,
    // refused, HTTP error, time-out) reports false.
    void finished(bool newer);

private:
    void on_reply_finished();

    QString base_url_;
    std::chrono::milliseconds timeout_ = kDefaultTimeout;
    QNetworkAccessManager manager_;
    QTimer deadline_;
    QPointer<QNetworkReply> reply_;
};

} // namespace tessaril
