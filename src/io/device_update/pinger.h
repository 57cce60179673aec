#pragma once
// ICMP echo to the converter, one echo at a time, answered later through a
// signal. The Ethernet dialog's ping test runs on this interface, so a test can
// give it a pinger that answers as it likes.

#include "core/device_update/ping_test.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <chrono>

namespace tessaril {

class Pinger : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Sends one echo carrying `payload` to the IPv4 `host` (an address or a name)
    // and waits up to `timeout` for the reply. `answered` follows once, queued,
    // never from inside this call. A new echo replaces one still pending, which
    // then gets no answer.
    virtual void echo(const QString& host, const QByteArray& payload, std::chrono::milliseconds timeout) = 0;

signals:
    void answered(const tessaril::EchoOutcome& outcome);

protected:
    // Emits `answered` with `outcome` from the event loop.
    void answer_later(EchoOutcome outcome);
};

} // namespace tessaril
