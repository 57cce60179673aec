/*
 * Owns the serial port and steps one boot-loader transfer at a time. open_port() opens the port
 * with fixed line settings and wraps it in a SerialBytePort. run() takes a transfer and calls
 * advance(), which runs one step and re-arms the single-shot timer with the pause that step
 * returns. finish() turns the ended transfer into signals, saving read-back bytes first. A
 * resource error on the port ends the transfer through a queued port_lost().
 */
#include "io/serial_updater/boot_runner.h"

#include "core/common/safe_file.h"
#include "io/common/io_log.h"
#include "io/serial_updater/serial_byte_port.h"

namespace tessaril {
namespace {

// Line settings of the boot loader: 115200 bit/s, 8N1, no flow control.
constexpr qint32 kBaudRate = 115200;

void apply_line_settings(QSerialPort& port)
{
    port.setBaudRate(kBaudRate);
    port.setDataBits(QSerialPort::Data8);
    port.setParity(QSerialPort::NoParity);
    port.setStopBits(QSerialPort::OneStop);
    port.setFlowControl(QSerialPort::NoFlowControl);
}

} // namespace

BootRunner::BootRunner(QString Com_Port) : Com_Port_(std::move(Com_Port)), timer_(this)
{
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &BootRunner::advance);
}

BootRunner::~BootRunner() = default;

void BootRunner::open_port()
{
    // A second call keeps the port already made, even one that failed to open.
    if (serial_)
        return;
    serial_ = new QSerialPort(this);
    serial_->setPortName(Com_Port_);
    apply_line_settings(*serial_);
    if (!serial_->open(QIODevice::ReadWrite)) {
        const auto reason = serial_->errorString();
        qCWarning(lcSerial) << "cannot open" << Com_Port_ << ":" << reason;
        emit failed(QStringLiteral("opening the port %1").arg(Com_Port_), reason);
        emit connection_changed(boot::ConnectionState::Closed, reason);
        return;
    }
    // Ports without modem lines (some USB adapters, pseudo-terminals) refuse DTR;
    // the boot loader does not need it there, so the transfer goes on.
    if (!serial_->setDataTerminalReady(true))
        qCDebug(lcSerial) << Com_Port_ << "takes no DTR:" << serial_->errorString();
    // port_ is made only after a successful open. run() guards advance(), which steps through it,
    // by checking that the port is open.
    port_ = std::make_unique<SerialBytePort>(*serial_);
    connect(serial_, &QSerialPort::errorOccurred, this, &BootRunner::port_error);
    qCDebug(lcSerial) << "opened" << Com_Port_;
    emit connection_changed(boot::ConnectionState::Open, QString());
}

void BootRunner::run(boot::BootTransfer transfer, std::optional<std::filesystem::path> read_into)
{
    transfer_ = std::move(transfer);
    read_into_ = std::move(read_into);
    qCDebug(lcSerial) << "starting" << QString::fromStdString(transfer_->step_name());
    // A transfer on a closed port is stopped with a reason and finished at once, so `finished`
    // still follows.
    if (!serial_ || !serial_->isOpen()) {
        transfer_->stop("the port " + Com_Port_.toStdString() + " is not open");
        return finish();
    }
    advance();
}

void BootRunner::stop()
{
    if (!transfer_)
        return;
    transfer_->stop("stopped");
    finish();
}

void BootRunner::advance()
{
    if (!transfer_)
        return;
    const auto pause = transfer_->step(*port_);
    // A finished transfer is reported from finish(), so the timer is armed only while the transfer
    // still runs.
    if (transfer_->finished())
        return finish();
    report(transfer_->progress());
    timer_.start(pause);
}

void BootRunner::finish()
{
    timer_.stop();
    // The transfer is moved out and transfer_ cleared before any signal. A slot that then calls
    // stop() finds no running transfer.
    const auto transfer = std::move(*transfer_);
    transfer_.reset();
    auto error = transfer.error();
    // The read-back is written only when the transfer had no error, and a failed save becomes the
    // operation's error.
    if (!error && read_into_) {
        if (const auto saved = write_file_safely(*read_into_, transfer.received()); !saved)
            error = boot::TransferError{"saving the read-back", saved.error()};
    }
    read_into_.reset();
    report(transfer.progress());
    if (error) {
        const auto step = QString::fromStdString(error->step);
        const auto reason = QString::fromStdString(error->reason);
        qCWarning(lcSerial) << step << ":" << reason;
        emit failed(step, reason);
    }
    emit finished({transfer.operation(), error.has_value(), transfer.kind_code()});
}

void BootRunner::port_error(QSerialPort::SerialPortError error)
{
    // A port that went away (an adapter pulled out) fails the transfer at once
    // instead of letting every frame time out. The error may be raised inside a
    // step, so the port is let go from the event loop.
    if (error != QSerialPort::ResourceError)
        return;
    QMetaObject::invokeMethod(this, &BootRunner::port_lost, Qt::QueuedConnection);
}

void BootRunner::port_lost()
{
    // By the time the queued call runs, the port may already be closed, for example by an earlier
    // queued port_lost. Then nothing more is done.
    if (!serial_->isOpen())
        return;
    const auto reason = serial_->errorString();
    qCWarning(lcSerial) << Com_Port_ << "failed:" << reason;
    serial_->close();
    emit connection_changed(boot::ConnectionState::Closed, reason);
    if (transfer_) {
        transfer_->stop(reason.toStdString());
        finish();
    }
}

void BootRunner::report(const boot::TransferProgress& progress)
{
    // Progress equal to the last report is not emitted again.
    if (progress == reported_)
        return;
    reported_ = progress;
    emit this->progress(progress);
}

} // namespace tessaril
