#pragma once
// A small web server on 127.0.0.1 for the version-check tests.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

namespace tessaril::test {

// A one-page web server on 127.0.0.1: every request gets `response` (raw HTTP), or
// nothing at all when the response is empty. It keeps the last request it read.
class LocalWebServer : public QObject {
public:
    explicit LocalWebServer(QByteArray response) : response_(std::move(response))
    {
        EXPECT_TRUE(server_.listen(QHostAddress::LocalHost, 0));
        QObject::connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection())
                serve(socket);
        });
    }

    QString base_url() const { return "http://127.0.0.1:" + QString::number(server_.serverPort()); }
    const QByteArray& request() const { return request_; }

private:
    void serve(QTcpSocket* socket)
    {
        socket->setParent(this);
        QObject::connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
            request_ += socket->readAll();
            if (!request_.contains("\r\n\r\n") || response_.isEmpty())
                return;
            socket->write(response_);
            socket->disconnectFromHost();
        });
    }

    QTcpServer server_;
    QByteArray response_;
    QByteArray request_;
};

// A complete HTTP/1.0 answer with `body`.
inline QByteArray ok_page(const QByteArray& body)
{
    return "HTTP/1.0 200 OK\r\nContent-Type: text/html\r\nContent-Length: "
           + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

} // namespace tessaril::test
