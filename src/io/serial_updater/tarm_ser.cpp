#include "io/serial_updater/tarm_ser.h"

#include "core/common/safe_file.h"
#include "core/serial_updater/boot_memory_map.h"
#include "io/serial_updater/serial_byte_port.h"

#include <QSerialPort>

#include <fstream>

namespace tessaril {

namespace sr = boot::start_result;
using boot::BootTransfer;
using boot::MemoryType;
using boot::Operation;

namespace {

// Line settings of the boot loader: 115200 bit/s, 8N1, no flow control.
constexpr qint32 kBaudRate = 115200;

bool open_port(QSerialPort& port, const QString& name)
{
    port.setPortName(name);
    port.setBaudRate(kBaudRate);
    port.setDataBits(QSerialPort::Data8);
    port.setParity(QSerialPort::NoParity);
    port.setStopBits(QSerialPort::OneStop);
    port.setFlowControl(QSerialPort::NoFlowControl);
    if (!port.open(QIODevice::ReadWrite))
        return false;
    // Ports without modem lines (some USB adapters, pseudo-terminals) refuse DTR;
    // the boot loader does not need it there, so the transfer goes on.
    port.setDataTerminalReady(true);
    return true;
}

// Creates `file` anew, empty; false when it cannot be created.
bool create_empty(const std::filesystem::path& file)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    return static_cast<bool>(out);
}

} // namespace

Tarm_SER::Tarm_SER(QString Com_Port, QObject* parent) : QThread(parent), Com_Port_(std::move(Com_Port)) {}

Tarm_SER::~Tarm_SER()
{
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
        stop_ = true;
    }
    changed_.notify_all();
    wait();
}

int Tarm_SER::read_protection()
{
    return begin(BootTransfer::kind_read(), std::nullopt);
}

int Tarm_SER::read_mem_prg(std::uint8_t section, std::int32_t Dim, const std::filesystem::path& filename)
{
    return begin_read(MemoryType::Program, section, Dim, filename);
}

int Tarm_SER::write_mem_prg(std::uint8_t section, std::int32_t& Dim, const std::filesystem::path& filename)
{
    return begin_write(MemoryType::Program, section, Dim, filename);
}

int Tarm_SER::read_mem_ext(std::uint8_t section, std::int32_t Dim, const std::filesystem::path& filename)
{
    return begin_read(MemoryType::External, section, Dim, filename);
}

int Tarm_SER::write_mem_ext(std::uint8_t section, std::int32_t& Dim, const std::filesystem::path& filename)
{
    return begin_write(MemoryType::External, section, Dim, filename);
}

int Tarm_SER::del_mem_ext()
{
    return begin(BootTransfer::erase(), std::nullopt);
}

int Tarm_SER::reset_scheda()
{
    std::lock_guard lock(mutex_);
    // The request is only noted: the device restarts by hand.
    return stato_ == 0 ? sr::kStarted : sr::kBusy;
}

int Tarm_SER::begin_read(MemoryType memory, std::uint8_t section, std::int32_t Dim,
                         const std::filesystem::path& filename)
{
    const auto range = boot::read_range(memory, section, static_cast<std::uint32_t>(std::max(Dim, 0)));
    if (!range)
        return sr::kDoesNotFit;
    if (!idle())
        return sr::kBusy;
    if (!create_empty(filename))
        return sr::kFileError;
    return begin(BootTransfer::read(memory, range->start, range->end), filename);
}

int Tarm_SER::begin_write(MemoryType memory, std::uint8_t section, std::int32_t& Dim,
                          const std::filesystem::path& filename)
{
    if (!idle())
        return sr::kBusy;
    auto data = read_whole_file(filename);
    if (!data)
        return sr::kFileError;
    Dim = static_cast<std::int32_t>(data->size());
    const auto range = boot::write_range(memory, section, data->size());
    if (!range) {
        std::lock_guard lock(mutex_);
        last_error_ = filename.string() + ": " + range.error();
        return sr::kDoesNotFit;
    }
    return begin(BootTransfer::write(memory, range->start, range->end, std::move(*data)), std::nullopt);
}

int Tarm_SER::begin(BootTransfer transfer, std::optional<std::filesystem::path> read_into)
{
    {
        std::lock_guard lock(mutex_);
        if (stato_ != 0)
            return sr::kBusy;
        if (transfer.operation() == Operation::KindRead)
            Protection_ = -1;
        indice_memoria_start_ = transfer.start();
        indice_memoria_end_ = transfer.end();
        publish(transfer);
        failed_ = false;
        last_error_.clear();
        read_into_ = std::move(read_into);
        stato_ = static_cast<int>(transfer.operation());
        pending_ = std::move(transfer);
    }
    changed_.notify_all();
    return sr::kStarted;
}

void Tarm_SER::blocca_operazioni()
{
    std::unique_lock lock(mutex_);
    if (stato_ == 0)
        return;
    stop_ = true;
    changed_.wait(lock, [this] { return stato_ == 0; });
}

QString Tarm_SER::last_error() const
{
    std::lock_guard lock(mutex_);
    return QString::fromStdString(last_error_);
}

void Tarm_SER::run()
{
    QSerialPort serial;
    const bool opened = open_port(serial, Com_Port_);
    res_connessione_ = opened ? 1 : 0;
    SerialBytePort port(serial, stop_);
    for (;;) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return quit_ || pending_; });
        if (quit_)
            break;
        auto transfer = std::move(*pending_);
        pending_.reset();
        const auto read_into = read_into_;
        lock.unlock();

        const auto error = execute(transfer, opened ? &port : nullptr, read_into);

        lock.lock();
        failed_ = error.has_value();
        last_error_ = error.value_or("");
        stop_ = false;
        stato_ = 0;
        lock.unlock();
        changed_.notify_all();
    }
}

std::optional<std::string> Tarm_SER::execute(BootTransfer& transfer, boot::BytePort* port,
                                             const std::optional<std::filesystem::path>& read_into)
{
    if (!port) {
        if (transfer.operation() == Operation::KindRead)
            Protection_ = 0; // nothing received
        fErrorLastCommand_ = true;
        return "the port " + Com_Port_.toStdString() + " is not open";
    }
    while (!transfer.finished()) {
        transfer.step(*port);
        publish(transfer);
    }
    if (transfer.operation() == Operation::KindRead)
        Protection_ = transfer.kind_code();
    if (transfer.error())
        return transfer.error();
    if (read_into) {
        const auto written = write_file_safely(*read_into, transfer.received());
        if (!written)
            return written.error();
    }
    return std::nullopt;
}

void Tarm_SER::publish(const BootTransfer& transfer)
{
    indice_memoria_ = transfer.address();
    nciclo_ = transfer.frames();
    fErrorLastCommand_ = transfer.frame_failed();
}

} // namespace tessaril
